/*
 * Saves the thread's EGL display, context and both surfaces before switching to a target, and puts
 * them back on destruction. Scopes therefore nest like a stack and must end in reverse order, on
 * the thread that made them.
 */
#include "LuGfxContextScope.h"

#include "ILuDx9Target.h"
#include "LuGfxUtilD3D.h"

#include <epoxy/egl.h>

LuGfxContextScope::LuGfxContextScope(ILuDx9Target *target)
{
    m_display = eglGetCurrentDisplay();
    m_context = eglGetCurrentContext();
    m_draw = eglGetCurrentSurface(EGL_DRAW);
    m_read = eglGetCurrentSurface(EGL_READ);
    if (target) {
        m_current = target->MakeCurrent();
    }
}

LuGfxContextScope::~LuGfxContextScope()
{
    EGLDisplay previous = static_cast<EGLDisplay>(m_display);
    EGLContext context = static_cast<EGLContext>(m_context);
    // The caller's context is still or again current, as after a null target or in a nested scope
    // for the same context, so no switch is needed.
    if (eglGetCurrentContext() == context && eglGetCurrentDisplay() == previous) {
        return;
    }
    if (previous != EGL_NO_DISPLAY && context != EGL_NO_CONTEXT) {
        eglMakeCurrent(previous, static_cast<EGLSurface>(m_draw), static_cast<EGLSurface>(m_read),
                       context);
        return;
    }
    // Nothing was current before: leave nothing current, so no later caller draws into the
    // shared device's context by mistake.
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
}

LuGfxSharedDeviceScope::LuGfxSharedDeviceScope()
    : m_scope(LuGfxGetSharedDeviceTarget())
{}
