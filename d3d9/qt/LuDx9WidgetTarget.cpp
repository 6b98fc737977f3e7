/*
 * Draws a widget's frames through a private OpenGL context into a framebuffer object and shows
 * them with QPainter. A request waits in OnFrameTimer until the pacer lets it through as an
 * update; paintEvent then runs paintGL, where the derived view presents through SwapBuffers, and
 * that copies the pixels into m_frame for the same paint to draw. Set-up happens once, on the
 * first show or paint, and everything touching OpenGL depends on isValid, which turns false again
 * if the framebuffer cannot be rebuilt. Sizing or deleting the framebuffer needs the context to be
 * current first.
 */
#include "LuDx9WidgetTarget.h"

#include "LuDx9ContextSwitches.h"
#include "LuDx9EglCurrent.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QtGui/qopenglcontext_platform.h>
#include <cmath>

namespace {

// Desktop OpenGL names that Qt's ES-shaped function table does not define.
const GLenum kBgra = 0x80E1;
const GLenum kUnsignedInt8888Rev = 0x8367;
const GLenum kPackInvertMesa = 0x8758;
const GLenum kDepth24Stencil8 = 0x88F0;
const GLenum kDepthStencilAttachment = 0x821A;
const GLenum kPixelPackBufferBinding = 0x88ED;

} // namespace

LuDx9WidgetTarget::LuDx9WidgetTarget(QWidget *parent)
    : QWidget(parent)
    , m_format(QSurfaceFormat::defaultFormat())
{
    // Every paint covers the whole widget with the frame: Qt has nothing to draw beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_frameTimer.setSingleShot(true);
    // Qt's default coarse timer may be off by some percent of the delay, which matters with waits
    // of a few milliseconds.
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_frameTimer, &QTimer::timeout, this, [this] { OnFrameTimer(); });
}

LuDx9WidgetTarget::~LuDx9WidgetTarget()
{
    // The context's signal comes after this object is gone.
    QObject::disconnect(m_contextGone);
    if (isValid()) {
        makeCurrent();
        DeleteFramebuffer();
        doneCurrent();
    }
}

// --- as QOpenGLWidget ---

void LuDx9WidgetTarget::setFormat(const QSurfaceFormat &format)
{
    m_format = format;
}

QSurfaceFormat LuDx9WidgetTarget::format() const
{
    // Once the context exists this is the format it really got, which can differ from the one
    // requested.
    return m_context ? m_context->format() : m_format;
}

bool LuDx9WidgetTarget::isValid() const
{
    return m_initialized && m_context && m_context->isValid() && m_framebuffer != 0;
}

QOpenGLContext *LuDx9WidgetTarget::context() const
{
    return m_context.get();
}

void LuDx9WidgetTarget::makeCurrent()
{
    if (!m_context)
        return;
    LuDx9NoteContextSwitch();
    m_context->makeCurrent(m_surface.get());
    // The offscreen surface is not what gets shown, so the widget's own framebuffer is bound in
    // place of framebuffer 0, for drawing and reading alike.
    if (m_framebuffer)
        m_context->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

void LuDx9WidgetTarget::doneCurrent()
{
    // A different context that Qt holds current is left alone.
    if (m_context && QOpenGLContext::currentContext() == m_context.get()) {
        LuDx9NoteContextSwitch();
        m_context->doneCurrent();
    }
}

unsigned int LuDx9WidgetTarget::defaultFramebufferObject() const
{
    return m_framebuffer;
}

bool LuDx9WidgetTarget::Initialize()
{
    // One attempt only: both showEvent and paintEvent come here, and without m_failed each paint
    // would try again to make a context that cannot be made.
    if (m_initialized || m_failed)
        return m_initialized;
    m_surface = std::make_unique<QOffscreenSurface>(screen());
    m_surface->setFormat(m_format);
    m_surface->create();
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(m_format);
    m_context->setShareContext(QOpenGLContext::globalShareContext());
    if (!m_surface->isValid() || !m_context->create()) {
        m_context.reset();
        m_surface.reset();
        m_failed = true;
        return false;
    }
    LuDx9NoteContextSwitch();
    if (!m_context->makeCurrent(m_surface.get())) {
        m_context.reset();
        m_surface.reset();
        m_failed = true;
        return false;
    }
    SizeFramebuffer();
    if (!m_framebuffer) {
        m_context.reset();
        m_surface.reset();
        m_failed = true;
        return false;
    }
    // Set before initializeGL, because MakeCurrent refuses while isValid is false and a device
    // created there may need it.
    m_initialized = true;
    NoteContext();
    initializeGL();
    // initializeGL may have left another context current, so this one is made current again before
    // resizeGL.
    if (isValid()) {
        makeCurrent();
        resizeGL(width(), height());
    }
    return isValid();
}

void LuDx9WidgetTarget::SizeFramebuffer()
{
    int width = 0, height = 0;
    GetSize(width, height);
    // A widget without area still gets a 1 x 1 framebuffer, since an attachment of zero size is
    // incomplete.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (m_framebuffer && width == m_framebufferWidth && height == m_framebufferHeight)
        return;
    QOpenGLExtraFunctions *gl = m_context->extraFunctions();
    // The names are made once; a later change of size only gives the same renderbuffers new
    // storage, whose contents are undefined until the next frame is drawn.
    if (!m_framebuffer) {
        gl->glGenFramebuffers(1, &m_framebuffer);
        gl->glGenRenderbuffers(1, &m_colorBuffer);
        if (m_format.depthBufferSize() > 0 || m_format.stencilBufferSize() > 0)
            gl->glGenRenderbuffers(1, &m_depthBuffer);
    }
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    if (m_depthBuffer) {
        gl->glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, kDepth24Stencil8, width, height);
    }
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_colorBuffer);
    if (m_depthBuffer)
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, kDepthStencilAttachment, GL_RENDERBUFFER,
                                      m_depthBuffer);
    // On failure m_framebuffer returns to 0, so isValid becomes false; callers test it again after
    // sizing.
    if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        DeleteFramebuffer();
        return;
    }
    m_framebufferWidth = width;
    m_framebufferHeight = height;
}

