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

    // The surface, then the viewer's set-up as the plug-in does it (no frame).
    bool Open(int width, int height, LuNode *effect, std::string *error);

    ILuDx9Target *GetTarget() override;
    LuGLGetProcAddressFunc GetProcAddressFunction() override;
    void RequestRepaint() override { ++repaints; }
    void RenderNow() override { OnPaint(); }
    void SetMouseCapture(bool capture) override { captured = capture; }
    unsigned int TrackPopupMenu(const std::vector<LuPreviewGLMenuItem> &items) override;
    QWidget *GetView() override { return nullptr; }
    QWidget *GetFrame() override { return nullptr; }
    void SetFrameTitle(const std::u16string &text) override { title = text; }
    void GetClientSize(int &width, int &height) override;
    bool IsFrameMaximized() override { return maximized; }
    void SetFramePlacement(const LuWindowPlacementData &placement) override;
    bool GetFramePlacement(LuWindowPlacementData *out) override;
    void PaintErrorText() override { ++errorPaints; }

    // Draws one frame as a paint does.
    void Paint() { OnPaint(); }

    LuPreviewGLTestSurface surface;
    bool surfaceReady = false;
    int repaints = 0;
    int errorPaints = 0;
    bool captured = false;
    bool maximized = false;
    int menus = 0;
    unsigned int menuChoice = 0; // what the next menu returns
    std::vector<LuPreviewGLMenuItem> lastMenu;
    std::u16string title;
    LuWindowPlacementData placement; // the frame's current placement
    int placementsSet = 0;

protected:
    bool CreateFrame(QWidget *, const LuWindowPlacementData *saved) override;
};
