// The frame of an editor document window. A plug-in asks the host for one and creates its own
// window as the frame's first child, which the frame keeps filling its client area and to which
// it passes activation. The frame lives in a sub-window of the main frame's MDI area; closing or
// destroying either ends both. The keyboard focus given to the frame goes on to its editor.
#pragma once

#include <QWidget>

class QMdiSubWindow;

class CLuMDIChildFrame final : public QWidget
{
    Q_OBJECT

public:
    CLuMDIChildFrame();
    ~CLuMDIChildFrame() override;

    // The plug-in window: the first child widget, or null.
    QWidget *GetChildWindow() const;
    QMdiSubWindow *GetSubWindow() const;
    // Sends the plug-in window the activation message (wParam 1), when there is one.
    void ActivateChild();
    // The size the frame has (or its editor asks for, before it is shown): what the MDI area's
    // cascade keeps, since the editor lives outside any layout.
    QSize sizeHint() const override;
    // Whether the frame was closed: its sub-window closes and both are deleted once the event
    // loop runs, so it must not be shown again.
    bool IsClosing() const { return closing; }
    // The sub-window's rectangle when it was last shown neither maximised nor minimised: what
    // a restore goes back to, and what a stored placement keeps as the normal one (Qt reports a
    // normal geometry only for top-level windows). Empty before the sub-window has one.
    QRect GetNormalGeometry() const { return normalGeometry; }
    // Follows the sub-window the frame lives in (the host calls it once the frame is inside).
    void WatchSubWindow();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FitChild();

    bool closing = false;
    QRect normalGeometry;
};
