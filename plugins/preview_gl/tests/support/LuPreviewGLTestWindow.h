// The viewer window of the tests: the viewer's logic over the test surface (an EGL surfaceless
// context, no X). What a window system would do (repaints, the menu, the frame's placement) is
// recorded.
#pragma once

#include "LuPreviewGLTestSurface.h"
#include "LuPreviewGLWindow.h"
#include "LuWindowPlacementData.h"

#include <string>
#include <vector>

class LuPreviewGLTestWindow final : public LuPreviewGLWindow
{
public:
    LuPreviewGLTestWindow() = default;
    ~LuPreviewGLTestWindow() override;

    ILuDx9Target *GetTarget() override;
    LuGLGetProcAddressFunc GetProcAddressFunction() override;
    void RequestRepaint() override { ++repaints; }
    void RenderNow() override { OnPaint(); }
    void SetMouseCapture(bool capture) override { captured = capture; }
    unsigned int TrackPopupMenu(const std::vector<LuPreviewGLMenuItem> &items) override;
    QWidget *GetView() override { return nullptr; }
    QWidget *GetFrame() override { return nullptr; }
    void SetFrameTitle(const std::u16string &text) override { title = text; }
    void GetClientSize(int &clientWidth, int &clientHeight) override;
    bool IsFrameMaximized() override { return maximized; }
    void SetFramePlacement(const LuWindowPlacementData &placement) override;
    bool GetFramePlacement(LuWindowPlacementData *out) override;
    void PaintErrorText() override { ++errorPaints; }
    bool ComposesWithAlpha() override { return composedWithAlpha; }

    // Draws one frame as a paint does.
    void Paint() { OnPaint(); }

    LuPreviewGLTestSurface surface;
    bool surfaceReady = false;
    int width = 64; // the surface's size, made with the frame
    int height = 64;
    std::string *error = nullptr; // where a failure to make the surface is told
    int repaints = 0;
    int errorPaints = 0;
    bool captured = false;
    bool maximized = false;
    bool composedWithAlpha = false; // as a Qt view is
    // How the viewer finds GL functions (a test may put its own in front of some).
    LuGLGetProcAddressFunc procAddress = &LuPreviewGLTestProcAddress;
    int menus = 0;
    unsigned int menuChoice = 0; // what the next menu returns
    std::vector<LuPreviewGLMenuItem> lastMenu;
    std::u16string title;
    LuWindowPlacementData placement; // the frame's current placement
    int placementsSet = 0;

protected:
    bool CreateFrame(QWidget *, const LuWindowPlacementData *saved) override;
};
