// Dialog units of a font, for windows laid out from dialog templates: a quarter of the font's
// average character width across, an eighth of its character height down.
#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>

struct LuDialogUnits
{
    explicit LuDialogUnits(const QFontMetrics &metrics)
        : baseX(static_cast<int>(metrics.horizontalAdvance(QStringLiteral(
                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                                     52.0 +
                                 0.5))
        , baseY(metrics.height())
    {}
    int X(int units) const { return (units * baseX + 2) / 4; }
    int Y(int units) const { return (units * baseY + 4) / 8; }
    QRect Rect(int x, int y, int w, int h) const { return QRect(X(x), Y(y), X(w), Y(h)); }

    int baseX;
    int baseY;
};
