// Activation around the program's dialogs as Windows gives it: a modal window shown while the
// program is active becomes the active window, and a window that closes while it is the active
// one hands the activation back to the window it belongs to (its parent's window, else the main
// frame). On X11 both are the window manager's part; without one (Xvfb) the program was left
// with no active window from the first dialog on: keys reached nothing and the preview, which
// draws continuously only while the program is active, stopped.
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
    // Each runs once the window system has had its say, and does nothing when some other window
    // of the program is active by then.
    void ActivateShown(QPointer<QWidget> shown);
    void ActivateOwner(QPointer<QWidget> closed, QPointer<QWidget> owner);

    QPointer<QWidget> mainFrame;
};
