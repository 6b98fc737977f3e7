/*
 * Exercises message interception between two live windows, a and b, through the public Lu
 * functions. The receivers record what reaches them and answer with distinct numbers, so a test
 * can tell from LuSendMessage's result who answered and from the records who merely saw the
 * message. The fixture starts interception before each test and ends it afterwards, checking that
 * the interceptor no longer watches anything. Registrations are made per window and message, and
 * the tests follow their number through replacement, removal and the destruction of windows.
 */
#include "LuGuiTestApp.h"
#include "LuMessageInterception.h"
#include "LuMessageInterceptor.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A window that records the numbered messages and close events it receives and answers each
// message with its own number plus the message.
class Receiver : public QWidget
{
public:
    struct Received
    {
        unsigned int message;
        intptr_t wParam;
        intptr_t lParam;
        bool posted;
    };

    Receiver(const QString &name, intptr_t base)
        : answerBase(base)
    {
        setObjectName(name);
        resize(200, 120);
    }

    std::vector<Received> received;
    // A copy of the routing record of the last message whose wParam carried one.
    LuMessageHandlerStruct lastInfo{};
    // Must be set only when the registration passes a routing record in wParam. Other tests send
    // plain numbers such as 5 there, which customEvent would otherwise dereference as a pointer.
    bool expectsInfo = false;
    intptr_t answerBase;
    int closeEvents = 0;

    // The base identifies the answering window: for message 1524, A gives 1000 + 1524 = 2524 and B
    // gives 2000 + 1524 = 3524.
    intptr_t Answer(unsigned int message) const { return answerBase + message; }

protected:
    void customEvent(QEvent *event) override
    {
        // FromEvent gives null for a custom event that is not a numbered message; such an event is
        // neither recorded nor answered.
        LuMessageEvent *message = LuMessageEvent::FromEvent(event);
        if (!message)
            return;
        received.push_back(
            {message->Message(), message->WParam(), message->LParam(), message->IsPosted()});
        if (expectsInfo && message->WParam())
            lastInfo = *reinterpret_cast<LuMessageHandlerStruct *>(message->WParam());
        // The result set here is what LuSendMessage returns to the sender when this window is the
        // one that answers.
        message->SetResult(Answer(message->Message()));
    }
    void closeEvent(QCloseEvent *event) override
    {
        // Counts only closes that get through to the window, so a blocked close leaves the counter
        // unchanged.
        ++closeEvents;
        QWidget::closeEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(230, 230, 240));
        painter.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignTop,
                         objectName() + QStringLiteral(": %1 messages").arg(received.size()));
    }
};

// Passed to RecordingHandler as userData. The test sets the handler's behaviour in setHandled and
// result, and reads the records back from calls.
struct HandlerLog
{
    std::vector<LuMessageHandlerStruct> calls;
    bool setHandled = false;
    intptr_t result = 0;
};

intptr_t RecordingHandler(LuMessageHandlerStruct *info)
{
    auto *log = static_cast<HandlerLog *>(info->userData);
    // Copied before handled is changed, so the log keeps the flag as it arrived: false even in the
    // case that sets it.
    log->calls.push_back(*info);
    if (log->setHandled)
        info->handled = true;
    return log->result;
}

class LuMessageInterceptionGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LuInitializeProcessMessage();
        a.move(20, 20);
        b.move(240, 20);
        a.show();
        b.show();
    }
    void TearDown() override
    {
        // Runs while a and b still exist, and clears registrations a test left behind, such as the
        // block on 6001. IsWatching must then be false, or state would leak into the next test
        // through the shared instance.
        LuUninitializeProcessMessage();
        EXPECT_FALSE(LuMessageInterceptor::Instance().IsWatching());
    }
    int RecordCount() const { return LuMessageInterceptor::Instance().Table().Count(); }

    Receiver a{QStringLiteral("A"), 1000};
    Receiver b{QStringLiteral("B"), 2000};
};

} // namespace

