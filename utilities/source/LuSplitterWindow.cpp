/*
 * Turns mouse input into a splitter drag. A press starts the drag in the model and creates a
 * shadow bar, moves shift only the shadow, and the release moves the splitter itself and then
 * informs the parent. The model works in the parent's coordinates, so mouse positions are mapped
 * first.
 */
#include "LuSplitterWindow.h"

#include "LuSplitter.h"
#include "LuWindowMessage.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QRect ToQRect(const LuRect &rect)
{
    // LuRect's right and bottom are exclusive: left 100 and right 105 give a width of 5.
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

} // namespace

LuSplitterWindow::LuSplitterWindow(QWidget *parent, bool vertical, int position)
    : QWidget(parent)
    , m_model(vertical, position, parent->width(), parent->height())
{
    setCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    ApplyGeometry();
}

LuSplitterWindow::~LuSplitterWindow()
{
    // The shadow is a child of the parent, not of this widget, so it would otherwise outlive the
    // splitter.
    DropShadow();
}

void LuSplitterWindow::ApplyGeometry()
{
    setGeometry(ToQRect(m_model.GetRect()));
    update();
}

void LuSplitterWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

QPoint LuSplitterWindow::MouseInParent(QMouseEvent *event) const
{
    return mapToParent(event->position().toPoint());
}

void LuSplitterWindow::DropShadow()
{
    delete m_shadow.data();
    m_shadow = nullptr;
}

void LuSplitterWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !parentWidget())
        return;
    QPoint mouse = MouseInParent(event);
    m_model.BeginDrag(mouse.x(), mouse.y());
    DropShadow();
    m_shadow = new QWidget(parentWidget());
    m_shadow->setObjectName(QStringLiteral("Shadow"));
    // A plain QWidget does not fill itself with its palette colour unless this is set.
    m_shadow->setAutoFillBackground(true);
    QPalette shadowPalette = m_shadow->palette();
    shadowPalette.setColor(QPalette::Window, Qt::darkGray);
    m_shadow->setPalette(shadowPalette);
    m_shadow->setGeometry(geometry());
    m_shadow->show();
    m_shadow->raise();
}

void LuSplitterWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_model.IsDragging() || !parentWidget())
        return;
    QPoint mouse = MouseInParent(event);
    // With a parent 400 wide and the default range, a vertical splitter at 100 grabbed at 102
    // stops at 395 when the mouse reaches 500, and is at 150 when the mouse is back at 152.
    int position =
        m_model.DragTo(mouse.x(), mouse.y(), parentWidget()->width(), parentWidget()->height());
    if (m_shadow)
        m_shadow->setGeometry(ToQRect(m_model.RectAt(position)));
}

void LuSplitterWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // The button is tested first, so releasing another button does not end the drag.
    if (event->button() != Qt::LeftButton || !m_model.EndDrag())
        return;
    DropShadow();
    ApplyGeometry();
    // The receiver may delete the splitter while handling the message, so members are used
    // afterwards only if this pointer is still set.
    QPointer<LuSplitterWindow> self(this);
    LuSendMessage(parentWidget(), static_cast<unsigned int>(LU_WIN_MSG_SPLITTER),
                  reinterpret_cast<intptr_t>(this), m_model.GetPosition());
    if (self && parentWidget())
        parentWidget()->update();
}
