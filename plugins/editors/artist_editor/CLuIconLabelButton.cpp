/*
 * Draws and measures a button made of an icon column, a label and an optional strip of two boxes
 * at the right. The edge, swatch and thumbnail flags steer GetIdealSize, GetLabelRect and
 * paintEvent alike, so a change to the layout in one must be made in the others. HitTest builds on
 * GetLabelRect, which keeps clicks in step with the drawing. Setters store state and request a
 * repaint; painting changes nothing.
 */
#include "CLuIconLabelButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QtWidgets/qdrawutil.h>

namespace {

// The width of the 3D edges the button draws.
const int kEdge = 2;
// The swatches or pictures at the right end: two 16 x 16 boxes in a 38-pixel strip.
const int kRightStrip = 38;

// The line width works out as 2 / 2 + 1 = 2, equal to kEdge, so the panel fills exactly the margin
// that callers leave for it.
void DrawEdge(QPainter &painter, const QRect &rect, bool raised)
{
    qDrawShadePanel(&painter, rect, QApplication::palette(), !raised, kEdge / 2 + 1);
}

} // namespace

CLuIconLabelButton::CLuIconLabelButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

// Leaves the size alone: after a longer label the caller must resize the button to GetIdealSize,
// as Create does.
void CLuIconLabelButton::SetContent(const QIcon &newIcon, const QString &newLabel, bool withEdge,
                                    bool withIconBox)
{
    icon = newIcon;
    label = newLabel;
    edge = withEdge;
    iconBox = withIconBox;
    setAccessibleName(label);
    update();
}

void CLuIconLabelButton::Create(const QIcon &newIcon, const QString &newLabel, bool withEdge,
                                bool withIconBox, int x, int y)
{
    SetContent(newIcon, newLabel, withEdge, withIconBox);
    setGeometry(QRect(QPoint(x, y), GetIdealSize()));
    show();
}

// Example: a label 50 wide and 13 high with icon, swatches and edge gives a width of 54 + 24 + 38
// + 4 = 120 and a height of max(17, 20) + 4 = 24.
QSize CLuIconLabelButton::GetIdealSize() const
{
    int width = 0;
    int height = 0;
    if (!label.isEmpty()) {
        QFontMetrics metrics(font());
        width = metrics.horizontalAdvance(label) + 4;
        height = metrics.height() + 4;
    }
    if (!icon.isNull()) {
        width += kIconSize + 4 + (label.isEmpty() ? 0 : 4);
        height = std::max(height, kIconSize + 4);
    }
    if (swatch || thumbnail) {
        width += kRightStrip;
        height = std::max(height, 20);
    }
    if (edge) {
        width += 2 * kEdge;
        height += 2 * kEdge;
    }
    return QSize(width, height);
}

// In that 120-pixel button the label runs from x = 22 to 79, the same span paintEvent fills.
QRect CLuIconLabelButton::GetLabelRect() const
{
    QRect area = rect();
    if (edge)
        area.adjust(kEdge, kEdge, -kEdge, -kEdge);
    if (swatch || thumbnail)
        area.setRight(area.right() - kRightStrip);
    area.setLeft(area.left() + kIconSize + 4);
    return area;
}

// Only x decides between the parts, so the border counts with its neighbour: in the 120-pixel
// example 0 to 21 is the icon and 80 to 119 the right part. Without boxes, kRight is just the
// right border.
int CLuIconLabelButton::HitTest(const QPoint &global) const
{
    QPoint local = mapFromGlobal(global);
    if (!rect().contains(local))
        return kOutside;
    QRect labelRect = GetLabelRect();
    if (local.x() < labelRect.left())
        return kIcon;
    if (local.x() > labelRect.right())
        return kRight;
    return kLabel;
}

void CLuIconLabelButton::SetSelected(bool on)
{
    if (selected == on)
        return;
    selected = on;
    update();
}

void CLuIconLabelButton::SetDown(bool on)
{
    down = on;
    update();
}

void CLuIconLabelButton::SetColors(uint32_t first, uint32_t second)
{
    colors[0] = first;
    colors[1] = second;
    update();
}

void CLuIconLabelButton::SetBitmaps(const QImage &first, const QImage &second)
{
    bitmaps[0] = first;
    bitmaps[1] = second;
    update();
}

void CLuIconLabelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    QRect area = rect();
    if (edge) {
        DrawEdge(painter, area, down);
        area.adjust(kEdge, kEdge, -kEdge, -kEdge);
    }
    painter.fillRect(area, colours.color(QPalette::Button));

    QRect iconRect(area.left() + 2, area.top() + 2, kIconSize, kIconSize);
    if (!icon.isNull())
        icon.paint(&painter, iconRect);
    // A selected button gets a raised box even without iconBox; it is sunken only when iconBox and
    // down are both set. The 2-pixel edge lies in the margin around the icon and does not cover
    // it.
    if (selected || iconBox) {
        QRect box(area.left(), area.top(), kIconSize + 4, kIconSize + 4);
        DrawEdge(painter, box, !(iconBox && down));
    }

    if (swatch || thumbnail) {
        for (int i = 0; i < 2; ++i) {
            // With area.right() at 117 the boxes start at x = 84 and 101, leaving one pixel
            // between them and one after the second.
            QRect box(area.right() + 1 - 34 + 17 * i, area.top() + 2, 16, 16);
            // Swatches win if both flags are set. A null picture leaves its box with the frame
            // alone.
            if (swatch)
                painter.fillRect(box, QColor::fromRgb(colors[i]));
            else if (!bitmaps[i].isNull())
                painter.drawImage(box.adjusted(1, 1, -1, -1), bitmaps[i]);
            painter.setPen(Qt::black);
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
        // Takes the strip off before the label's background is filled, which would otherwise paint
        // over the boxes.
        area.setRight(area.right() - kRightStrip);
    }

    QRect labelArea(area.left() + kIconSize + 4, area.top(), area.right() - (kIconSize + 4) + 1,
                    area.height());
    // Replaces the width given above, so the label ends exactly at the area's right edge.
    labelArea.setRight(area.right());
    painter.fillRect(labelArea, selected ? colours.color(QPalette::Highlight)
                                         : colours.color(QPalette::Window));
    painter.setPen(selected ? colours.color(QPalette::HighlightedText)
                            : colours.color(QPalette::WindowText));
    QRect textArea = labelArea.adjusted(4, 2, -2, -2);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = labelArea;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// The left button's second press is not passed to the base class, which would treat it as a new
// press and emit clicked() again on release.
void CLuIconLabelButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    Q_EMIT doubleClicked();
}
