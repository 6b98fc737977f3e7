// A window of the program that closes while it is the active one, or a modal one (the user just
// answered it), hands the activation back to the window it belongs to (its parent's window, else
// the main frame), as Windows gives it back to the owner of a closed dialog. On X11 that is the
// window manager's part; without one (Xvfb) the program was left with no active window after
// every dialog: keys reached nothing and the preview, which draws continuously only while the
// program is active, stopped.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class CLuDialogActivation final : public QObject
{
    Q_OBJECT

public:
    // mainFrame: the owner of windows without a parent (and of those whose owner is hidden).
    explicit CLuDialogActivation(QWidget *mainFrame, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs once the window system has had its say, and does nothing when some other window of
    // the program is active by then.
    void ActivateOwner(QPointer<QWidget> closed, QPointer<QWidget> owner);

    QPointer<QWidget> mainFrame;
};
