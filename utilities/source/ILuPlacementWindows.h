// The window system as control placement sees it: windows are opaque identities with a parent,
// a rectangle in screen coordinates and a visibility. The widget implementation serves the
// program; tests answer from plain rectangles.
#pragma once

#include "LuWindowPlacementData.h"

typedef const void *LuPlacementWindow;

class ILuPlacementWindows
{
public:
    virtual ~ILuPlacementWindows() = default;

    // True while the window exists (a destroyed or unknown window does not).
    virtual bool Exists(LuPlacementWindow window) = 0;
    // The window's parent, or null for a top-level or unknown window.
    virtual LuPlacementWindow GetParent(LuPlacementWindow window) = 0;
    // The window's rectangle in screen coordinates; false when it does not exist.
    virtual bool GetScreenRect(LuPlacementWindow window, LuRect &rect) = 0;
    // Moves the window to a rectangle given in screen coordinates (converted into its parent's
    // client coordinates), without repainting it at once.
    virtual void MoveToScreenRect(LuPlacementWindow window, const LuRect &rect) = 0;
    virtual void SetVisible(LuPlacementWindow window, bool visible) = 0;
};
