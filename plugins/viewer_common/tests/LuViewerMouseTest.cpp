// The mouse both viewers follow: what each press asks of the viewer in each camera mode, the
// button flags the mouse variables read, and the end of a drag at any release.
#include "LuViewerMouse.h"

#include <gtest/gtest.h>

namespace {

// What the viewer is asked to do and which drag starts are separate results. Unknown mode 9 still
// captures the mouse without a drag, whereas mouse-input mode and an effect without passes ask for
// nothing. The right button never drags: it opens the menu, except in those two situations.
TEST(LuViewerMouseTest, APressSetsItsFlagAndStartsTheCameraModesDragOrTheMenu)
{
    struct Case
    {
        const char *what;
        int button;
        int cameraMode;
        bool control;
        bool withPasses;
        LuViewerPressType press;
        LuViewerDragType drag;
    };
    const Case cases[] = {
        {"left, rotate", LU_VIEWER_BUTTON_LEFT, LU_VIEWER_CAMERA_ROTATE, false, true,
         LU_VIEWER_PRESS_CAPTURE, LU_VIEWER_DRAG_ROTATE},
        {"left with Ctrl, overloaded", LU_VIEWER_BUTTON_LEFT, LU_VIEWER_CAMERA_OVERLOADED, true,
         true, LU_VIEWER_PRESS_CAPTURE, LU_VIEWER_DRAG_PAN},
        {"left, mouse input", LU_VIEWER_BUTTON_LEFT, LU_VIEWER_CAMERA_MOUSE_INPUT, false, true,
         LU_VIEWER_PRESS_NOTHING, LU_VIEWER_DRAG_NONE},
        {"left without passes", LU_VIEWER_BUTTON_LEFT, LU_VIEWER_CAMERA_ROTATE, false, false,
         LU_VIEWER_PRESS_NOTHING, LU_VIEWER_DRAG_NONE},
        {"left, unknown mode: kept, no drag", LU_VIEWER_BUTTON_LEFT, 9, false, true,
         LU_VIEWER_PRESS_CAPTURE, LU_VIEWER_DRAG_NONE},
        {"middle, overloaded", LU_VIEWER_BUTTON_MIDDLE, LU_VIEWER_CAMERA_OVERLOADED, false, true,
         LU_VIEWER_PRESS_CAPTURE, LU_VIEWER_DRAG_ZOOM},
        {"middle, rotate", LU_VIEWER_BUTTON_MIDDLE, LU_VIEWER_CAMERA_ROTATE, false, true,
         LU_VIEWER_PRESS_NOTHING, LU_VIEWER_DRAG_NONE},
        {"right, zoom", LU_VIEWER_BUTTON_RIGHT, LU_VIEWER_CAMERA_ZOOM, false, true,
         LU_VIEWER_PRESS_MENU, LU_VIEWER_DRAG_NONE},
        {"right, mouse input", LU_VIEWER_BUTTON_RIGHT, LU_VIEWER_CAMERA_MOUSE_INPUT, false, true,
         LU_VIEWER_PRESS_NOTHING, LU_VIEWER_DRAG_NONE},
        {"right without passes", LU_VIEWER_BUTTON_RIGHT, LU_VIEWER_CAMERA_ZOOM, false, false,
         LU_VIEWER_PRESS_NOTHING, LU_VIEWER_DRAG_NONE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new mouse for each row, so that flags or a drag left by an earlier press cannot
        // satisfy a check.
        LuViewerMouse mouse;
        EXPECT_EQ(c.press, mouse.ButtonDown(7, 9, c.button, c.control, c.cameraMode, c.withPasses));
        EXPECT_EQ(c.drag, mouse.drag);
        EXPECT_EQ(7, mouse.x);
        EXPECT_EQ(9, mouse.y);
        // The flag is set whatever the mode: the mouse variables see every press.
        EXPECT_EQ(c.button == LU_VIEWER_BUTTON_LEFT, mouse.left == 1);
        // The comparison runs both ways: the pressed button's flag must be 1 and the other two
        // must not be, also in the rows where the press asks for nothing.
        EXPECT_EQ(c.button == LU_VIEWER_BUTTON_MIDDLE, mouse.middle == 1);
        EXPECT_EQ(c.button == LU_VIEWER_BUTTON_RIGHT, mouse.right == 1);
    }
}

// The drag belongs to the mouse and not to a button. Middle starts a zoom, left replaces it with a
// rotation, and releasing middle ends that rotation although left is still down. Left keeps its
// flag of 1 until its own release, which then returns false because no drag is running.
TEST(LuViewerMouseTest, AnyReleaseEndsTheDragAndClearsOnlyItsButton)
{
    LuViewerMouse mouse;
    mouse.ButtonDown(1, 1, LU_VIEWER_BUTTON_MIDDLE, false, LU_VIEWER_CAMERA_OVERLOADED, true);
    mouse.ButtonDown(2, 2, LU_VIEWER_BUTTON_LEFT, false, LU_VIEWER_CAMERA_OVERLOADED, true);
    ASSERT_EQ(LU_VIEWER_DRAG_ROTATE, mouse.drag) << "the later press's drag";
    EXPECT_TRUE(mouse.ButtonUp(5, 6, LU_VIEWER_BUTTON_MIDDLE)) << "a drag ended";
    EXPECT_EQ(LU_VIEWER_DRAG_NONE, mouse.drag);
    EXPECT_EQ(0, mouse.middle);
    EXPECT_EQ(1, mouse.left);
    // A release also records its position, here replacing the (2, 2) of the last press.
    EXPECT_EQ(5, mouse.x);
    EXPECT_EQ(6, mouse.y);
    EXPECT_FALSE(mouse.ButtonUp(5, 6, LU_VIEWER_BUTTON_LEFT)) << "no drag left to end";
    EXPECT_EQ(0, mouse.left);
}

} // namespace
