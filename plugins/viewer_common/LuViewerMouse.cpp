/*
 * Keeps the mouse position, button flags and current drag up to date, and tells the viewer what to
 * do next. A press may start a drag, which lasts in the shared state until the next release.
 */
#include "LuViewerMouse.h"

LuViewerPressType LuViewerMouse::ButtonDown(int atX, int atY, int button, bool control,
                                            int cameraMode, bool withPasses)
{
    x = atX;
    y = atY;
    switch (button) {
    case LU_VIEWER_BUTTON_LEFT:
        // Set before the pass and mode tests, so the flag follows the button even when no drag can
        // start.
        left = 1;
        if (!withPasses)
            return LU_VIEWER_PRESS_NOTHING;
        if (cameraMode == LU_VIEWER_CAMERA_MOUSE_INPUT) {
            drag = LU_VIEWER_DRAG_NONE;
            return LU_VIEWER_PRESS_NOTHING;
        }
        // An unknown mode keeps the mouse but starts no drag.
        if (LuViewerDragType started = LuViewerLeftButtonDrag(cameraMode, control))
            drag = started;
        return LU_VIEWER_PRESS_CAPTURE;
    case LU_VIEWER_BUTTON_MIDDLE:
        middle = 1;
        // In a mode without a middle drag, a drag already running is left as it is.
        if (LuViewerDragType started =
                withPasses ? LuViewerMiddleButtonDrag(cameraMode) : LU_VIEWER_DRAG_NONE) {
            drag = started;
            return LU_VIEWER_PRESS_CAPTURE;
        }
        return LU_VIEWER_PRESS_NOTHING;
    case LU_VIEWER_BUTTON_RIGHT:
        right = 1;
        return withPasses && cameraMode != LU_VIEWER_CAMERA_MOUSE_INPUT ? LU_VIEWER_PRESS_MENU
                                                                        : LU_VIEWER_PRESS_NOTHING;
    default:
        return LU_VIEWER_PRESS_NOTHING;
    }
}

bool LuViewerMouse::ButtonUp(int atX, int atY, int button)
{
    x = atX;
    y = atY;
    if (button == LU_VIEWER_BUTTON_LEFT)
        left = 0;
    else if (button == LU_VIEWER_BUTTON_RIGHT)
        right = 0;
    else if (button == LU_VIEWER_BUTTON_MIDDLE)
        middle = 0;
    // The button is not compared with the one that started the drag: releasing the right button
    // during a left drag ends it too.
    if (drag == LU_VIEWER_DRAG_NONE)
        return false;
    drag = LU_VIEWER_DRAG_NONE;
    return true;
}