void LuDx9WidgetTarget::DeleteFramebuffer()
{
    QOpenGLExtraFunctions *gl = m_context->extraFunctions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->glDeleteFramebuffers(1, &m_framebuffer);
    gl->glDeleteRenderbuffers(1, &m_colorBuffer);
    if (m_depthBuffer)
        gl->glDeleteRenderbuffers(1, &m_depthBuffer);
    // The zeros are what isValid and SizeFramebuffer go by: no framebuffer, no size.
    m_framebuffer = m_colorBuffer = m_depthBuffer = 0;
    m_framebufferWidth = m_framebufferHeight = 0;
}

// --- ILuDx9Target ---

void LuDx9WidgetTarget::NoteContext()
{
    QOpenGLContext *current = m_context.get();
    if (current == m_seenContext)
        return;
    QObject::disconnect(m_contextGone);
    m_seenContext = current;
    ++m_generation;
    if (current) {
        // Forgetting the pointer when the context dies lets a new context at the same address
        // still count as a new generation.
        m_contextGone = QObject::connect(current, &QOpenGLContext::aboutToBeDestroyed, this,
                                         [this]() { m_seenContext = nullptr; });
    }
}

bool LuDx9WidgetTarget::MakeCurrent()
{
    if (!isValid())
        return false;
    NoteContext();
    // Native handles are compared. If the context is already current its framebuffer binding stays
    // as the device left it; without an EGL interface the context is simply made current.
    if (auto *egl = m_context->nativeInterface<QNativeInterface::QEGLContext>()) {
        if (egl->nativeContext() == LuDx9CurrentEglContext())
            return true;
    }
    makeCurrent();
    return true;
}

unsigned int LuDx9WidgetTarget::DefaultFramebuffer()
{
    return m_framebuffer;
}

void LuDx9WidgetTarget::GetSize(int &width, int &height)
{
    const qreal ratio = devicePixelRatioF();
    // Halves round away from zero: 101 units at a ratio of 1.5 are 151.5, giving 152 pixels. The
    // result can be 0, which SizeFramebuffer raises to 1.
    width = int(std::lround(this->width() * ratio));
    height = int(std::lround(this->height() * ratio));
}

