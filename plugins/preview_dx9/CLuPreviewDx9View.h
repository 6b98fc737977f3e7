// The viewer's view in the program: the widget that is the device's target, filling the host's
// MDI frame. It passes paints, sizes, mouse, keys and the colour picker's message to the viewer
// window, shows the context menu, and ends the window with itself.
#pragma once

#include "ILuPreviewDx9View.h"
#include "LuDx9WidgetTarget.h"

class LuPreviewDx9Window;
class QTimer;

class CLuPreviewDx9View final : public LuDx9WidgetTarget, public ILuPreviewDx9View
{
public:
    // The end of a drag of the frame's border is taken to be this long after its last resize.
    static const int kEndOfMoveDelayMs = 250;

    CLuPreviewDx9View(QWidget *frame, LuPreviewDx9Window *window);
    ~CLuPreviewDx9View() override;

    LuPreviewDx9Window *GetWindow() const { return m_window; }

    // The back buffer's X channel is not alpha: whoever takes the widget's picture (a grab, a
    // compositing window manager) must see the preview opaque.
    bool NeedsOpaqueAlpha() override { return true; }

    // --- ILuPreviewDx9View ---
    ILuDx9Target *GetTarget() override { return this; }
    bool IsTargetReady() override;
    void GetClientSize(int &width, int &height) override;
    void Invalidate() override;
    void RenderNow() override;
    QWidget *GetViewWidget() override { return this; }
    QWidget *GetFrame() override { return parentWidget(); }
    QWidget *GetPlacementWindow() override;
    bool IsFrameMaximized() override;
    void SetFrameCaption(const std::u16string &caption) override;
    void SetMouseCapture(bool capture) override;
    int ShowContextMenu(const LuPreviewMenu &menu) override;
    void SetViewFocus() override;

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int width, int height) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    // The device error's text where no device could be made.
    void PaintOverFrame(QPainter &painter) override;

private:
    LuPreviewDx9Window *m_window; // owned: it goes with the view
    QTimer *m_endOfMove = nullptr;
};
