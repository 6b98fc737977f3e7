// Where a device draws: an OpenGL 4.5 compatibility context with a framebuffer to present into.
// The viewer implements it over its GL widget, tests and the hidden device over EGL.
#pragma once

#include <cstdint>

class ILuDx9Target
{
public:
    virtual ~ILuDx9Target() = default;
    // Makes the target's context current on this thread; false when the context is gone (the
    // device then reports itself lost). Called before every device call that touches GL, so
    // it must really make the context current, not trust a cached "current" answer.
    virtual bool MakeCurrent() = 0;
    // The framebuffer object that Present copies the back buffer into.
    virtual unsigned int DefaultFramebuffer() = 0;
    // Size of that framebuffer in pixels.
    virtual void GetSize(int &width, int &height) = 0;
    // Shows the presented frame; interval is the number of vertical blanks to wait (0: none).
    virtual bool SwapBuffers(int interval) = 0;
    // Identity of the context: changes whenever the context was replaced by a new one (whose
    // objects are not the old ones). The device then reports itself not reset, and Reset
    // rebuilds its GL objects in the new context.
    virtual uint64_t ContextGeneration() = 0;
    // Whether Present must force the alpha of what it shows to opaque (for a back buffer
    // without alpha): a framebuffer composed or read back with its alpha needs it.
    virtual bool NeedsOpaqueAlpha() = 0;
};
