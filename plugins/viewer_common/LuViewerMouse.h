// The mouse as both viewers follow it: the last position, the three button flags the mouse
// predefined variables read, and the camera drag a press starts in the host's camera mode. The
// viewers act on what a press or a release asks (capturing the mouse, their own context menu,
// telling the other plug-ins the camera moved); the state itself changes here alike for both.
#pragma once

#include "LuViewerCamera.h"

// What a button press asks of the viewer beyond the state kept here.
enum LuViewerPressType {
    LU_VIEWER_PRESS_NOTHING = 0,
    LU_VIEWER_PRESS_CAPTURE = 1, // a drag may start: the view keeps the mouse until the release
    LU_VIEWER_PRESS_MENU = 2     // the right button: the viewer's context menu opens
};

// Mouse buttons as the views number them.
enum LuViewerButtonType {
    LU_VIEWER_BUTTON_LEFT = 0,
    LU_VIEWER_BUTTON_RIGHT = 1,
    LU_VIEWER_BUTTON_MIDDLE = 2
};

struct LuViewerMouse
{
    int x = 0;
    int y = 0;
    int left = 0; // 1 while the button is down
    int middle = 0;
    int right = 0;
    LuViewerDragType drag = LU_VIEWER_DRAG_NONE;

    // A press at (x, y): the button's flag is set and, with an effect that has passes, the drag
    // of the camera mode starts (left and middle buttons) or the menu is asked for (the right
    // button, in every mode but mouse input). control: Ctrl was held at the press.
    LuViewerPressType ButtonDown(int atX, int atY, int button, bool control, int cameraMode,
                                 bool withPasses);
    // A release at (x, y): the button's flag is cleared and any drag ends. True when a drag
    // ended, so the viewer lets the mouse go and announces the camera.
    bool ButtonUp(int atX, int atY, int button);
};
