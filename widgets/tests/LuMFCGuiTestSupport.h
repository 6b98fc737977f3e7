// Helpers of the control library's window tests: a window that records the numbered messages
// it receives, and the screenshot of the whole screen (so that popups are on it).
#pragma once

#include "LuWindowMessage.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

struct LuRecordedMessage
{
    unsigned int message;
    intptr_t wParam;
    intptr_t lParam;
};

class LuMessageRecorder : public QWidget
{
public:
    explicit LuMessageRecorder(QWidget *parent = nullptr)
        : QWidget(parent)
    {}

    std::vector<LuRecordedMessage> messages;

    std::vector<LuRecordedMessage> Of(unsigned int message) const
    {
        std::vector<LuRecordedMessage> found;
        for (const LuRecordedMessage &m : messages)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

protected:
    bool event(QEvent *event) override
    {
        if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
            messages.push_back({message->Message(), message->WParam(), message->LParam()});
            message->SetResult(1);
            return true;
        }
        return QWidget::event(event);
    }
};

// Shows the window at the top left of the screen and waits until it is exposed and active.
inline void LuShowForTest(QWidget &window)
{
    window.move(0, 0);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Without a window manager activation may not be reported; the tests set focus themselves.
    (void)QTest::qWaitForWindowActive(&window, 2000);
    QApplication::processEvents();
}

// Saves the whole screen as build/screenshots/<name>.png.
inline bool LuSaveScreenshot(QWidget &window, const char *name)
{
    QDir().mkpath(QStringLiteral(LU_TEST_SCREENSHOT_DIR));
    QApplication::processEvents();
    QTest::qWait(100);
    const QPixmap shot = window.screen()->grabWindow(0);
    return shot.save(QStringLiteral(LU_TEST_SCREENSHOT_DIR "/") + QString::fromLatin1(name) +
                     QStringLiteral(".png"));
}
