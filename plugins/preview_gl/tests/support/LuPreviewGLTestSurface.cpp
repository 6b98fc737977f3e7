/*
 * Gives the viewer an offscreen framebuffer to draw into and reads it back for the tests. Create
 * makes the EGL context and then lets Resize build the framebuffer, so it has to come first. A
 * nonzero m_framebuffer means the three GL objects exist, and they are made and deleted together
 * with the context current.
 */
#include "LuPreviewGLTestSurface.h"

#include <algorithm>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

void (*LuPreviewGLTestProcAddress(const char *name))()
{
    return reinterpret_cast<void (*)()>(eglGetProcAddress(name));
}

LuPreviewGLTestSurface::~LuPreviewGLTestSurface()
{
    if (m_framebuffer && MakeCurrent())
        DestroyBuffers();
}

void LuPreviewGLTestSurface::DestroyBuffers()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(1, &m_color);
    glDeleteRenderbuffers(1, &m_depthStencil);
    m_framebuffer = m_color = m_depthStencil = 0;
}

bool LuPreviewGLTestSurface::Create(int width, int height, std::string *error)
{
    // The EGL target can stay at 1 x 1, since drawing goes to the framebuffer object made by
    // Resize.
    if (!m_egl.Create(1, 1, error))
        return false;
    Resize(width, height);
    return true;
}

void LuPreviewGLTestSurface::Resize(int width, int height)
{
    // Without a current context the old buffers and the old size stay as they are, so the two
    // still agree.
    if (!MakeCurrent())
        return;
    if (m_framebuffer)
        DestroyBuffers();
    m_width = width;
    m_height = height;
    glGenRenderbuffers(1, &m_color);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_depthStencil);
}

bool LuPreviewGLTestSurface::MakeCurrent()
{
    return m_egl.MakeCurrent();
}

void LuPreviewGLTestSurface::GetSize(int &width, int &height)
{
    width = m_width;
    height = m_height;
}

// There is nothing to present, so a swap is only counted and the drawn picture stays readable.
bool LuPreviewGLTestSurface::SwapBuffers(int)
{
    ++m_swaps;
    return true;
}

std::vector<uint32_t> LuPreviewGLTestSurface::Pixels()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(m_width) * m_height);
    // On failure the result is all zeros but has its full size, so indexing by pixel stays valid.
    if (!MakeCurrent())
        return pixels;
    GLint previous = 0;
    // The read binding is put back afterwards, so that reading pixels does not change the state
    // the viewer left.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<uint32_t> rows(pixels.size());
    // This format and type give one 32-bit value per pixel with alpha in the top byte, that is
    // 0xAARRGGBB. At a height of 64, row 63 read here becomes row 0 of the result.
    glReadPixels(0, 0, m_width, m_height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // GL's row 0 is the bottom one.
    for (int y = 0; y < m_height; ++y)
        std::copy(rows.begin() + static_cast<long>(m_height - 1 - y) * m_width,
                  rows.begin() + static_cast<long>(m_height - y) * m_width,
                  pixels.begin() + static_cast<long>(y) * m_width);
    return pixels;
}

uint32_t LuPreviewGLTestSurface::Pixel(int x, int y)
{
    std::vector<uint32_t> pixels = Pixels();
    return pixels[static_cast<size_t>(y) * m_width + x];
}
