#include "LuDx9WidgetTarget.h"

#include "LuDx9ContextSwitches.h"
#include "LuDx9EglCurrent.h"

#include <QOpenGLContext>
#include <QtGui/qopenglcontext_platform.h>
#include <cmath>

LuDx9WidgetTarget::LuDx9WidgetTarget(QWidget *parent)
    : QOpenGLWidget(parent)
{}

LuDx9WidgetTarget::~LuDx9WidgetTarget()
{
    // The context's signal comes after this object is gone.
    QObject::disconnect(m_contextGone);
}

void LuDx9WidgetTarget::NoteContext()
{
    QOpenGLContext *current = context();
    if (current == m_seenContext) {
        return;
    }
    QObject::disconnect(m_contextGone);
    m_seenContext = current;
    ++m_generation;
    if (current) {
        m_contextGone = QObject::connect(current, &QOpenGLContext::aboutToBeDestroyed, this,
                                         [this]() { m_seenContext = nullptr; });
    }
}

bool LuDx9WidgetTarget::MakeCurrent()
{
    if (!isValid()) {
        return false;
    }
    NoteContext();
    if (auto *egl = context()->nativeInterface<QNativeInterface::QEGLContext>()) {
        if (egl->nativeContext() == LuDx9CurrentEglContext()) {
            return true;
        }
    }
    LuDx9NoteContextSwitch();
    makeCurrent();
    return true;
}

unsigned int LuDx9WidgetTarget::DefaultFramebuffer()
{
    // Asked at every Present: the framebuffer changes when the widget is resized.
    return defaultFramebufferObject();
}

void LuDx9WidgetTarget::GetSize(int &width, int &height)
{
    const qreal ratio = devicePixelRatioF();
    width = int(std::lround(this->width() * ratio));
    height = int(std::lround(this->height() * ratio));
}

bool LuDx9WidgetTarget::SwapBuffers(int /*interval*/)
{
    return true;
}

uint64_t LuDx9WidgetTarget::ContextGeneration()
{
    NoteContext();
    return m_generation;
}
