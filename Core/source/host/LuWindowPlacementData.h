// The saved placement of a window, as the registry manager stores it under the keys "X", "Y",
// "Width", "Height", "Minimized X", "Minimized Y", "ShowStatus" and "Visible".
#pragma once

#include "LuCoreAPI.h"

// A position or size the window system chooses itself.
const int LU_CW_USEDEFAULT = static_cast<int>(0x80000000u);
// showStatus of a window shown normally.
const int LU_SW_SHOW = 5;

struct LuRect
{
    int left;
    int top;
    int right;
    int bottom;
};

struct LU_CORE_API LuWindowPlacementData
{
    // Position, size and minimised position LU_CW_USEDEFAULT, shown normally, visible.
    LuWindowPlacementData();

    // left and top are x and y; right and bottom are x + width and y + height, or
    // LU_CW_USEDEFAULT where the width or height is. Sums beyond the int range are clamped.
    LuRect GetWindowRect() const;

    int x;
    int y;
    int width;
    int height;
    int minimizedX;
    int minimizedY;
    int showStatus;
    int visible;
};
