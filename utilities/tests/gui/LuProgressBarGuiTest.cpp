#include "LuGuiTestApp.h"
#include "LuProgressBar.h"
#include "LuProgressWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Stands for a long operation that keeps the thread busy without running the event loop.
void Work()
{
    QElapsedTimer timer;
    timer.start();
    volatile int sink = 0;
    while (timer.nsecsElapsed() < 200000)
        sink = sink + 1;
}

// The share of pixels in a row of the bar that are strongly coloured (the bar's chunk).
double FilledShare(const QImage &image, const QRect &bar)
{
    int filled = 0;
    const int y = bar.center().y();
    for (int x = bar.left(); x <= bar.right(); ++x) {
        QColor c = image.pixelColor(x, y);
        if (c.saturation() > 100 && c.value() > 60)
            ++filled;
    }
    return static_cast<double>(filled) / bar.width();
}

} // namespace

TEST(LuProgressBarGuiTest, NullAndForeignHandlesAreIgnored)
{
    LuProgressBarUpdate(nullptr, 50.0f);
    LuProgressBarInc(nullptr, 1.0f);
    LuProgressBarSetCaption(nullptr, u"x");
    LuProgressBarDestroy(nullptr);
    QWidget other;
    LuProgressBarUpdate(&other, 50.0f);
    LuProgressBarSetCaption(&other, u"x");
    LuProgressBarDestroy(&other); // not a progress window: not destroyed
    EXPECT_TRUE(other.windowTitle().isEmpty());
}

TEST(LuProgressBarGuiTest, ValuesAndIncrementsShowTruncated)
{
    QWidget *window = LuProgressBarCreate(nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    auto *progress = dynamic_cast<LuProgressWindow *>(window);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumora Progress"));
    EXPECT_EQ(progress->Bar()->value(), 0);
    LuProgressBarInc(window, 0.5f);
    EXPECT_EQ(progress->Bar()->value(), 0);
    LuProgressBarInc(window, 0.5f);
    EXPECT_EQ(progress->Bar()->value(), 1);
    LuProgressBarUpdate(window, 99.9f);
    EXPECT_EQ(progress->Bar()->value(), 99);
    LuProgressBarUpdate(window, 250.0f);
    EXPECT_EQ(progress->Bar()->value(), 100);

    // A second window works the same way.
    QWidget *second = LuProgressBarCreate(nullptr, u"Second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Second"));
    LuProgressBarDestroy(second);
    LuProgressBarDestroy(window);
}

TEST(LuProgressBarGuiTest, RepaintsInsideALoopWithoutTheEventLoop)
{
    QWidget *window = LuProgressBarCreate(nullptr, u"Saving Workspace");
    ASSERT_NE(window, nullptr);
    auto *progress = dynamic_cast<LuProgressWindow *>(window);
    ASSERT_NE(progress, nullptr);
    PaintCounter counter;
    progress->Bar()->installEventFilter(&counter);

    LuProgressBarSetCaption(window, u"Traversing Lumora Tree.");
    EXPECT_EQ(progress->TextLine()->toPlainText(), QStringLiteral("Traversing Lumora Tree."));

    // From here on the event loop never runs: every change must paint by itself.
    QImage halfway;
    for (int step = 0; step <= 100; ++step) {
        int paintsBefore = counter.paints;
        LuProgressBarUpdate(window, step + 0.9f);
        Work();
        ASSERT_EQ(progress->Bar()->value(), std::min(step, 100));
        ASSERT_GT(counter.paints, paintsBefore) << "step " << step;
        if (step == 60)
            halfway = LuGrabFromScreen(window);
    }

    // What the display showed at 60 %: the bar about 60 % filled.
    ASSERT_FALSE(halfway.isNull());
    QPoint frameOffset = window->geometry().topLeft() - window->frameGeometry().topLeft();
    QRect bar(progress->Bar()->mapTo(window, QPoint(0, 0)) + frameOffset, progress->Bar()->size());
    double share = FilledShare(halfway, bar);
    EXPECT_FALSE(LuSaveScreenshot(halfway, QStringLiteral("progress_window_60_screen")).isEmpty());
    EXPECT_GT(share, 0.5);
    EXPECT_LT(share, 0.7);

    LuProgressBarUpdate(window, 60.0f);
    EXPECT_FALSE(LuSaveScreenshot(window, QStringLiteral("progress_window_60")).isEmpty());
    LuProgressBarDestroy(window);
}
