/*
 * Evaluates a texture function over a grid of texels by drawing a four-vertex strip into a float
 * texture and reading the pixels back. Create translates the compiled code, links it behind the
 * fixed vertex stage below and fills the registers with the constants' defaults. The public fills
 * check what is particular to their shape and then pass a mode, a depth texel size and a slice
 * centre to Render, which does the GL work. Render borrows the caller's context, so it puts the
 * draw framebuffer, viewport and clip control back before it returns.
 */
#include "LuDx9TextureShader.h"

#include "LuDx9Assembler.h"
#include "LuDx9GLName.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderProgram.h"

#include <epoxy/gl.h>

namespace {

// One strip over the whole target. The position of each corner is linear in the target's
// coordinates, so the interpolated value at a pixel centre is that texel's position exactly.
const char kVertexStage[] = R"(#version 450 compatibility
uniform int lu_tx_mode;    // 0: 2D level, 1: cube face, 2: volume slice
uniform int lu_tx_face;
uniform vec4 lu_tx_size;   // texel size; z: depth texel size
uniform float lu_tx_slice; // volume slice centre
out vec4 io_0_0;
out vec4 io_4_0;
void main()
{
    vec2 c = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);
    gl_Position = vec4(c, 0.0, 1.0);
    vec2 uv = c * 0.5 + 0.5;
    if (lu_tx_mode == 0) {
        io_0_0 = vec4(uv, 0.0, 1.0);
    } else if (lu_tx_mode == 2) {
        io_0_0 = vec4(uv, lu_tx_slice, 1.0);
    } else {
        float s = uv.x * 2.0 - 1.0;
        float t = uv.y * 2.0 - 1.0;
        vec3 d;
        if (lu_tx_face == 0) d = vec3(1.0, -t, -s);
        else if (lu_tx_face == 1) d = vec3(-1.0, -t, s);
        else if (lu_tx_face == 2) d = vec3(s, 1.0, t);
        else if (lu_tx_face == 3) d = vec3(s, -1.0, -t);
        else if (lu_tx_face == 4) d = vec3(s, -t, 1.0);
        else d = vec3(-s, -t, -1.0);
        io_0_0 = vec4(d, 1.0);
    }
    io_4_0 = lu_tx_size;
}
)";

} // namespace

// A failure at any step returns null, and the unique_ptrs release whatever was built up to then.
std::unique_ptr<LuDx9TextureShader> LuDx9TextureShader::Create(const void *code, size_t size,
                                                               std::string *error)
{
    std::unique_ptr<LuDx9ShaderCode> c = LuDx9TranslateShader(code, size, error);
    if (!c)
        return nullptr;
    // The translator takes vertex and pixel shaders as well, so a successful translation does not
    // yet show that the code is a texture function.
    if (c->stage != LU_DX9_STAGE_TEXTURE) {
        if (error)
            *error = "not a texture shader (tx_1_0)";
        return nullptr;
    }
    // The vertex stage is ready GLSL and skips translation. Its outputs io_0_0 and io_4_0 are
    // named by usage and index: usage 0 is POSITION and usage 4 is PSIZE, the two inputs a texture
    // function reads.
    LuDx9ShaderCode vs;
    vs.stage = LU_DX9_STAGE_VERTEX;
    vs.glsl = kVertexStage;
    std::unique_ptr<LuDx9TextureShader> t(new LuDx9TextureShader());
    std::string log;
    t->m_program = LuDx9ShaderProgram::Link(&vs, c.get(), &log);
    if (!t->m_program) {
        if (error)
            *error = log;
        return nullptr;
    }
    t->m_table = LuDx9ConstantTable::Deserialize(c->constantTable.data(), c->constantTable.size());
    if (!t->m_table) {
        if (error)
            *error = "damaged constant table";
        return nullptr;
    }
    // The function starts from its initialisers' values.
    t->m_table->SetDefaults(&t->m_registers);
    return t;
}

LuDx9TextureShader::~LuDx9TextureShader() = default;

