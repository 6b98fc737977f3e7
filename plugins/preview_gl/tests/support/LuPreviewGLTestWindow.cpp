/*
 * Runs the viewer's window logic over an offscreen surface and records what a window system would
 * be asked to do. CreateFrame makes the surface, and until that succeeds GetTarget returns null.
 */
#include "LuPreviewGLTestWindow.h"

LuPreviewGLTestWindow::~LuPreviewGLTestWindow()
{
    // The closing calls are made here, while the surface member and this class's overrides still
    // exist. They are skipped if no surface was made.
    if (surfaceReady) {
        OnFrameDestroyed();
        OnDestroy();
    }
}

ILuDx9Target *LuPreviewGLTestWindow::GetTarget()
{
    return surfaceReady ? &surface : nullptr;
}

LuGLGetProcAddressFunc LuPreviewGLTestWindow::GetProcAddressFunction()
{
    return procAddress;
}

unsigned int LuPreviewGLTestWindow::TrackPopupMenu(const std::vector<LuPreviewGLMenuItem> &items)
{
    ++menus;
    lastMenu = items;
    return menuChoice;
}

void LuPreviewGLTestWindow::GetClientSize(int &clientWidth, int &clientHeight)
{
    surface.GetSize(clientWidth, clientHeight);
}

void LuPreviewGLTestWindow::SetFramePlacement(const LuWindowPlacementData &saved)
{
    placement = saved;
    ++placementsSet;
}

bool LuPreviewGLTestWindow::GetFramePlacement(LuWindowPlacementData *out)
{
    *out = placement;
    return true;
}

bool LuPreviewGLTestWindow::CreateFrame(QWidget *, const LuWindowPlacementData *saved)
{
    surfaceReady = surface.Create(width, height, error);
    if (saved)
        SetFramePlacement(*saved);
    return surfaceReady;
}
