/*
 * Joins a Qt widget to a viewer window object. Qt events arrive at the handlers, are turned into
 * device pixels, button numbers and key flags, and go on to m_window; the view interface answers
 * with sizes, frames, captions and a menu choice. The handlers share m_window and test it before
 * use, because the destructor clears it before ending the window. Drawing needs the window's
 * device; without one, a device error is painted as text. Resizes also feed a single-shot timer
 * whose expiry tells the window that a border drag is over.
 */
#include "CLuPreviewDx9View.h"

#include "ILuApplication.h"
#include "LuMFCMessages.h"
#include "LuPreviewDx9Menu.h"
#include "LuPreviewDx9Window.h"
#include "LuWindowMessage.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {

// Key flags of the mouse messages.
const unsigned kLeftButtonFlag = 0x1;
const unsigned kRightButtonFlag = 0x2;
const unsigned kShiftFlag = 0x4;
const unsigned kControlFlag = 0x8;
const unsigned kMiddleButtonFlag = 0x10;

// Ctrl held during a left drag gives 0x8 | 0x1 = 0x9. Qt leaves the button that caused a release
// out of buttons(), so a release carries only the flags of buttons still down.
unsigned KeyFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    unsigned flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= kControlFlag;
    if (modifiers & Qt::ShiftModifier)
        flags |= kShiftFlag;
    if (buttons & Qt::LeftButton)
        flags |= kLeftButtonFlag;
    if (buttons & Qt::RightButton)
        flags |= kRightButtonFlag;
    if (buttons & Qt::MiddleButton)
        flags |= kMiddleButtonFlag;
    return flags;
}

// Other buttons give -1, on which the press and release handlers skip the window but still accept
// the event.
int ButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default:
        return -1;
    }
}

// The virtual key of a key press: letters as their capitals, the space bar as a blank.
int VirtualKey(const QKeyEvent *event)
{
    int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key == Qt::Key_Space)
        return ' ';
    // 0 stands for a key the window does not take; the key handlers pass such events to the base
    // class.
    return 0;
}

} // namespace

CLuPreviewDx9View::CLuPreviewDx9View(QWidget *frame, LuPreviewDx9Window *window)
    : LuDx9WidgetTarget(frame)
    , m_window(window)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt would send moves only while a button is down.
    setMouseTracking(true);
    m_endOfMove = new QTimer(this);
    m_endOfMove->setSingleShot(true);
    m_endOfMove->setInterval(kEndOfMoveDelayMs);
    QObject::connect(m_endOfMove, &QTimer::timeout, this, [this] {
        if (m_window)
            m_window->OnExitSizeMove();
    });
}

CLuPreviewDx9View::~CLuPreviewDx9View()
{
    // The device's GL objects are deleted in this widget's context, which still exists here.
    if (isValid())
        makeCurrent();
    // m_window is cleared before OnDestroy, so an event or timer that reaches the view during the
    // teardown finds null instead of a half-ended window.
    if (LuPreviewDx9Window *window = m_window) {
        m_window = nullptr;
        window->OnDestroy();
        delete window;
    }
    if (isValid())
        doneCurrent();
}

bool CLuPreviewDx9View::IsTargetReady()
{
    return isValid();
}

void CLuPreviewDx9View::GetClientSize(int &width, int &height)
{
    GetSize(width, height);
}

void CLuPreviewDx9View::Invalidate()
{
    RequestFrame();
}

void CLuPreviewDx9View::RenderNow()
{
    RenderFrameNow();
}

