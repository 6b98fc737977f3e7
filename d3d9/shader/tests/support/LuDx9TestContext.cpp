/*
 * Brings up GL for the tests and gives them something to draw into and to check. The context comes
 * first and sets the clip and winding state; a target then binds its framebuffer as the
 * destination, a draw call feeds interleaved floats through the program's attribute locations, and
 * the result is read back pixel by pixel. These pieces work together through GL's current state
 * and hold no pointers to each other, so the order in which they are made matters.
 */
#include "LuDx9TestContext.h"

#include <epoxy/gl.h>

LuDx9TestContext::LuDx9TestContext()
{
    // The target's own framebuffer is not drawn into: each test makes its LuDx9TestTarget.
    if (!m_target.Create(1, 1, &m_error)) {
        return;
    }
    // The device's conventions: images keep their top row in GL row 0, clip space has an
    // upper-left origin and a 0..1 depth range, clockwise faces are front faces.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CW);
    m_valid = true;
}

LuDx9TestTarget::LuDx9TestTarget(int width, int height, bool floatFormat, int colorBuffers)
    : m_width(width)
    , m_height(height)
    , m_float(floatFormat)
{
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    m_fbo.Reset(name);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    std::vector<GLenum> bufs;
    // A unit no test samples from, so textures the test bound stay bound.
    glActiveTexture(GL_TEXTURE31);
    for (int i = 0; i < colorBuffers; ++i) {
        glGenTextures(1, &name);
        m_textures.emplace_back(name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, floatFormat ? GL_RGBA32F : GL_RGBA8, width, height, 0,
                     GL_RGBA, floatFormat ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i),
                               GL_TEXTURE_2D, name, 0);
        bufs.push_back(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    // A new framebuffer draws to attachment 0 alone, so further buffers need this list to receive
    // output.
    glDrawBuffers(colorBuffers, bufs.data());
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

LuDx9TestTarget::~LuDx9TestTarget()
{
    // The holders delete the framebuffer and its textures after it is unbound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// An RGBA8 target reads back as normalised floats, so a stored 255 gives 1.0. Just the read
// framebuffer is bound here, which leaves the draw binding alone.
std::vector<float> LuDx9TestTarget::Pixel(int x, int y, int buffer) const
{
    std::vector<float> out(4, 0.0f);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo.Get());
    glReadBuffer(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(buffer));
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, out.data());
    return out;
}

#include "LuDx9ShaderProgram.h"

// The layout needs at least one component, because the vertex count is the float count divided by
// the stride. With elements of 4 and 2 components the stride is 6 floats (24 bytes), the second
// element starts at byte 16, and 18 floats make 3 vertices, one triangle.
void LuDx9TestDraw(LuDx9ShaderProgram &program, const std::vector<LuDx9TestElement> &layout,
                   const std::vector<float> &vertices)
{
    int stride = 0;
    for (const auto &e : layout)
        stride += e.components;
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    const LuDx9GLVertexArray vertexArray(name);
    glBindVertexArray(name);
    glGenBuffers(1, &name);
    const LuDx9GLBuffer buffer(name);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    int offset = 0;
    for (const auto &e : layout) {
        const int loc = program.AttributeLocation(e.usage, e.usageIndex);
        if (loc >= 0) {
            glEnableVertexAttribArray(static_cast<GLuint>(loc));
            glVertexAttribPointer(
                static_cast<GLuint>(loc), e.components, GL_FLOAT, GL_FALSE,
                stride * static_cast<GLsizei>(sizeof(float)),
                reinterpret_cast<const void *>(static_cast<uintptr_t>(offset * sizeof(float))));
        }
        // Also advances past elements the program has no location for; otherwise the later ones
        // would be fetched from the wrong place.
        offset += e.components;
    }
    glDrawArrays(GL_TRIANGLES, 0,
                 static_cast<GLsizei>(vertices.size() / static_cast<size_t>(stride)));
    glBindVertexArray(0);
}

// The caller owns the returned name; nothing here deletes it.
unsigned LuDx9TestTexture(unsigned unit, unsigned char r, unsigned char g, unsigned char b,
                          unsigned char a)
{
    const unsigned char texels[16] = {r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a};
    GLuint t = 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // GL's default minifying filter uses mipmaps, and with just level 0 defined the texture would
    // then be incomplete and not sample its colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    return t;
}
