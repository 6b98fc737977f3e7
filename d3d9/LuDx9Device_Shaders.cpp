// Shader objects on the device: creation from compiled code, binding, and the GL programs that
// pair a vertex and a pixel stage (a shader or the fixed function) with the device's constant
// registers, vertex input locations and sampler units.
#include "LuDx9Assembler.h"
#include "LuDx9Device.h"
#include "LuDx9ShaderObjects.h"
#include "LuDx9ShaderProgram.h"
#include "LuDx9Texture.h"
#include "LuDx9VertexDeclaration.h"

#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>

namespace {

// Compiled code carries its size (HLSL) or ends with the end token (bytecode); this bounds the
// walk for code that has neither.
constexpr size_t kMaxShaderBytes = 16u << 20;

// The fixed-function stages talk through their own varyings; as the other half of a shader
// pair they use the semantic-keyed built-ins the shaders use (COLOR0/1, TEXCOORDn).
std::string AdaptFixedFunction(const std::string &source, bool vertex)
{
    std::string out;
    size_t pos = 0;
    while (pos < source.size()) {
        size_t end = source.find('\n', pos);
        if (end == std::string::npos) {
            end = source.size();
        }
        std::string line = source.substr(pos, end - pos);
        pos = end + 1;
        if (line == "#version 450 core") {
            out += "#version 450 compatibility\n";
            continue;
        }
        std::string bare = line.compare(0, 5, "flat ") == 0 ? line.substr(5) : line;
        const std::string prefix = vertex ? "out vec4 " : "in vec4 ";
        if (bare.compare(0, prefix.size(), prefix) == 0 && bare.back() == ';') {
            const std::string name = bare.substr(prefix.size(), bare.size() - prefix.size() - 1);
            std::string builtin;
            if (name == "vColor0") {
                builtin = vertex ? "gl_FrontColor" : "gl_Color";
            } else if (name == "vColor1") {
                builtin = vertex ? "gl_FrontSecondaryColor" : "gl_SecondaryColor";
            } else if (name.compare(0, 9, "vTexCoord") == 0) {
                builtin = "gl_TexCoord[" + name.substr(9) + "]";
            }
            if (!builtin.empty()) {
                out += "#define " + name + " " + builtin + "\n";
                continue;
            }
        }
        out += line + "\n";
    }
    return out;
}

void Multiply(const float a[16], const float b[16], float out[16])
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float v = 0.0f;
            for (int k = 0; k < 4; ++k) {
                v += a[4 * i + k] * b[4 * k + j];
            }
            out[4 * i + j] = v;
        }
    }
}

void ColorToFloats(uint32_t color, float out[4])
{
    out[0] = float((color >> 16) & 0xFF) / 255.0f;
    out[1] = float((color >> 8) & 0xFF) / 255.0f;
    out[2] = float(color & 0xFF) / 255.0f;
    out[3] = float((color >> 24) & 0xFF) / 255.0f;
}

// Checks and translates compiled code of the given stage; its bytes go to *bytes.
std::shared_ptr<const LuDx9ShaderCode>
ReadShader(const uint32_t *function, LuDx9ShaderStageType stage, std::vector<uint8_t> *bytes)
{
    if (!function) {
        return nullptr;
    }
    const size_t size = LuDx9ShaderCodeSize(function, kMaxShaderBytes);
    if (size == 0) {
        return nullptr;
    }
    std::unique_ptr<LuDx9ShaderCode> code = LuDx9TranslateShader(function, size, nullptr);
    if (!code || code->stage != stage) {
        return nullptr;
    }
    const uint8_t *p = reinterpret_cast<const uint8_t *>(function);
    bytes->assign(p, p + size);
    return std::shared_ptr<const LuDx9ShaderCode>(std::move(code));
}

} // namespace

LuHResult LuDx9Device::CreateVertexShader(const uint32_t *function, LuDx9VertexShader **shader)
{
    if (!shader) {
        return LU_D3DERR_INVALIDCALL;
    }
    std::vector<uint8_t> bytes;
    std::shared_ptr<const LuDx9ShaderCode> code = ReadShader(function, LU_DX9_STAGE_VERTEX, &bytes);
    *shader = code ? new LuDx9VertexShader(this, std::move(bytes), std::move(code)) : nullptr;
    return *shader ? LU_D3D_OK : LU_D3DERR_INVALIDCALL;
}

