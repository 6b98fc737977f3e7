// Where a device draws: an OpenGL 4.5 compatibility context with a framebuffer to present into.
// The viewer implements it over its GL widget, tests and the hidden device over EGL.
#pragma once

class ILuDx9Target
{
public:
    virtual ~ILuDx9Target() = default;
    // Makes the target's context current on this thread; false when the context is gone (the
    // device then reports itself lost).
    virtual bool MakeCurrent() = 0;
    // The framebuffer object that Present copies the back buffer into.
    virtual unsigned int DefaultFramebuffer() = 0;
    // Size of that framebuffer in pixels.
    virtual void GetSize(int &width, int &height) = 0;
    // Shows the presented frame; interval is the number of vertical blanks to wait (0: none).
    virtual bool SwapBuffers(int interval) = 0;
};