bool LuDx9WidgetTarget::SwapBuffers(int interval)
{
    if (!MakeCurrent())
        return false;
    QOpenGLExtraFunctions *gl = m_context->extraFunctions();
    // The framebuffer's own size, not the widget's current one, bounds what can be read.
    const int width = m_framebufferWidth, height = m_framebufferHeight;
    if (m_frame.width() != width || m_frame.height() != height)
        m_frame = QImage(width, height, QImage::Format_RGB32);
    // What the read changes is put back: the device keeps its own record of the bindings.
    GLint readFramebuffer = 0, packBuffer = 0, alignment = 4, rowLength = 0, skipRows = 0,
          skipPixels = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    gl->glGetIntegerv(kPixelPackBufferBinding, &packBuffer);
    gl->glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    gl->glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    gl->glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
    gl->glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
    // With a pack buffer bound, glReadPixels would take the image's address as an offset into that
    // buffer.
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl->glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    gl->glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // The framebuffer's rows run bottom-up; Mesa turns them over while it reads.
    const bool invert = m_context->hasExtension(QByteArrayLiteral("GL_MESA_pack_invert"));
    if (invert)
        gl->glPixelStorei(kPackInvertMesa, GL_TRUE);
    // This format and type give 32-bit words with red, green and blue where Format_RGB32 has them,
    // on either byte order. bits() detaches the image first, so copies taken from LastFrame keep
    // their pixels.
    gl->glReadPixels(0, 0, width, height, kBgra, kUnsignedInt8888Rev, m_frame.bits());
    if (invert)
        gl->glPixelStorei(kPackInvertMesa, GL_FALSE);
    else
        m_frame.mirror();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    gl->glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
    gl->glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(packBuffer));
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    // Lets drawImage show the frame in device-independent units: 640 pixels at a ratio of 2 cover
    // 320 units.
    m_frame.setDevicePixelRatio(devicePixelRatioF());
    ++m_presented;
    m_pacer.SetInterval(interval);
    // Counted at presentation, not at the request, so frames from paints Qt asked for move the
    // pace too.
    m_pacer.FrameDrawn(LuDx9FramePacer::NowMs());
    return true;
}

uint64_t LuDx9WidgetTarget::ContextGeneration()
{
    NoteContext();
    return m_generation;
}

// --- frames ---

void LuDx9WidgetTarget::RequestFrame()
{
    m_frameWanted = true;
    // The running timer will serve this request as well.
    if (m_frameTimer.isActive())
        return;
    OnFrameTimer();
}

void LuDx9WidgetTarget::OnFrameTimer()
{
    if (!m_frameWanted)
        return;
    // Read anew each time, since the widget may have moved to a screen with another rate.
    m_pacer.SetRefreshRate(screen() ? screen()->refreshRate() : 0.0);
    const int delay = m_pacer.DelayMs(LuDx9FramePacer::NowMs());
    // A timer that wakes too early is set again for the remainder. At 60 Hz, with a frame drawn at
    // 0 ms, a request at 10 ms waits 7 ms.
    if (delay > 0)
        m_frameTimer.start(delay);
    else
        update();
}

void LuDx9WidgetTarget::RenderFrameNow()
{
    // Qt paints before repaint returns, but does nothing for a hidden widget.
    repaint();
}

void LuDx9WidgetTarget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Initialize();
}

void LuDx9WidgetTarget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Before the first show there is nothing to size; Initialize takes the size then.
    if (!isValid())
        return;
    makeCurrent();
    SizeFramebuffer();
    if (isValid())
        resizeGL(width(), height());
}

void LuDx9WidgetTarget::paintEvent(QPaintEvent *)
{
    // Whatever asked for this paint, it draws the frame that was wanted.
    m_frameWanted = false;
    // Request and timer are cleared before paintGL runs, so a RequestFrame made inside it stands
    // for the next frame instead of being lost.
    m_frameTimer.stop();
    // A paint can come without a show, as when a widget never shown is grabbed.
    if (!m_initialized)
        Initialize();
    if (isValid()) {
        int width = 0, height = 0;
        GetSize(width, height);
        makeCurrent();
        // The pixel size can change without a resize event: 320 x 240 units become 640 x 480
        // pixels when the ratio goes from 1 to 2. The minimum of 1 matches SizeFramebuffer;
        // without it an empty widget would seem resized at every paint.
        if (std::max(width, 1) != m_framebufferWidth ||
            std::max(height, 1) != m_framebufferHeight) {
            SizeFramebuffer();
            if (isValid())
                resizeGL(this->width(), this->height());
        }
        if (isValid())
            paintGL();
    }
    QPainter painter(this);
    // Nothing has been presented yet.
    if (m_frame.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        // Copies the pixels instead of blending them; the usual mode returns for the fills and
        // PaintOverFrame.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), m_frame);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // A frame of an older, smaller size leaves the rest black.
        const QSize shown = m_frame.deviceIndependentSize().toSize();
        // A 320 x 240 frame in a 400 x 300 widget leaves a strip of 80 x 300 on the right, corner
        // included, and one of 320 x 60 below the frame.
        if (shown.width() < this->width())
            painter.fillRect(QRect(shown.width(), 0, this->width() - shown.width(), this->height()),
                             Qt::black);
        if (shown.height() < this->height())
            painter.fillRect(
                QRect(0, shown.height(), shown.width(), this->height() - shown.height()),
                Qt::black);
    }
    // Runs even when no frame exists, so a view can write its message over the black.
    PaintOverFrame(painter);
}
