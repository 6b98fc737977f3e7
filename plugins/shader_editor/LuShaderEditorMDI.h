// The shader editor's windows in the host's MDI area: the sub-window around an MDI child the
// host made, and showing one as its stored placement says.
#pragma once

class QMdiSubWindow;
class QWidget;
struct LuWindowPlacementData;

// The sub-window the MDI child lives in; null for a child outside an MDI area.
QMdiSubWindow *LuSubWindowOf(QWidget *child);
// The window whose placement is stored: the sub-window, or the child itself without one.
QWidget *LuPlacedWindowOf(QWidget *child);
// Shows the MDI child minimized, maximized or normally, as the placement's show command says.
void LuShowAsPlaced(QWidget *child, const LuWindowPlacementData &placement);
