/*
 * Resolves an editor widget to the MDI sub-window around it, or to itself without one, and shows
 * that window in the stored state.
 */
#include "LuShaderEditorMDI.h"

#include "LuWindowPlacementData.h"

#include <QMdiSubWindow>

namespace {

// Show commands of a stored placement.
const int kShowMinimized = 2;
const int kShowMaximized = 3;

} // namespace

QMdiSubWindow *LuSubWindowOf(QWidget *child)
{
    return child ? qobject_cast<QMdiSubWindow *>(child->parentWidget()) : nullptr;
}

QWidget *LuPlacedWindowOf(QWidget *child)
{
    QMdiSubWindow *sub = LuSubWindowOf(child);
    return sub ? static_cast<QWidget *>(sub) : child;
}

void LuShowAsPlaced(QWidget *child, const LuWindowPlacementData &placement)
{
    QWidget *window = LuPlacedWindowOf(child);
    // A null child comes back as null and ends here. Show commands other than 2 and 3 fall through
    // to the normal state.
    if (!window)
        return;
    if (placement.showStatus == kShowMinimized)
        window->showMinimized();
    else if (placement.showStatus == kShowMaximized)
        window->showMaximized();
    else
        window->showNormal();
}
