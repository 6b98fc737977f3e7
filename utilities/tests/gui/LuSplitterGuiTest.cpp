/*
 * Drives a splitter with synthetic mouse events and checks that a drag moves only a shadow until
 * the release, which moves the splitter itself and sends its parent one message. The events go
 * through sendEvent, so each has been handled when Mouse returns and the expectations can follow
 * directly. Owner keeps the splitter messages that reach its customEvent, so their number and
 * content can be checked afterwards. The second case hands null and plain widgets to the same
 * functions.
 */
#include "LuGuiTestApp.h"
#include "LuSplitter.h"
#include "LuSplitterWindow.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A parent that records the splitter messages it receives.
class Owner : public QWidget
{
public:
    struct Update
    {
        // The sending widget's address as an integer, from wParam.
        intptr_t splitter;
        intptr_t position;
    };
    std::vector<Update> updates;

protected:
    void customEvent(QEvent *event) override
    {
        // FromEvent may give null, so it is tested before the message number is read; other
        // messages are not counted.
        LuMessageEvent *message = LuMessageEvent::FromEvent(event);
        if (message && message->Message() == static_cast<unsigned int>(LU_WIN_MSG_SPLITTER))
            updates.push_back({message->WParam(), message->LParam()});
    }
};

void Mouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    // A move has no causing button, so the held button shows only in buttons; a release passes
    // NoButton there, as that is the state after the event.
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(LuSplitterGuiTest, DragMovesTheShadowThenTheSplitterAndTellsTheParentOnce)
{
    Owner owner;
    // A white parent, so the splitter's button colour stands out in the screenshots.
    owner.setAutoFillBackground(true);
    QPalette white = owner.palette();
    white.setColor(QPalette::Window, Qt::white);
    owner.setPalette(white);
    owner.resize(400, 300);
    owner.move(600, 20);
    owner.show();
    QWidget *splitter = LuSplitterCreateWindow(&owner, 1, 100);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->geometry(), QRect(100, 0, 5, 300));
    EXPECT_EQ(LuSplitterGetPos(splitter), 100);
    auto *window = dynamic_cast<LuSplitterWindow *>(splitter);
    ASSERT_NE(window, nullptr);
    // The parent's width less the bar's: 400 - 5 = 395.
    EXPECT_EQ(window->Model().GetMaxPosition(), 395);

    Mouse(splitter, QEvent::MouseButtonPress, QPoint(2, 50), Qt::LeftButton);
    ASSERT_NE(window->Shadow(), nullptr);
    // Pressed at x 2, so this is a move of 500: 100 + 500 = 600, held at 395.
    Mouse(splitter, QEvent::MouseMove, QPoint(502, 50), Qt::LeftButton); // far past the right
    EXPECT_EQ(window->Shadow()->geometry(), QRect(395, 0, 5, 300));
    // 152 - 2 = 150 from the press, so the shadow goes to 100 + 150 = 250. The splitter has not
    // moved, so local points still count from x 100.
    Mouse(splitter, QEvent::MouseMove, QPoint(152, 50), Qt::LeftButton);
    EXPECT_EQ(window->Shadow()->geometry(), QRect(250, 0, 5, 300));
    EXPECT_EQ(splitter->geometry().x(), 100); // the splitter waits for the release
    QImage during = owner.grab().toImage();
    LuSaveScreenshot(during, QStringLiteral("splitter_drag"));
    Mouse(splitter, QEvent::MouseButtonRelease, QPoint(152, 50), Qt::NoButton);

    EXPECT_EQ(window->Shadow(), nullptr);
    EXPECT_EQ(LuSplitterGetPos(splitter), 250);
    EXPECT_EQ(splitter->geometry(), QRect(250, 0, 5, 300));
    // An assertion that stops the test, as element 0 is read next.
    ASSERT_EQ(owner.updates.size(), 1u);
    EXPECT_EQ(owner.updates[0].splitter, reinterpret_cast<intptr_t>(splitter));
    EXPECT_EQ(owner.updates[0].position, 250);

    // A release with no drag behind it tells nobody.
    Mouse(splitter, QEvent::MouseButtonRelease, QPoint(2, 50), Qt::NoButton);
    EXPECT_EQ(owner.updates.size(), 1u);

    // Setting the position is not clamped; range and width move the splitter at once.
    LuSplitterSetPos(splitter, 1000);
    EXPECT_EQ(splitter->x(), 1000);
    // The last two numbers set the bar's extent: top 20, height 220 - 20 = 200.
    LuSplitterSetRange(splitter, 10, 200, 20, 220);
    LuSplitterSetWidth(splitter, 8);
    LuSplitterSetPos(splitter, 60);
    EXPECT_EQ(splitter->geometry(), QRect(60, 20, 8, 200));
    LuSaveScreenshot(&owner, QStringLiteral("splitter_after"));
}

TEST(LuSplitterGuiTest, WidgetsThatAreNotSplittersAreIgnored)
{
    QWidget plain;
    plain.resize(50, 40);
    EXPECT_EQ(LuSplitterCreateWindow(nullptr, 1, 10), nullptr);
    EXPECT_EQ(LuSplitterGetPos(&plain), 0);
    EXPECT_EQ(LuSplitterGetPos(nullptr), 0);
    LuSplitterSetPos(&plain, 20);
    LuSplitterSetRange(nullptr, 1, 2, 3, 4);
    LuSplitterSetWidth(&plain, 9);
    EXPECT_EQ(plain.size(), QSize(50, 40));
    // A horizontal splitter spans the width.
    QWidget *horizontal = LuSplitterCreateWindow(&plain, 0, 12);
    EXPECT_EQ(horizontal->geometry(), QRect(0, 12, 50, 5));
}
