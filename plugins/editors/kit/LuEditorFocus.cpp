/*
 * Delays a focus change by polling the mouse buttons with single-shot timers, each check arming
 * the next until the buttons are up or the checks run out.
 */
#include "LuEditorFocus.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// 100 checks 10 ms apart end the wait after about a second; the focus is then set even if a button
// is still held.
const int kCheckMs = 10;
const int kMaxChecks = 100;

void FocusWhenButtonsUp(QPointer<QWidget> window, std::function<QWidget *()> control, int left)
{
    if (!window)
        return;
    if (QGuiApplication::mouseButtons() != Qt::NoButton && left > 0) {
        QTimer::singleShot(kCheckMs, window.data(), [window, control, left] {
            FocusWhenButtonsUp(window, control, left - 1);
        });
        return;
    }
    // Asked only when the wait is over, so the answer fits the window's state at that moment.
    if (QWidget *target = control ? control() : nullptr)
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace

void LuEditorFocusAfterInput(QWidget *window, std::function<QWidget *()> control)
{
    if (!window)
        return;
    QPointer<QWidget> guarded(window);
    // Always after the current event: the one that opened the editor is still being handled.
    QTimer::singleShot(0, window,
                       [guarded, control] { FocusWhenButtonsUp(guarded, control, kMaxChecks); });
}
