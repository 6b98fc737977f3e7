/*
 * Scrolls a single child widget by placing it at the negative of the offsets m_x and m_y. Size
 * changes of host or child lead to AdjustScrollWindow, which decides on the bars, clamps the
 * offsets and places the child. Scrolling by wheel or message goes through ScrollBy to the bars,
 * whose valueChanged handlers store the offset and move the child. The bars and the offsets must
 * therefore agree whenever signals are on.
 */
#include "CLuScrollWnd.h"

#include "LuMFCMessages.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {
// Pixels scrolled for one wheel notch.
const int kWheelStep = 40;
} // namespace

CLuScrollWnd::CLuScrollWnd()
{
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_horizontal->hide();
    m_vertical->hide();
    QObject::connect(m_horizontal, &QScrollBar::valueChanged, this, [this](int value) {
        m_x = value;
        PlaceChild();
    });
    QObject::connect(m_vertical, &QScrollBar::valueChanged, this, [this](int value) {
        m_y = value;
        PlaceChild();
    });
}

CLuScrollWnd::~CLuScrollWnd()
{
    // m_child is a QPointer, so it is null here when the child was destroyed before the host.
    if (m_child)
        m_child->removeEventFilter(this);
}

bool CLuScrollWnd::CreateScrollWnd(QWidget *parent, const QRect &rect, unsigned int style,
                                   bool fitWidth)
{
    if (!parent)
        return false;
    // A widget moved to a parent that is already visible stays hidden until it is shown, hence the
    // explicit show below.
    setParent(parent);
    setGeometry(rect);
    m_fitWidth = fitWidth;
    if (style & LU_SCROLL_WS_VISIBLE)
        show();
    return true;
}

bool CLuScrollWnd::AttachScrollChild(QWidget *child)
{
    if (!child)
        return false;
    // Resizes of the former child must no longer set off a measurement of the new one.
    if (m_child)
        m_child->removeEventFilter(this);
    m_child = child;
    if (child->parentWidget() != this)
        child->setParent(this);
    child->installEventFilter(this);
    // Reparenting hides the child and puts it on top of its siblings, so it is shown here and the
    // bars are raised above it again.
    child->show();
    m_horizontal->raise();
    m_vertical->raise();
    m_x = m_y = 0;
    AdjustScrollWindow();
    return true;
}

void CLuScrollWnd::CalculateScrollBarRequirements(const QRect &visible, const QRect &content,
                                                  bool &horizontal, bool &vertical) const
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const LuScrollBarNeeds needs = LuScrollRequirements::Calculate(
        visible.width(), visible.height(), content.width(), content.height(), bar, bar);
    horizontal = needs.horizontal;
    vertical = needs.vertical;
}

void CLuScrollWnd::AdjustScrollWindow()
{
    // Resizing the child below sends a Resize event that eventFilter turns into another call of
    // this method; the flag ends that recursion.
    if (m_adjusting)
        return;
    m_adjusting = true;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int contentWidth = m_child ? m_child->width() : 0;
    const int contentHeight = m_child ? m_child->height() : 0;
    bool horizontal = false;
    bool vertical = false;
    if (m_fitWidth) {
        // A content width of 0 leaves only the height to decide on the vertical bar. The child
        // then gets the width that remains: a host 200 wide with a bar of 16 gives 184, or 200
        // without the bar.
        vertical =
            LuScrollRequirements::Calculate(width(), height(), 0, contentHeight, bar, bar).vertical;
        contentWidth = width() - (vertical ? bar : 0);
        if (m_child && m_child->width() != contentWidth)
            m_child->resize(std::max(contentWidth, 0), contentHeight);
    } else {
        CalculateScrollBarRequirements(rect(), QRect(0, 0, contentWidth, contentHeight), horizontal,
                                       vertical);
    }
    const int viewWidth = width() - (vertical ? bar : 0);
    const int viewHeight = height() - (horizontal ? bar : 0);

    // With signals on, setRange could overwrite an offset. After a new child is attached m_x is 0
    // while the bar may still stand at 50; a range of 0 to 30 would move the bar to 30, and its
    // handler would store 30 in m_x.
    m_horizontal->blockSignals(true);
    m_vertical->blockSignals(true);
    m_x = LuScrollRequirements::ClampOffset(m_x, contentWidth, viewWidth);
    m_y = LuScrollRequirements::ClampOffset(m_y, contentHeight, viewHeight);
    m_horizontal->setRange(0, LuScrollRequirements::MaxOffset(contentWidth, viewWidth));
    // A host narrower than the bar gives a negative view width, so the page step is held at 1 or
    // more and the bar's length at 0 or more.
    m_horizontal->setPageStep(std::max(viewWidth, 1));
    m_horizontal->setSingleStep(16);
    m_horizontal->setValue(m_x);
    m_horizontal->setGeometry(0, height() - bar, std::max(viewWidth, 0), bar);
    m_horizontal->setVisible(horizontal);
    m_vertical->setRange(0, LuScrollRequirements::MaxOffset(contentHeight, viewHeight));
    m_vertical->setPageStep(std::max(viewHeight, 1));
    m_vertical->setSingleStep(16);
    m_vertical->setValue(m_y);
    m_vertical->setGeometry(width() - bar, 0, bar, std::max(viewHeight, 0));
    m_vertical->setVisible(vertical);
    m_horizontal->blockSignals(false);
    m_vertical->blockSignals(false);
    PlaceChild();
    m_adjusting = false;
}

void CLuScrollWnd::PlaceChild()
{
    if (m_child)
        m_child->move(-m_x, -m_y);
}

void CLuScrollWnd::ScrollBy(int dx, int dy)
{
    // isVisible is also false while the host itself is hidden, so nothing scrolls then. setValue
    // limits the result to the bar's range, and the handler updates the offset.
    if (m_horizontal->isVisible())
        m_horizontal->setValue(m_x + dx);
    if (m_vertical->isVisible())
        m_vertical->setValue(m_y + dy);
}

bool CLuScrollWnd::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WIN_MSG_CHILD_RESIZED) {
            AdjustScrollWindow();
            return true;
        }
        if (message->Message() == LU_WIN_MSG_SCROLL_BY) {
            int dx = 0;
            int dy = 0;
            LuScrollRequirements::UnpackScrollDelta(message->LParam(), dx, dy);
            ScrollBy(dx, dy);
            return true;
        }
    }
    return QWidget::event(event);
}

bool CLuScrollWnd::eventFilter(QObject *watched, QEvent *event)
{
    // A child that changes its size without telling is measured all the same.
    if (watched == m_child && event->type() == QEvent::Resize)
        AdjustScrollWindow();
    return QWidget::eventFilter(watched, event);
}

void CLuScrollWnd::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    AdjustScrollWindow();
}

void CLuScrollWnd::wheelEvent(QWheelEvent *event)
{
    // A wheel notch is 120 units, and QPoint division rounds to whole steps. A delta of -120 in y
    // gives -1 and scrolls 40 pixels down; a delta of 30 gives 0 and is left to QWidget, which
    // lets the parent have it.
    const QPoint steps = event->angleDelta() / 120;
    if (steps.isNull()) {
        QWidget::wheelEvent(event);
        return;
    }
    ScrollBy(-steps.x() * kWheelStep, -steps.y() * kWheelStep);
    event->accept();
}
