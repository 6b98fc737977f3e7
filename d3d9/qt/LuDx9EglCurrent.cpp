/*
 * Forwards to EGL, returning the context as an untyped pointer.
 */
#include "LuDx9EglCurrent.h"

#include <epoxy/egl.h>

void *LuDx9CurrentEglContext()
{
    return eglGetCurrentContext();
}