QWidget *CLuPreviewDx9View::GetPlacementWindow()
{
    // Takes the nearest MDI subwindow among the ancestors; null when the frame stands outside an
    // MDI area, which IsFrameMaximized reports as not maximized.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

bool CLuPreviewDx9View::IsFrameMaximized()
{
    QWidget *sub = GetPlacementWindow();
    return sub && sub->isMaximized();
}

void CLuPreviewDx9View::SetFrameCaption(const std::u16string &caption)
{
    QWidget *frame = parentWidget();
    if (!frame)
        return;
    frame->setWindowTitle(QString::fromStdU16String(caption));
    if (QWidget *sub = GetPlacementWindow())
        sub->setWindowTitle(QString::fromStdU16String(caption));
    if (ILuApplication *app = getLuApp())
        app->UpdateWindowEntry(frame);
}

void CLuPreviewDx9View::SetMouseCapture(bool)
{
    // Qt keeps sending a pressed button's moves to this widget until the release.
}

int CLuPreviewDx9View::ShowContextMenu(const LuPreviewMenu &menu)
{
    QMenu popup(this);
    popup.setObjectName(QStringLiteral("DirectX Preview Menu"));
    for (const LuPreviewMenuItem &item : menu.Items()) {
        // Command 0 marks a separator, so 0 is also free to mean that the menu was dismissed
        // without a choice.
        if (item.command == 0) {
            popup.addSeparator();
            continue;
        }
        QAction *action = popup.addAction(QString::fromStdU16String(item.text));
        action->setData(item.command);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
    QAction *chosen = popup.exec(QCursor::pos());
    return chosen ? chosen->data().toInt() : 0;
}

void CLuPreviewDx9View::SetViewFocus()
{
    setFocus(Qt::MouseFocusReason);
}

void CLuPreviewDx9View::initializeGL()
{
    if (m_window)
        m_window->OnViewReady();
}

void CLuPreviewDx9View::paintGL()
{
    if (m_window && m_window->GetDevice())
        m_window->Render();
}

void CLuPreviewDx9View::PaintOverFrame(QPainter &painter)
{
    // Paints only when making a device has failed; before the first attempt there is no error and
    // the area is left alone.
    if (!m_window || m_window->GetDevice() || !m_window->HasDeviceError())
        return;
    painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::red);
    // drawText places the baseline, so the ascent is added to keep the text's top 2 pixels below
    // the edge.
    painter.drawText(QPoint(2, painter.fontMetrics().ascent() + 2),
                     QStringLiteral("ERROR: Invalid / Unsupported Rendering Device"));
}

void CLuPreviewDx9View::resizeGL(int, int)
{
    if (!m_window)
        return;
    int width = 0, height = 0;
    GetSize(width, height);
    m_window->OnSize(width, height);
    // start() restarts a running timer: resizes at 0, 100 and 200 ms lead to a single
    // OnExitSizeMove at about 450 ms.
    if (m_window->GetResizeState().IsResizePending())
        m_endOfMove->start();
}

void CLuPreviewDx9View::mousePressEvent(QMouseEvent *event)
{
    int button = ButtonNumber(event->button());
    if (m_window && button >= 0) {
        // Qt gives logical positions, the window takes device pixels: 10.5 at a ratio of 1.5 is
        // 15.75, rounded to 16.
        QPointF p = event->position() * devicePixelRatioF();
        m_window->OnButtonDown(int(std::lround(p.x())), int(std::lround(p.y())), button,
                               KeyFlags(event->modifiers(), event->buttons()));
    }
    event->accept();
}

void CLuPreviewDx9View::mouseReleaseEvent(QMouseEvent *event)
{
    int button = ButtonNumber(event->button());
    if (m_window && button >= 0) {
        QPointF p = event->position() * devicePixelRatioF();
        m_window->OnButtonUp(int(std::lround(p.x())), int(std::lround(p.y())), button,
                             KeyFlags(event->modifiers(), event->buttons()));
    }
    event->accept();
}

void CLuPreviewDx9View::mouseMoveEvent(QMouseEvent *event)
{
    if (m_window) {
        QPointF p = event->position() * devicePixelRatioF();
        m_window->OnMouseMove(int(std::lround(p.x())), int(std::lround(p.y())),
                              KeyFlags(event->modifiers(), event->buttons()));
    }
    event->accept();
}

void CLuPreviewDx9View::wheelEvent(QWheelEvent *event)
{
    if (m_window) {
        QPointF p = event->position() * devicePixelRatioF();
        m_window->OnMouseWheel(int(std::lround(p.x())), int(std::lround(p.y())),
                               event->angleDelta().y(),
                               KeyFlags(event->modifiers(), event->buttons()));
    }
    event->accept();
}

void CLuPreviewDx9View::keyPressEvent(QKeyEvent *event)
{
    int key = VirtualKey(event);
    // Keys with modifiers are the main frame's shortcuts.
    if (!m_window || key == 0 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        LuDx9WidgetTarget::keyPressEvent(event);
        return;
    }
    m_window->OnKeyDown(key);
    event->accept();
}

void CLuPreviewDx9View::keyReleaseEvent(QKeyEvent *event)
{
    int key = VirtualKey(event);
    // Modifiers are not tested here, unlike in the press: a key pressed alone and released after
    // Ctrl went down must still reach OnKeyUp, or the window would take it as held.
    if (!m_window || key == 0) {
        LuDx9WidgetTarget::keyReleaseEvent(event);
        return;
    }
    m_window->OnKeyUp(key);
    event->accept();
}

bool CLuPreviewDx9View::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WIN_MSG_COLOR_CHANGED && m_window) {
            // WParam carries the picker widget's pointer. Result 1 tells the sender that the
            // colour was taken; other messages end here too, with their result untouched.
            m_window->OnColorChanged(reinterpret_cast<QWidget *>(message->WParam()));
            message->SetResult(1);
        }
        return true;
    }
    return LuDx9WidgetTarget::event(event);
}