TEST_F(LuMessageInterceptionGuiTest, SendAnswersAtOncePostArrivesWithTheEventLoop)
{
    EXPECT_EQ(LuSendMessage(&b, 1524, 1, 2), b.Answer(1524));
    ASSERT_EQ(b.received.size(), 1u);
    EXPECT_EQ(b.received[0].wParam, 1);
    EXPECT_EQ(b.received[0].lParam, 2);
    EXPECT_FALSE(b.received[0].posted);

    EXPECT_TRUE(LuPostMessage(&b, 77, 3, 4));
    // Still one message: a post is only queued, and arrives when sendPostedEvents delivers it
    // below.
    EXPECT_EQ(b.received.size(), 1u);
    QCoreApplication::sendPostedEvents(&b);
    ASSERT_EQ(b.received.size(), 2u);
    EXPECT_TRUE(b.received[1].posted);
    EXPECT_EQ(b.received[1].message, 77u);

    EXPECT_EQ(LuSendMessage(nullptr, 1, 0, 0), 0);
    EXPECT_FALSE(LuPostMessage(nullptr, 1, 0, 0));
}

TEST_F(LuMessageInterceptionGuiTest, InterceptForwardAndBlock)
{
    // Intercept: the target answers, the window sees nothing; a posted message is not seen.
    LuInterceptMessage(&a, &b, LU_WIN_MSG_GET_ACTIVE_NODE);
    EXPECT_EQ(LuSendMessage(&b, LU_WIN_MSG_GET_ACTIVE_NODE, 5, 6), a.Answer(1524));
    EXPECT_TRUE(b.received.empty());
    ASSERT_EQ(a.received.size(), 1u);
    EXPECT_EQ(a.received[0].wParam, 5);
    EXPECT_EQ(a.received[0].lParam, 6);
    LuPostMessage(&b, LU_WIN_MSG_GET_ACTIVE_NODE, 7, 8);
    QCoreApplication::sendPostedEvents(&b);
    ASSERT_EQ(b.received.size(), 1u);
    EXPECT_EQ(b.received[0].wParam, 7);
    EXPECT_EQ(a.received.size(), 1u);
    // Other messages pass.
    EXPECT_EQ(LuSendMessage(&b, 99, 0, 0), b.Answer(99));

    // Forward: both see it, the window answers.
    LuForwardMessage(&a, &b, 3000);
    EXPECT_EQ(LuSendMessage(&b, 3000, 9, 0), b.Answer(3000));
    EXPECT_EQ(a.received.back().message, 3000u);
    EXPECT_EQ(b.received.back().message, 3000u);

    // Block: nobody sees it and the sender gets 0. Registering again replaces the intercept.
    size_t aBefore = a.received.size(), bBefore = b.received.size();
    LuBlockMessage(&b, LU_WIN_MSG_GET_ACTIVE_NODE);
    // The two records are the block on 1524, which took the intercept's place, and the forward on
    // 3000.
    EXPECT_EQ(RecordCount(), 2);
    EXPECT_EQ(LuSendMessage(&b, LU_WIN_MSG_GET_ACTIVE_NODE, 0, 0), 0);
    EXPECT_EQ(a.received.size(), aBefore);
    EXPECT_EQ(b.received.size(), bBefore);

    LuResumeDefaultMessageHandling(&b, LU_WIN_MSG_GET_ACTIVE_NODE);
    EXPECT_EQ(LuSendMessage(&b, LU_WIN_MSG_GET_ACTIVE_NODE, 0, 0), b.Answer(1524));
}

TEST_F(LuMessageInterceptionGuiTest, HandleMessageRelaysTheCloseOfAFrame)
{
    int data = 0;
    // This registration delivers the routing record's address in wParam, so the receiver may copy
    // it.
    a.expectsInfo = true;
    LuHandleMessage(&a, LU_WIN_MSG_CLOSE_EDITOR, &data, &b, LU_WM_CLOSE);
    EXPECT_TRUE(b.close());
    // The target heard first, with the routing record; then the frame closed as usual.
    ASSERT_EQ(a.received.size(), 1u);
    EXPECT_EQ(a.received[0].message, LU_WIN_MSG_CLOSE_EDITOR);
    EXPECT_EQ(a.received[0].lParam, 0);
    EXPECT_EQ(a.lastInfo.window, &b);
    EXPECT_EQ(a.lastInfo.message, LU_WM_CLOSE);
    EXPECT_EQ(a.lastInfo.userData, &data);
    EXPECT_FALSE(a.lastInfo.handled);
    EXPECT_EQ(b.closeEvents, 1);
    EXPECT_FALSE(b.isVisible());

    // The same message as the watched one sends nothing to the target.
    LuHandleMessage(&a, 4000, nullptr, &b, 4000);
    // With 4000 as both the watched and the relayed number, B still answers 2000 + 4000 = 6000
    // while A's count stays at one.
    EXPECT_EQ(LuSendMessage(&b, 4000, 0, 0), b.Answer(4000));
    EXPECT_EQ(a.received.size(), 1u);
}

