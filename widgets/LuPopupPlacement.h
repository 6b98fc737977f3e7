// Where a strip that pops up beside an edit (a slider edit's slider) goes: next to its edit,
// whole on the screen, and over none of the other controls of the editor the edit belongs to.
// All rectangles are in screen coordinates.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// The places tried, in order, each moved into the screen first: below the edit, above it,
// below the editor, above it, right of the editor and left of it (the last two at the edit's
// height). The first that lies on the screen and meets neither the edit nor any of the
// controls is taken; when none does, the place below the edit, moved into the screen.
QPoint LuPlacePopup(const QRect &edit, const QSize &popup, const QRect &editor, const QRect &screen,
                    const std::vector<QRect> &controls);
