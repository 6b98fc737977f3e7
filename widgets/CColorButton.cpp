/*
 * Draws a push button whose face is a colour swatch instead of a label. SetColor stores the packed
 * colour and asks for a repaint; paintEvent lets the style draw the empty button and then paints
 * the swatch over it from m_color.
 */
#include "CColorButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
const int kMargin = 5;
const int kCheckSize = 4;
} // namespace

CColorButton::CColorButton(QWidget *parent)
    : QPushButton(parent)
{}

CColorButton::~CColorButton() = default;

bool CColorButton::SetColor(int index, uint32_t color)
{
    if (index != 0)
        return false;
    // An unchanged colour costs no repaint, yet still counts as accepted.
    if (m_color != color) {
        m_color = color;
        update();
    }
    return true;
}

void CColorButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style would otherwise draw the button's text beneath the swatch.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect swatch = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (isDown())
        swatch.translate(1, 1);
    // The margins take 10 pixels each way, so a button 10 wide leaves 10 - 5 - 5 = 0.
    if (swatch.width() <= 0 || swatch.height() <= 0)
        return;
    const QColor opaque((m_color >> 16) & 0xFF, (m_color >> 8) & 0xFF, m_color & 0xFF);
    QColor withAlpha = opaque;
    withAlpha.setAlpha(static_cast<int>((m_color >> 24) & 0xFF));

    // The right half takes the odd pixel: a width of 21 splits into 10 and 11.
    const QRect left(swatch.left(), swatch.top(), swatch.width() / 2, swatch.height());
    const QRect right(left.right() + 1, swatch.top(), swatch.right() - left.right(),
                      swatch.height());
    painter.fillRect(left, isEnabled() ? opaque : opaque.lighter(150));
    painter.save();
    // Cells at the right and bottom edges may overrun the half; the clip cuts them, and restore
    // lifts it before the border is drawn.
    painter.setClipRect(right);
    for (int y = right.top(); y <= right.bottom(); y += kCheckSize) {
        for (int x = right.left(); x <= right.right(); x += kCheckSize) {
            const bool dark =
                (((x - right.left()) / kCheckSize) + ((y - right.top()) / kCheckSize)) % 2;
            painter.fillRect(x, y, kCheckSize, kCheckSize,
                             dark ? QColor(160, 160, 160) : Qt::white);
        }
    }
    painter.fillRect(right, withAlpha);
    painter.restore();
    painter.setPen(isEnabled() ? Qt::black : Qt::gray);
    // A one-pixel pen outlines one pixel beyond the given width and height, hence the -1.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