TEST_F(LuMessageInterceptionGuiTest, BlockedCloseKeepsTheWindowOpen)
{
    LuBlockMessage(&b, LU_WM_CLOSE);
    // close() reports false because the window never got the event to accept it; after the
    // registration is ended, the same call succeeds.
    EXPECT_FALSE(b.close());
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(b.closeEvents, 0);
    LuResumeDefaultMessageHandling(&b, LU_WM_CLOSE);
    EXPECT_TRUE(b.close());
    EXPECT_EQ(b.closeEvents, 1);
}

TEST_F(LuMessageInterceptionGuiTest, HandlerDecidesWhetherTheWindowRuns)
{
    struct Case
    {
        bool setHandled;
        intptr_t handlerResult;
        bool windowRuns;
    };
    // With handled left false, the handler's 7 is dropped and B answers 2000 + 5000 = 7000. With
    // handled set, the sender gets 42 and B receives nothing.
    const Case cases[] = {{false, 7, true}, {true, 42, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setHandled);
        HandlerLog log;
        log.setHandled = c.setHandled;
        log.result = c.handlerResult;
        // The second turn registers the same window and message again, which replaces the first
        // record along with its pointer to the previous turn's log. That is why one record remains
        // after the loop.
        LuHandleMessage(RecordingHandler, &log, &b, 5000);
        size_t before = b.received.size();
        intptr_t result = LuSendMessage(&b, 5000, 11, 22);
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0].window, &b);
        EXPECT_EQ(log.calls[0].wParam, 11);
        EXPECT_EQ(log.calls[0].lParam, 22);
        EXPECT_FALSE(log.calls[0].handled);
        EXPECT_EQ(b.received.size(), before + (c.windowRuns ? 1 : 0));
        EXPECT_EQ(result, c.windowRuns ? b.Answer(5000) : c.handlerResult);
    }
    EXPECT_EQ(RecordCount(), 1);
}

TEST_F(LuMessageInterceptionGuiTest, WildcardAndSpecificRegistrationsLiveSideBySide)
{
    // Every message to every window goes to A; a specific block on B's 1524 comes later.
    LuInterceptMessage(&a, nullptr, 0);
    // The specific record wins over the wildcard: 1524 to B gives 0, while 1600 still goes to A
    // and gives 1000 + 1600 = 2600.
    LuBlockMessage(&b, LU_WIN_MSG_GET_ACTIVE_NODE);
    EXPECT_EQ(RecordCount(), 2);
    EXPECT_EQ(LuSendMessage(&b, LU_WIN_MSG_GET_ACTIVE_NODE, 0, 0), 0);
    EXPECT_EQ(LuSendMessage(&b, 1600, 0, 0), a.Answer(1600));
    // The target itself is not redirected to itself.
    EXPECT_EQ(LuSendMessage(&a, 1700, 0, 0), a.Answer(1700));
    EXPECT_TRUE(b.received.empty());

    // Ending the specific registration leaves the wildcard one as it was.
    LuResumeDefaultMessageHandling(&b, LU_WIN_MSG_GET_ACTIVE_NODE);
    EXPECT_EQ(RecordCount(), 1);
    EXPECT_EQ(LuSendMessage(&b, LU_WIN_MSG_GET_ACTIVE_NODE, 0, 0), a.Answer(1524));
    // A wildcard registration is ended with the same null window and zero message that made it.
    LuResumeDefaultMessageHandling(nullptr, 0);
    EXPECT_EQ(RecordCount(), 0);
    EXPECT_FALSE(LuMessageInterceptor::Instance().IsWatching());
}

