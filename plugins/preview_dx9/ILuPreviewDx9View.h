// What the viewer window needs of the widget it draws into: the device's target, the client
// size, repainting, the frame around it, mouse capture, the context menu and the focus. The
// program's view is a GL widget inside a host MDI frame (CLuPreviewDx9View); tests give the
// window a view over an EGL context.
#pragma once

#include <string>

class ILuDx9Target;
class LuPreviewMenu;
class QWidget;

class ILuPreviewDx9View
{
public:
    virtual ~ILuPreviewDx9View() = default;

    virtual ILuDx9Target *GetTarget() = 0;
    // Whether the target has a GL context a device can be made on.
    virtual bool IsTargetReady() = 0;
    // The client area in device pixels.
    virtual void GetClientSize(int &width, int &height) = 0;
    // A new frame at the next paint; RenderNow paints at once.
    virtual void Invalidate() = 0;
    virtual void RenderNow() = 0;
    // The widgets: the view and the host's frame around it (null without a display).
    virtual QWidget *GetViewWidget() = 0;
    virtual QWidget *GetFrame() = 0;
    // The window whose placement is saved per effect (the MDI sub-window); null without one.
    virtual QWidget *GetPlacementWindow() = 0;
    virtual bool IsFrameMaximized() = 0;
    virtual void SetFrameCaption(const std::u16string &caption) = 0;
    virtual void SetMouseCapture(bool capture) = 0;
    // Shows the menu at the mouse and returns the chosen command (0 for none); the caller runs
    // the command.
    virtual int ShowContextMenu(const LuPreviewMenu &menu) = 0;
    virtual void SetViewFocus() = 0;
};
