/*
 * Gives tests an OpenGL 4.5 compatibility context without a window, an offscreen target to draw
 * into and read back, and helpers that draw triangles and make a one-colour texture. The context
 * has to be current before the rest is used and must outlive the targets, whose destructor makes
 * GL calls. A target binds itself when constructed, and the draw helper renders into whatever
 * framebuffer is bound. That helper asks the program for attribute locations only, so the
 * program's Use has to come first.
 */
#include "LuDx9TestContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

LuDx9TestContext::LuDx9TestContext()
{
    EGLDisplay dpy =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        m_error = "no surfaceless EGL display";
        return;
    }
    // Stored before the later steps so that the destructor can clean up after a constructor that
    // stopped halfway.
    m_display = dpy;
    // EGL creates OpenGL ES contexts unless desktop OpenGL is bound first.
    eglBindAPI(EGL_OPENGL_API);
    // A surface type of 0 asks for no surface support; left out, it would default to window
    // support.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, so count is tested as well.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        const EGLint any[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        if (!eglChooseConfig(dpy, any, &config, 1, &count) || count < 1) {
            m_error = "no EGL config for OpenGL";
            return;
        }
    }
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 4,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        m_error = "no OpenGL 4.5 compatibility context";
        return;
    }
    m_context = ctx;
    // With no surface there is no default framebuffer to draw into; LuDx9TestTarget supplies one.
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        m_error = "cannot make the context current";
        return;
    }
    // The device's conventions: images keep their top row in GL row 0, clip space has an
    // upper-left origin and a 0..1 depth range, clockwise faces are front faces.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CW);
    m_valid = true;
}

LuDx9TestContext::~LuDx9TestContext()
{
    if (m_display) {
        // A context that is still current would only be marked for deletion, so it is released
        // first.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context)
            eglDestroyContext(m_display, m_context);
        // The display stays initialised for the process: terminating it unloads the driver
        // while its own caches still hold memory.
    }
}

LuDx9TestTarget::LuDx9TestTarget(int width, int height, bool floatFormat, int colorBuffers)
    : m_width(width)
    , m_height(height)
    , m_float(floatFormat)
{
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    std::vector<GLenum> bufs;
    // A unit no test samples from, so textures the test bound stay bound.
    glActiveTexture(GL_TEXTURE31);
    for (int i = 0; i < colorBuffers; ++i) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, floatFormat ? GL_RGBA32F : GL_RGBA8, width, height, 0,
                     GL_RGBA, floatFormat ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i),
                               GL_TEXTURE_2D, t, 0);
        m_textures.push_back(t);
        bufs.push_back(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    // Routes fragment output i to attachment i; by default a framebuffer object takes colour in
    // attachment 0 alone.
    glDrawBuffers(colorBuffers, bufs.data());
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

LuDx9TestTarget::~LuDx9TestTarget()
{
    // Leaves no target bound, even if another one was, so a draw after this needs a target bound
    // anew.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_fbo);
    for (unsigned t : m_textures)
        glDeleteTextures(1, &t);
}

// Row 0 is the top row under the context's clip control. An 8-bit target reads back as 0..1, so
// 255 gives 1.0, while a float target returns its values unclamped.
std::vector<float> LuDx9TestTarget::Pixel(int x, int y, int buffer) const
{
    std::vector<float> out(4, 0.0f);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(buffer));
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, out.data());
    return out;
}

#include "LuDx9ShaderProgram.h"

void LuDx9TestDraw(LuDx9ShaderProgram &program, const std::vector<LuDx9TestElement> &layout,
                   const std::vector<float> &vertices)
{
    // Counted in floats: elements of 4 and 2 components give a stride of 6 (24 bytes), the second
    // starts at byte 16, and 18 floats make 3 vertices. The layout needs at least one component,
    // as the vertex count is divided by the stride.
    int stride = 0;
    for (const auto &e : layout)
        stride += e.components;
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    int offset = 0;
    for (const auto &e : layout) {
        const int loc = program.AttributeLocation(e.usage, e.usageIndex);
        // An input the vertex stage does not read is skipped, but offset still moves past it so
        // that later elements keep their place.
        if (loc >= 0) {
            glEnableVertexAttribArray(static_cast<GLuint>(loc));
            glVertexAttribPointer(
                static_cast<GLuint>(loc), e.components, GL_FLOAT, GL_FALSE,
                stride * static_cast<GLsizei>(sizeof(float)),
                reinterpret_cast<const void *>(static_cast<uintptr_t>(offset * sizeof(float))));
        }
        offset += e.components;
    }
    glDrawArrays(GL_TRIANGLES, 0,
                 static_cast<GLsizei>(vertices.size() / static_cast<size_t>(stride)));
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

unsigned LuDx9TestTexture(unsigned unit, unsigned char r, unsigned char g, unsigned char b,
                          unsigned char a)
{
    const unsigned char texels[16] = {r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a};
    GLuint t = 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The default minifying filter wants mipmaps; with level 0 alone the texture would be
    // incomplete. It stays bound to its unit, and the caller deletes the returned name.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    return t;
}
