#include "LuPopupPlacement.h"

#include <algorithm>

namespace {

// The rectangle moved as little as needed to lie on the screen (its top left corner wins when
// it is larger than the screen).
QRect IntoScreen(QRect rect, const QRect &screen)
{
    rect.moveLeft(
        std::max(screen.left(), std::min(rect.left(), screen.right() - rect.width() + 1)));
    rect.moveTop(std::max(screen.top(), std::min(rect.top(), screen.bottom() - rect.height() + 1)));
    return rect;
}

} // namespace

QPoint LuPlacePopup(const QRect &edit, const QSize &popup, const QRect &editor, const QRect &screen,
                    const std::vector<QRect> &controls)
{
    const int w = popup.width(), h = popup.height();
    const QPoint tries[] = {
        {edit.left(), edit.bottom() + 1},   {edit.left(), edit.top() - h},
        {edit.left(), editor.bottom() + 1}, {edit.left(), editor.top() - h},
        {editor.right() + 1, edit.top()},   {editor.left() - w, edit.top()},
    };
    for (const QPoint &at : tries) {
        const QRect place = IntoScreen(QRect(at, popup), screen);
        // Moved into the screen a place may come over its own edit, which it must not hide.
        if (!screen.contains(place) || place.intersects(edit))
            continue;
        const bool covers =
            std::any_of(controls.begin(), controls.end(),
                        [&](const QRect &control) { return control.intersects(place); });
        if (!covers)
            return place.topLeft();
    }
    return IntoScreen(QRect(tries[0], popup), screen).topLeft();
}
