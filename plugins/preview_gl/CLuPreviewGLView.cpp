/*
 * Turns the widget's Qt events into calls on its window object, which holds the viewer's logic.
 * Paints, sizes, mouse input and keys come in through the Qt overrides, and numbered program
 * messages come in through event(). m_window is tested before each use because it becomes null
 * once either side starts to go away, and from then on input is dropped. The error text takes two
 * steps: PaintErrorText only sets a flag during a paint, and PaintOverFrame reads that flag to
 * draw.
 */
#include "CLuPreviewGLView.h"

#include "LuPreviewGLManager.h"
#include "LuPreviewGLQtWindow.h"
#include "LuWindowMessage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <cmath>

namespace {

// Buttons other than these three give -1, and the press and release handlers then accept the event
// without reporting it.
int ButtonIndex(Qt::MouseButton button)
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

int KeyFlags(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ControlModifier) ? LU_MK_CONTROL : 0;
}

} // namespace

CLuPreviewGLView::CLuPreviewGLView(LuPreviewGLQtWindow *window, QWidget *parent)
    : LuDx9WidgetTarget(parent)
    , m_window(window)
{
    setObjectName(QStringLiteral("OpenGL Preview Window"));
    setWindowTitle(QStringLiteral("OpenGL Preview Window"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    // Qt creates the context from the format set here, so this has to happen before the widget is
    // first shown.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    setFormat(format);
    // Each resizeGL restarts the 150 ms wait, so sizes arriving at 0, 100 and 200 ms give one
    // OnExitSizeMove at about 350 ms.
    m_sizeEnd.setSingleShot(true);
    m_sizeEnd.setInterval(150);
    QObject::connect(&m_sizeEnd, &QTimer::timeout, this, [this]() {
        if (m_window)
            m_window->OnExitSizeMove();
    });
}

CLuPreviewGLView::~CLuPreviewGLView()
{
    if (LuPreviewGLQtWindow *window = m_window) {
        // Cleared before the call, so anything OnViewDestroyed sets off that comes back to this
        // view finds no window.
        m_window = nullptr;
        window->OnViewDestroyed();
    }
}

void CLuPreviewGLView::initializeGL()
{
    if (m_window)
        m_window->OnViewInitialized();
}

void CLuPreviewGLView::resizeGL(int, int)
{
    if (!m_window)
        return;
    int width = 0, height = 0;
    GetSize(width, height);
    m_window->OnSize(width, height);
    m_sizeEnd.start();
}

void CLuPreviewGLView::paintGL()
{
    // Reset before OnPaint, so an error from an earlier paint does not stay over a frame that drew
    // properly.
    m_errorText = false;
    if (m_window)
        m_window->OnPaint();
}

void CLuPreviewGLView::PaintErrorText()
{
    m_errorText = true;
}

void CLuPreviewGLView::PaintOverFrame(QPainter &painter)
{
    if (!m_errorText)
        return;
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QColor(255, 0, 0));
    painter.drawText(rect().adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("ERROR: Invalid / Unsupported Rendering Context"));
}

void CLuPreviewGLView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const int button = ButtonIndex(event->button());
    if (m_window && button >= 0) {
        // Qt positions are in logical units and the window gets device pixels: at a ratio of 1.5,
        // x = 101 gives 151.5, which rounds to 152.
        const qreal ratio = devicePixelRatioF();
        m_window->OnButtonDown(int(std::lround(event->position().x() * ratio)),
                               int(std::lround(event->position().y() * ratio)), button,
                               KeyFlags(event->modifiers()));
    }
    event->accept();
}

void CLuPreviewGLView::mouseReleaseEvent(QMouseEvent *event)
{
    const int button = ButtonIndex(event->button());
    if (m_window && button >= 0) {
        const qreal ratio = devicePixelRatioF();
        m_window->OnButtonUp(int(std::lround(event->position().x() * ratio)),
                             int(std::lround(event->position().y() * ratio)), button,
                             KeyFlags(event->modifiers()));
    }
    event->accept();
}

void CLuPreviewGLView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_window) {
        const qreal ratio = devicePixelRatioF();
        m_window->OnMouseMove(int(std::lround(event->position().x() * ratio)),
                              int(std::lround(event->position().y() * ratio)),
                              KeyFlags(event->modifiers()));
    }
    event->accept();
}

void CLuPreviewGLView::wheelEvent(QWheelEvent *event)
{
    // The delta goes on unscaled in Qt's eighths of a degree, so one notch of a common wheel is
    // 120 or -120.
    if (m_window)
        m_window->OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void CLuPreviewGLView::keyPressEvent(QKeyEvent *event)
{
    // The viewer's keys are letters and the space bar, whose Qt codes are their virtual-key
    // codes.
    const int key = event->key();
    if (m_window && ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        m_window->OnKeyDown(key);
        event->accept();
        return;
    }
    LuDx9WidgetTarget::keyPressEvent(event);
}

void CLuPreviewGLView::keyReleaseEvent(QKeyEvent *event)
{
    // Releases are not filtered as presses are: every key is reported whatever the modifiers, so a
    // key let go after Control went down still counts as released.
    if (m_window)
        m_window->OnKeyUp(event->key());
    LuDx9WidgetTarget::keyReleaseEvent(event);
}

bool CLuPreviewGLView::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        switch (message->Message()) {
        case LU_WM_COMMAND:
            // The command number is the low 16 bits of WParam. The result is set only when the
            // window handled the command.
            if (m_window &&
                m_window->OnCommand(static_cast<unsigned int>(message->WParam() & 0xFFFF), 0))
                message->SetResult(1);
            break;
        case LU_WIN_MSG_COLOR_CHANGED:
            // Here the message number itself serves as the command, and WParam goes along whole as
            // its argument.
            if (m_window)
                m_window->OnCommand(LU_WIN_MSG_COLOR_CHANGED, message->WParam());
            break;
        case LU_WM_ACTIVATE:
            if (message->WParam() != 0) {
                // The activated frame hands the keys to the view; a top-level window left
                // inactive would pass them to nothing.
                if (QWidget *top = window(); top && !top->isActiveWindow())
                    top->activateWindow();
                setFocus(Qt::ActiveWindowFocusReason);
            }
            break;
        case LU_WM_EXITSIZEMOVE:
            if (m_window)
                m_window->OnExitSizeMove();
            break;
        default:
            break;
        }
        // Message numbers not listed above are consumed too and do not reach the base class.
        return true;
    }
    return LuDx9WidgetTarget::event(event);
}