TEST_F(LuMessageInterceptionGuiTest, DestroyedWindowsAndTargetsTakeTheirRecordsAlong)
{
    HandlerLog log;
    // On the heap, unlike a and b, because the test destroys both windows midway.
    auto *frame = new Receiver(QStringLiteral("Frame"), 3000);
    auto *view = new Receiver(QStringLiteral("View"), 4000);
    LuHandleMessage(RecordingHandler, &log, frame, LU_WM_DESTROY);
    LuForwardMessage(view, frame, LU_WM_EXITSIZEMOVE);
    LuInterceptMessage(view, &b, 1524);
    LuBlockMessage(&a, 1524);
    // Two records watch frame, one watches B with view as target, and one blocks A. Deleting frame
    // leaves 2, and deleting view then leaves 1.
    EXPECT_EQ(RecordCount(), 4);
    EXPECT_TRUE(LuMessageInterceptor::Instance().IsWatching());

    LuSendMessage(frame, LU_WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(view->received.size(), 1u);

    // Kept only to compare addresses after the delete; it must not be dereferenced.
    QWidget *frameIdentity = frame;
    delete frame;
    // The handler saw the destruction, then the frame's records went.
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].window, frameIdentity);
    EXPECT_EQ(log.calls[0].message, LU_WM_DESTROY);
    EXPECT_EQ(RecordCount(), 2);

    // A destroyed target takes the record that sends to it.
    delete view;
    EXPECT_EQ(RecordCount(), 1);
    EXPECT_EQ(LuSendMessage(&b, 1524, 0, 0), b.Answer(1524));

    LuResumeDefaultMessageHandling(&a, 1524);
    EXPECT_EQ(RecordCount(), 0);
    EXPECT_FALSE(LuMessageInterceptor::Instance().IsWatching());
}

TEST_F(LuMessageInterceptionGuiTest, HandlersMayChangeRegistrationsWhileTheyRun)
{
    // Static so that the lambda can use it without a capture; only a captureless lambda converts
    // to a plain function pointer.
    static QWidget *watched = nullptr;
    watched = &b;
    LuHandleMessage(
        [](LuMessageHandlerStruct *info) -> intptr_t {
            // Removes the very registration being run, then adds another. The current call must
            // still finish and return 5; afterwards B answers 6000 itself with 2000 + 6000 = 8000,
            // and 6001 gives 0.
            LuResumeDefaultMessageHandling(watched, info->message);
            LuBlockMessage(watched, 6001);
            info->handled = true;
            return 5;
        },
        nullptr, &b, 6000);
    EXPECT_EQ(LuSendMessage(&b, 6000, 0, 0), 5);
    EXPECT_EQ(LuSendMessage(&b, 6000, 0, 0), b.Answer(6000));
    EXPECT_EQ(LuSendMessage(&b, 6001, 0, 0), 0);
}

TEST_F(LuMessageInterceptionGuiTest, TwoWindowsScreenshot)
{
    // Messages between the two windows, as they show after a round of sends and posts.
    LuInterceptMessage(&a, &b, 1524);
    LuSendMessage(&b, 1524, 0, 0);
    LuSendMessage(&a, 10, 0, 0);
    LuPostMessage(&b, 11, 0, 0);
    QCoreApplication::processEvents();
    // A has the intercepted 1524 and its own 10; B has only the posted 11, delivered by
    // processEvents.
    EXPECT_EQ(a.received.size(), 2u);
    EXPECT_EQ(b.received.size(), 1u);
    QWidget frame;
    frame.resize(440, 140);
    // Both windows become children of one frame so that a single picture holds them. setParent
    // hides a widget, so they are shown again below.
    a.setParent(&frame);
    b.setParent(&frame);
    a.move(10, 10);
    b.move(230, 10);
    frame.show();
    a.show();
    b.show();
    EXPECT_FALSE(LuSaveScreenshot(&frame, QStringLiteral("message_two_windows")).isEmpty());
    // A QWidget deletes its children when destroyed, and frame goes before the fixture does. Since
    // a and b are fixture members and not heap objects, they must be detached first.
    a.setParent(nullptr);
    b.setParent(nullptr);
}