LuHResult LuDx9Device::CreatePixelShader(const uint32_t *function, LuDx9PixelShader **shader)
{
    if (!shader) {
        return LU_D3DERR_INVALIDCALL;
    }
    std::vector<uint8_t> bytes;
    std::shared_ptr<const LuDx9ShaderCode> code = ReadShader(function, LU_DX9_STAGE_PIXEL, &bytes);
    *shader = code ? new LuDx9PixelShader(this, std::move(bytes), std::move(code)) : nullptr;
    return *shader ? LU_D3D_OK : LU_D3DERR_INVALIDCALL;
}

LuHResult LuDx9Device::SetVertexShader(LuDx9VertexShader *shader)
{
    if (shader && shader->GetDevice() != this) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuDx9Assign(m_vertexShader, shader);
    m_dirty |= DIRTY_PROGRAM;
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetVertexShader(LuDx9VertexShader **shader)
{
    if (!shader) {
        return LU_D3DERR_INVALIDCALL;
    }
    *shader = LuDx9AddRefed(m_vertexShader);
    return LU_D3D_OK;
}

LuHResult LuDx9Device::SetPixelShader(LuDx9PixelShader *shader)
{
    if (shader && shader->GetDevice() != this) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuDx9Assign(m_pixelShader, shader);
    // A pixel shader writes every render target it has outputs for.
    m_programWritesAllTargets = shader != nullptr;
    m_dirty |= DIRTY_PROGRAM | DIRTY_COLORMASK;
    return LU_D3D_OK;
}

LuHResult LuDx9Device::GetPixelShader(LuDx9PixelShader **shader)
{
    if (!shader) {
        return LU_D3DERR_INVALIDCALL;
    }
    *shader = LuDx9AddRefed(m_pixelShader);
    return LU_D3D_OK;
}

bool LuDx9Device::ApplyShaderProgram()
{
    // A pair of two shaders is looked up only when a shader changed; the program of a mixed
    // pair depends on fixed-function states too and is looked up every draw.
    const bool pair = m_vertexShader && m_pixelShader;
    if (!pair || (m_dirty & DIRTY_PROGRAM) || !m_shaderProgram) {
        m_shaderProgram = FindShaderProgram();
        m_dirty &= ~uint32_t(DIRTY_PROGRAM);
    }
    LuDx9ShaderProgram *program = m_shaderProgram;
    if (!program) {
        return false;
    }
    // The alpha test picks which of the pair's programs runs, so it comes before the binding.
    const uint32_t alphaFunc = m_renderStates[LU_D3DRS_ALPHATESTENABLE]
                                   ? m_renderStates[LU_D3DRS_ALPHAFUNC]
                                   : uint32_t(LU_D3DCMP_ALWAYS);
    program->SetAlphaTest(alphaFunc >= LU_D3DCMP_NEVER && alphaFunc <= LU_D3DCMP_ALWAYS
                              ? int(alphaFunc)
                              : int(LU_D3DCMP_ALWAYS),
                          m_renderStates[LU_D3DRS_ALPHAREF]);
    program->SetViewportSize(m_viewport.Width, m_viewport.Height);
    program->SetTargetRows(BottomUpTargetHeight());
    if (m_currentProgram != program->Program()) {
        program->Bind();
        m_currentProgram = program->Program();
    }
    const LuDx9RegisterView vsView = {
        m_vsConstantsF, m_vsConstantsI, m_vsConstantsB, m_vsConstantGeneration,
        m_vsStampsF,    m_vsStampsI,    m_vsStampsB,    m_vsAllChanged};
    const LuDx9RegisterView psView = {
        m_psConstantsF, m_psConstantsI, m_psConstantsB, m_psConstantGeneration,
        m_psStampsF,    m_psStampsI,    m_psStampsB,    m_psAllChanged};
    program->UploadRegisters(vsView, psView);
    const GLuint name = program->Program();
    if (!m_vertexShader) {
        float worldView[16], wvp[16];
        Multiply(&m_world[0].m[0][0], &m_view.m[0][0], worldView);
        Multiply(worldView, &m_projection.m[0][0], wvp);
        // The row-major matrix read column-major is its transpose: uWvp * v == v * M.
        glProgramUniformMatrix4fv(name, program->UniformLocation("uWvp"), 1, GL_FALSE, wvp);
        float color[4];
        ColorToFloats(m_renderStates[LU_D3DRS_AMBIENT], color);
        glProgramUniform4fv(name, program->UniformLocation("uAmbient"), 1, color);
        glProgramUniform4f(name, program->UniformLocation("uViewport"), float(m_viewport.X),
                           float(m_viewport.Y), float(m_viewport.Width), float(m_viewport.Height));
    }
    if (!m_pixelShader) {
        float color[4];
        ColorToFloats(m_renderStates[LU_D3DRS_TEXTUREFACTOR], color);
        glProgramUniform4fv(name, program->UniformLocation("uTFactor"), 1, color);
        glProgramUniform1f(name, program->UniformLocation("uAlphaRef"),
                           float(m_renderStates[LU_D3DRS_ALPHAREF] & 0xFF));
    }
    return true;
}

LuDx9ShaderProgram *LuDx9Device::FindShaderProgram()
{
    // The fixed-function half of a mixed pair is generated from the current states.
    LuDx9FfKey key;
    std::memset(&key, 0, sizeof(key));
    if (!m_vertexShader || !m_pixelShader) {
        BuildFixedFunctionKey(key);
        if (!m_vertexShader) {
            // Feed the pixel shader every texture coordinate set the declaration has.
            key.stageCount = LU_DX9_TEXTURE_STAGES;
            for (uint32_t i = 0; i < LU_DX9_TEXTURE_STAGES; ++i) {
                key.texType[i] = LU_DX9_FF_TEX_2D;
                key.texCoord[i] = uint8_t(i);
            }
        }
    }
    const uint64_t vs = m_vertexShader ? m_vertexShader->m_serial : 0;
    const uint64_t ps = m_pixelShader ? m_pixelShader->m_serial : 0;
    std::string id = std::to_string(vs) + ":" + std::to_string(ps);
    if (!vs || !ps) {
        id.append(reinterpret_cast<const char *>(&key), sizeof(key));
    }
    auto it = m_shaderPrograms.find(id);
    if (it == m_shaderPrograms.end()) {
        ShaderProgramEntry entry;
        entry.vertexSerial = vs;
        entry.pixelSerial = ps;
        LuDx9ShaderCode ffVertex, ffPixel;
        const LuDx9ShaderCode *vertexCode = m_vertexShader ? m_vertexShader->m_code.get() : nullptr;
        const LuDx9ShaderCode *pixelCode = m_pixelShader ? m_pixelShader->m_code.get() : nullptr;
        if (!vertexCode) {
            ffVertex.stage = LU_DX9_STAGE_VERTEX;
            ffVertex.glsl = AdaptFixedFunction(LuDx9FfVertexSource(key), true);
            vertexCode = &ffVertex;
        }
        if (!pixelCode) {
            ffPixel.stage = LU_DX9_STAGE_PIXEL;
            ffPixel.glsl = AdaptFixedFunction(LuDx9FfFragmentSource(key), false);
            pixelCode = &ffPixel;
        }
        std::string log;
        entry.program =
            LuDx9ShaderProgram::Link(vertexCode, pixelCode, &log, [](int usage, int index) {
                return LuDx9AttributeLocation(uint32_t(usage), uint32_t(index));
            }).release();
        // The failed pair is remembered, so its draws fail without linking again and the
        // driver's reason is told once.
        if (!entry.program) {
            std::fprintf(stderr, "LuDx9: shader program failed to link: %s\n", log.c_str());
        }
        // Linking changed the bound program.
        m_currentProgram = ~0u;
        it = m_shaderPrograms.emplace(id, entry).first;
    }
    return it->second.program;
}

void LuDx9Device::ForgetShaderPrograms(uint64_t serial)
{
    // Programs are deleted in the target's context; when it cannot be made current their GL
    // names are let go instead of being deleted in whatever context happens to be current.
    const bool current = MakeTargetCurrent();
    for (auto it = m_shaderPrograms.begin(); it != m_shaderPrograms.end();) {
        if (it->second.vertexSerial == serial || it->second.pixelSerial == serial) {
            if (it->second.program && m_currentProgram == it->second.program->Program()) {
                m_currentProgram = ~0u;
            }
            if (it->second.program == m_shaderProgram) {
                m_shaderProgram = nullptr;
                m_dirty |= DIRTY_PROGRAM;
            }
            if (it->second.program && !current) {
                it->second.program->AbandonGL();
            }
            delete it->second.program;
            it = m_shaderPrograms.erase(it);
        } else {
            ++it;
        }
    }
}

void LuDx9Device::ReleaseShaderPrograms()
{
    for (auto &entry : m_shaderPrograms) {
        delete entry.second.program;
    }
    m_shaderPrograms.clear();
    m_shaderProgram = nullptr;
    m_currentProgram = ~0u;
}
