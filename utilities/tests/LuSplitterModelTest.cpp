#include "LuSplitterModel.h"

#include <gtest/gtest.h>

TEST(LuSplitterModelTest, DefaultsFollowTheParent)
{
    LuSplitterModel vertical(true, 100, 400, 300);
    EXPECT_EQ(vertical.GetMinPosition(), 5);
    EXPECT_EQ(vertical.GetMaxPosition(), 395);
    LuRect r = vertical.GetRect();
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 105);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 300);

    LuSplitterModel horizontal(false, 50, 400, 300);
    EXPECT_EQ(horizontal.GetMaxPosition(), 295);
    r = horizontal.GetRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.bottom, 55);
}

TEST(LuSplitterModelTest, DraggingClampsToTheRangeInsideTheParent)
{
    struct Case
    {
        const char *name;
        int minPosition;
        int maxPosition;
        int parentWidth; // at drag time
        int mouseX;      // drag from x 100
        int expected;
    };
    const Case cases[] = {
        {"inside", 5, 395, 400, 150, 150},
        {"beyond max", 5, 395, 400, 1000, 395},
        {"before min", 5, 395, 400, -500, 5},
        {"narrower range", 50, 200, 400, 300, 200},
        // A range reaching past the parent is kept 5 pixels inside it.
        {"range past the parent", -100, 1000, 400, 5000, 395},
        {"range before the parent", -100, 1000, 400, -5000, 5},
        // The parent shrank since the splitter was made.
        {"parent shrank", 5, 395, 200, 1000, 195},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuSplitterModel model(true, 100, 400, 300);
        model.SetRange(c.minPosition, c.maxPosition, 0, 300);
        model.BeginDrag(100, 10);
        EXPECT_EQ(model.DragTo(c.mouseX, 10, c.parentWidth, 300), c.expected);
        EXPECT_EQ(model.GetPosition(), 100); // the splitter waits for the release
        EXPECT_TRUE(model.EndDrag());
        EXPECT_EQ(model.GetPosition(), c.expected);
    }
}

TEST(LuSplitterModelTest, OneNotificationPerDragAndTheMouseIsFollowed)
{
    LuSplitterModel model(false, 100, 400, 300);
    EXPECT_FALSE(model.EndDrag()); // a release without a drag tells nobody
    model.BeginDrag(50, 100);
    model.DragTo(50, 1000, 400, 300); // beyond the range
    // Coming back, the splitter is under the mouse again rather than offset by the overshoot.
    EXPECT_EQ(model.DragTo(50, 120, 400, 300), 120);
    EXPECT_TRUE(model.EndDrag());
    EXPECT_FALSE(model.EndDrag());
    EXPECT_EQ(model.GetPosition(), 120);
}

TEST(LuSplitterModelTest, SetPositionIsNotClamped)
{
    LuSplitterModel model(true, 100, 400, 300);
    model.SetPosition(1000);
    EXPECT_EQ(model.GetPosition(), 1000);
    EXPECT_EQ(model.GetRect().left, 1000);
    model.SetThickness(8);
    model.SetRange(5, 395, 20, 220);
    LuRect r = model.GetRect();
    EXPECT_EQ(r.right - r.left, 8);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 220);
}
