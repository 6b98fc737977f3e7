// A device target over a QOpenGLWidget. The view that owns the device derives from it: it
// creates the device in its first initializeGL and runs the frame (test the cooperative level,
// reset when needed, draw, Present) in paintGL; Qt composes the widget's framebuffer afterwards,
// so SwapBuffers has nothing to do and no alpha needs forcing.
//
// A new context (Qt makes one when the widget can no longer keep its own) shows as a new
// context generation: the device then reports itself not reset, and the view resets it.
#pragma once

#include "ILuDx9Target.h"

#include <QMetaObject>
#include <QOpenGLWidget>

class QOpenGLContext;

class LuDx9WidgetTarget : public QOpenGLWidget, public ILuDx9Target
{
public:
    explicit LuDx9WidgetTarget(QWidget *parent = nullptr);
    ~LuDx9WidgetTarget() override;

    // Checks the widget has a context, then makes it current unless EGL reports it current
    // already (Qt's own notion of the current context is not trusted: an EGL target of the
    // same process may have switched contexts behind Qt's back).
    bool MakeCurrent() override;
    unsigned int DefaultFramebuffer() override;
    void GetSize(int &width, int &height) override;
    bool SwapBuffers(int interval) override;
    uint64_t ContextGeneration() override;
    bool NeedsOpaqueAlpha() override { return false; }

private:
    // Counts a context not seen before (or seen, destroyed and made again at the same address).
    void NoteContext();

    QOpenGLContext *m_seenContext = nullptr;
    QMetaObject::Connection m_contextGone;
    uint64_t m_generation = 0;
};
