// A device target that is a plain widget. Its OpenGL context is its own (on an offscreen
// surface, sharing objects with Qt's global share context) and draws into a framebuffer object
// of the widget's size. A frame is drawn in the widget's paint event: the view derived from
// this class draws it in paintGL and presents it; SwapBuffers reads the presented pixels into
// an image, which the paint then shows. Only the widget's own pixels reach the screen: the rest
// of the window is neither drawn nor composed again (a QOpenGLWidget would make Qt compose the
// whole top-level window through OpenGL for every frame, which software OpenGL pays for per
// pixel of the window).
//
// Frames are paced: RequestFrame asks for a paint no sooner than the display shows frames
// (LuDx9FramePacer; 60 Hz where the platform reports no rate), whereas a paint Qt asks for
// (update, repaint, grab, a resize) draws a frame at once. A paint during which nothing was
// presented (no device yet, a device waiting for its reset) shows the last frame again.
//
// The interface follows QOpenGLWidget's where the views use it (initializeGL, paintGL,
// resizeGL, makeCurrent, isValid, defaultFramebufferObject, setFormat), so that moving a view
// from one to the other is a matter of its base class.
#pragma once

#include "ILuDx9Target.h"
#include "LuDx9FramePacer.h"

#include <QImage>
#include <QMetaObject>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWidget>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QPainter;

class LuDx9WidgetTarget : public QWidget, public ILuDx9Target
{
public:
    explicit LuDx9WidgetTarget(QWidget *parent = nullptr);
    // Deletes the framebuffer in the context, then the context.
    ~LuDx9WidgetTarget() override;

    // --- ILuDx9Target ---
    // Makes the context current unless EGL reports it current already (Qt's own notion of the
    // current context is not trusted: an EGL target of the same process may have switched
    // contexts behind Qt's back); false before the context exists.
    bool MakeCurrent() override;
    unsigned int DefaultFramebuffer() override;
    void GetSize(int &width, int &height) override;
    // Reads the presented frame into the image the paint shows. The interval sets the pace of
    // the following frames (periods of the display's refresh).
    bool SwapBuffers(int interval) override;
    uint64_t ContextGeneration() override;
    // The frame is shown as an opaque image: what an X channel holds must come out opaque.
    bool NeedsOpaqueAlpha() override { return true; }

    // --- as QOpenGLWidget ---
    // The context's format; set before the widget is first shown.
    void setFormat(const QSurfaceFormat &format);
    QSurfaceFormat format() const;
    // Whether the context and its framebuffer exist.
    bool isValid() const;
    QOpenGLContext *context() const;
    void makeCurrent();
    void doneCurrent();
    unsigned int defaultFramebufferObject() const;

    // --- frames ---
    // A new frame as soon as the display's pace allows (a paint then; requests before it are
    // one frame).
    void RequestFrame();
    // A new frame now, outside the pace (a paint at once).
    void RenderFrameNow();
    // The last frame presented (null before the first).
    const QImage &LastFrame() const { return m_frame; }
    // Frames presented so far.
    long long PresentedFrames() const { return m_presented; }

protected:
    // Called once the context exists, with it current; then resizeGL.
    virtual void initializeGL() {}
    // Draws and presents the frame, with the context current and the framebuffer bound.
    virtual void paintGL() {}
    // The widget's new size (in device-independent pixels), with the context current.
    virtual void resizeGL(int, int) {}
    // Draws over the frame as it is shown (text where no frame can be drawn); nothing by
    // default.
    virtual void PaintOverFrame(QPainter &) {}

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Makes the context, the surface and the framebuffer, then runs initializeGL and resizeGL.
    bool Initialize();
    // Gives the framebuffer the widget's size in device pixels.
    void SizeFramebuffer();
    void DeleteFramebuffer();
    // Counts a context not seen before (or seen, destroyed and made again at the same address).
    void NoteContext();
    void OnFrameTimer();

    QSurfaceFormat m_format;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    bool m_initialized = false;
    bool m_failed = false;
    unsigned int m_framebuffer = 0;
    unsigned int m_colorBuffer = 0;
    unsigned int m_depthBuffer = 0;
    int m_framebufferWidth = 0;
    int m_framebufferHeight = 0;

    QImage m_frame;
    long long m_presented = 0;
    LuDx9FramePacer m_pacer;
    QTimer m_frameTimer;
    bool m_frameWanted = false;

    QOpenGLContext *m_seenContext = nullptr;
    QMetaObject::Connection m_contextGone;
    uint64_t m_generation = 0;
};
