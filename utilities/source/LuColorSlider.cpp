/*
 * A colour slider as a Qt widget: it turns mouse, keyboard, resize and message events into calls
 * on m_model, which holds the position, colours and client size and renders the picture. Input
 * from the user ends in MoveTo, which repaints and tells the parent. Changes made by the owner,
 * through the setters or a LuMessageEvent, repaint without telling it. The model works in
 * coordinates inside the border, so Edge() is taken off sizes and points on the way in and added
 * again when painting.
 */
#include "LuColorSlider.h"

#include "LuWindowMessage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

LuColorSlider::LuColorSlider(int orientation, bool clientEdge, QWidget *parent)
    : QWidget(parent)
    , m_model(orientation)
    , m_clientEdge(clientEdge)
{
    setFocusPolicy(Qt::StrongFocus);
    // With this attribute Qt no longer clears the background, so paintEvent has to cover the
    // pixels itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LuColorSlider::SetPosition(float position)
{
    m_model.SetPosition(position);
    update();
}

// A list with too few colours leaves the old ones in place, but the position is applied all the
// same.
void LuColorSlider::SetView(float position, const std::vector<uint32_t> &colors)
{
    m_model.SetColors(colors);
    m_model.SetPosition(position);
    update();
}

intptr_t LuColorSlider::ReceiveColorMessage(unsigned message, intptr_t wParam, intptr_t lParam)
{
    bool repaint = false;
    const intptr_t result = m_model.HandleMessage(message, wParam, lParam, repaint);
    if (repaint)
        update();
    return result;
}

// The parent gets the position read back from the model, so it sees the limited value:
// MoveTo(1.3f) reports 1.0. The sender goes out as a QWidget pointer, and a receiver must cast the
// integer back to that same type.
void LuColorSlider::MoveTo(float position)
{
    m_model.SetPosition(position);
    update();
    LuColorSendMessage(parentWidget(), LU_COLOR_SLIDER_POS_CHANGED,
                       LuColorFloatToParam(m_model.GetPosition()),
                       reinterpret_cast<intptr_t>(static_cast<QWidget *>(this)));
}

void LuColorSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_clientEdge) {
        QStyleOptionFrame option;
        option.initFrom(this);
        option.lineWidth = 2;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        painter.fillRect(rect(), palette().window());
        style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
    }
    const QImage image = m_model.Render(hasFocus());
    // The image is null while the border leaves no room inside.
    if (!image.isNull())
        painter.drawImage(Edge(), Edge(), image);
}

void LuColorSlider::resizeEvent(QResizeEvent *)
{
    m_model.SetClientSize(width() - 2 * Edge(), height() - 2 * Edge());
}

void LuColorSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint() - QPoint(Edge(), Edge());
    // Qt keeps sending moves to the pressed widget even outside its area; the model limits such
    // points to the ends of the range.
    m_dragging = true;
    MoveTo(m_model.PositionFromPoint(p.x(), p.y()));
}

void LuColorSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint p = event->position().toPoint() - QPoint(Edge(), Edge());
    MoveTo(m_model.PositionFromPoint(p.x(), p.y()));
}

void LuColorSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void LuColorSlider::keyPressEvent(QKeyEvent *event)
{
    LuColorSliderModel::KeyType key;
    switch (event->key()) {
    case Qt::Key_Left:
        key = LuColorSliderModel::LU_KEY_LEFT;
        break;
    case Qt::Key_Right:
        key = LuColorSliderModel::LU_KEY_RIGHT;
        break;
    case Qt::Key_Up:
        key = LuColorSliderModel::LU_KEY_UP;
        break;
    case Qt::Key_Down:
        key = LuColorSliderModel::LU_KEY_DOWN;
        break;
    default:
        // Passing other keys on lets the base class ignore them, so that they reach the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    m_model.Step(key);
    // Step has already stored the new position; MoveTo sets it once more for the repaint and the
    // notification, which is sent even when the slider was already at its end.
    MoveTo(m_model.GetPosition());
}

void LuColorSlider::focusInEvent(QFocusEvent *)
{
    // Render draws the focus frame from hasFocus(), so gaining or losing focus needs a new paint.
    update();
}

void LuColorSlider::focusOutEvent(QFocusEvent *)
{
    update();
}

// Only the visible bit of style and the client edge bit of exStyle are read. A parent, if given,
// owns the slider under Qt's rules.
QWidget *LuColorSliderCreate(int orientation, uint32_t style, uint32_t exStyle, int x, int y,
                             int width, int height, QWidget *parent)
{
    auto *slider =
        new LuColorSlider(orientation, (exStyle & LU_COLOR_WS_EX_CLIENTEDGE) != 0, parent);
    slider->setGeometry(x, y, width, height);
    if (style & LU_COLOR_WS_VISIBLE)
        slider->show();
    return slider;
}

float LuColorSliderGetPos(QWidget *slider)
{
    auto *colorSlider = dynamic_cast<LuColorSlider *>(slider);
    // A null pointer or another kind of widget fails the cast and reads as 0.
    return colorSlider ? colorSlider->Model().GetPosition() : 0.0f;
}

void LuColorSliderSetPos(QWidget *slider, float position)
{
    if (auto *colorSlider = dynamic_cast<LuColorSlider *>(slider))
        colorSlider->SetPosition(position);
}

bool LuColorSlider::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        // The answer is stored in the event itself, where the sender can read it after delivery.
        message->SetResult(
            ReceiveColorMessage(message->Message(), message->WParam(), message->LParam()));
        return true;
    }
    return QWidget::event(event);
}
