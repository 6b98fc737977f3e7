// The viewer window as the program shows it: an editor frame the host makes, with the OpenGL
// view filling it. The window object lives as long as the view; it deletes itself when the view
// goes, after telling the plug-in.
#pragma once

#include "LuPreviewGLWindow.h"

#include <QObject>
#include <QPointer>

class CLuPreviewGLView;
class QMdiSubWindow;

class LuPreviewGLQtWindow final : public LuPreviewGLWindow
{
public:
    LuPreviewGLQtWindow();
    // Closes the frame (and with it the view) when the plug-in deletes an open window.
    ~LuPreviewGLQtWindow() override;

    ILuDx9Target *GetTarget() override;
    LuGLGetProcAddressFunc GetProcAddressFunction() override;
    void RequestRepaint() override;
    void RenderNow() override;
    void SetMouseCapture(bool capture) override;
    unsigned int TrackPopupMenu(const std::vector<LuPreviewGLMenuItem> &items) override;
    QWidget *GetView() override;
    QWidget *GetFrame() override;
    void SetFrameTitle(const std::u16string &title) override;
    void GetClientSize(int &width, int &height) override;
    bool IsFrameMaximized() override;
    void SetFramePlacement(const LuWindowPlacementData &placement) override;
    bool GetFramePlacement(LuWindowPlacementData *out) override;
    void PaintErrorText() override;
    bool ComposesWithAlpha() override { return true; }

    // The view's reports.
    void OnViewInitialized();
    void OnViewDestroyed();

protected:
    bool CreateFrame(QWidget *mdiClient, const LuWindowPlacementData *placement) override;

private:
    QMdiSubWindow *SubWindow() const;

    QPointer<QWidget> m_frame;
    QPointer<CLuPreviewGLView> m_view;
    QPointer<QObject> m_frameWatcher;
    bool m_deleting = false;
};
