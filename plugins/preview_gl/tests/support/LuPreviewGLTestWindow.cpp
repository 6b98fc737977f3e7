#include "LuPreviewGLTestWindow.h"

LuPreviewGLTestWindow::~LuPreviewGLTestWindow()
{
    if (surfaceReady) {
        OnFrameDestroyed();
        OnDestroy();
    }
}

bool LuPreviewGLTestWindow::Open(int width, int height, LuNode *effect, std::string *error)
{
    surfaceReady = surface.Create(width, height, error);
    if (!surfaceReady)
        return false;
    return InitializeManager(effect);
}

ILuDx9Target *LuPreviewGLTestWindow::GetTarget()
{
    return surfaceReady ? &surface : nullptr;
}

LuGLGetProcAddressFunc LuPreviewGLTestWindow::GetProcAddressFunction()
{
    return &LuPreviewGLTestProcAddress;
}

unsigned int LuPreviewGLTestWindow::TrackPopupMenu(const std::vector<LuPreviewGLMenuItem> &items)
{
    ++menus;
    lastMenu = items;
    return menuChoice;
}

void LuPreviewGLTestWindow::GetClientSize(int &width, int &height)
{
    surface.GetSize(width, height);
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
    if (saved)
        SetFramePlacement(*saved);
    return true;
}