// Runs one draw for one level, face or slice. On success rgba holds width * height * 4 floats;
// when the arguments are refused or the framebuffer is incomplete it is left as it was.
bool LuDx9TextureShader::Render(int mode, unsigned width, unsigned height, float depthTexel,
                                float slice, unsigned face, std::vector<float> *rgba)
{
    if (!rgba || width == 0 || height == 0 || width > kMaxEdge || height > kMaxEdge)
        return false;
    GLint oldFbo = 0, oldViewport[4], oldOrigin = GL_LOWER_LEFT, oldDepth = GL_NEGATIVE_ONE_TO_ONE;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &oldFbo);
    glGetIntegerv(GL_VIEWPORT, oldViewport);
    glGetIntegerv(GL_CLIP_ORIGIN, &oldOrigin);
    glGetIntegerv(GL_CLIP_DEPTH_MODE, &oldDepth);
    // The strip is laid out for GL's own clip conventions, whatever the caller (the device)
    // set; the read-back rows then run from texel row 0 up.
    glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    // A scratch variable for three GL names in turn. The holder made after each glGen call owns
    // the name, so the objects are deleted on return, after the caller's framebuffer is bound
    // again.
    GLuint name = 0;
    glGenTextures(1, &name);
    const LuDx9GLTexture texture(name);
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    // A 32-bit float format keeps results outside 0..1, which a normalised format would clamp.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &name);
    const LuDx9GLFramebuffer framebuffer(name);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Get(), 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // These two groups cover the switches and the colour mask changed below. The viewport
        // belongs to neither, which is why it is saved by hand above.
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        // Use comes before the glUniform calls because those write to the program in use. The
        // vertex stage reads nothing but its lu_tx uniforms, so it gets the empty register file.
        m_program->Use(&m_noRegisters, &m_registers);
        const GLuint prog = m_program->Program();
        glUniform1i(glGetUniformLocation(prog, "lu_tx_mode"), mode);
        glUniform1i(glGetUniformLocation(prog, "lu_tx_face"), static_cast<GLint>(face));
        // A cube face spans -1..1, a length of 2, so an edge of 4 gives a texel size of 0.5 where
        // a 2D level gives 0.25.
        const float sz =
            mode == 1 ? 2.0f / static_cast<float>(width) : 1.0f / static_cast<float>(width);
        const float szy =
            mode == 1 ? 2.0f / static_cast<float>(height) : 1.0f / static_cast<float>(height);
        glUniform4f(glGetUniformLocation(prog, "lu_tx_size"), sz, szy, depthTexel, 0.0f);
        glUniform1f(glGetUniformLocation(prog, "lu_tx_slice"), slice);
        // The strip's corners come from gl_VertexID; GL still wants a vertex array bound.
        glGenVertexArrays(1, &name);
        const LuDx9GLVertexArray vertexArray(name);
        glBindVertexArray(vertexArray.Get());
        // Vertices 0 to 3 become the corners (-1,-1), (1,-1), (-1,1) and (1,1). With a width of 4,
        // the first pixel centre then interpolates to 0.125, which is 0.5 / 4.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
        glUseProgram(0);
        // The cast comes first so that the whole product is computed in size_t.
        rgba->assign(static_cast<size_t>(width) * height * 4, 0.0f);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                     GL_FLOAT, rgba->data());
        glPopAttrib();
    }
    // Runs for an incomplete framebuffer too, since the binding and the clip control were already
    // changed by then.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFbo));
    glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
    glClipControl(static_cast<GLenum>(oldOrigin), static_cast<GLenum>(oldDepth));
    return complete && glGetError() == GL_NO_ERROR;
}

bool LuDx9TextureShader::Fill2D(unsigned width, unsigned height, std::vector<float> *rgba)
{
    return Render(0, width, height, 0.0f, 0.0f, 0, rgba);
}

bool LuDx9TextureShader::FillCubeFace(unsigned edge, unsigned face, std::vector<float> *rgba)
{
    // The vertex stage treats any face other than 0 to 4 as -Z, so a face of 6 would be drawn as
    // face 5 without this check.
    if (face > 5)
        return false;
    return Render(1, edge, edge, 0.0f, 0.0f, face, rgba);
}

bool LuDx9TextureShader::FillVolumeSlice(unsigned width, unsigned height, unsigned depth,
                                         unsigned slice, std::vector<float> *rgba)
{
    if (depth == 0 || depth > kMaxEdge || slice >= depth)
        return false;
    // With a depth of 4, slice 1 has its centre at 1.5 / 4 = 0.375 and a depth texel size of 0.25.
    const float centre = (static_cast<float>(slice) + 0.5f) / static_cast<float>(depth);
    return Render(2, width, height, 1.0f / static_cast<float>(depth), centre, 0, rgba);
}
