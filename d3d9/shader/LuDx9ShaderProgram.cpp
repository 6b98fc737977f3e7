#include "LuDx9ShaderProgram.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <utility>

namespace {

// The compiled shader; an empty holder (the log extended) when GL rejects the source.
LuDx9GLShader CompileStage(GLenum type, const std::string &source, std::string *log)
{
    LuDx9GLShader shader(glCreateShader(type));
    const char *text = source.c_str();
    const GLint len = static_cast<GLint>(source.size());
    glShaderSource(shader.Get(), 1, &text, &len);
    glCompileShader(shader.Get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(shader.Get(), GL_INFO_LOG_LENGTH, &n);
        std::string l(static_cast<size_t>(n > 0 ? n : 1), '\0');
        glGetShaderInfoLog(shader.Get(), n, nullptr, &l[0]);
        if (log)
            *log += (type == GL_VERTEX_SHADER ? "vertex stage: " : "pixel stage: ") + l;
        return LuDx9GLShader();
    }
    return shader;
}

// Direct3D's alpha test runs after any pixel shader: the pixel stage's main() is wrapped so
// that the first colour output is compared with the reference (D3DCMP function numbers, the
// reference and the alpha both on the 0..255 scale); ALWAYS (8) lets every pixel pass.
std::string WithAlphaTest(const std::string &glsl)
{
    std::string output;
    if (glsl.find("lu_color0") != std::string::npos)
        output = "lu_color0";
    else if (glsl.find("gl_FragData[0]") != std::string::npos)
        output = "gl_FragData[0]";
    else if (glsl.find("gl_FragColor") != std::string::npos)
        output = "gl_FragColor";
    const size_t at = glsl.find("void main()");
    if (output.empty() || at == std::string::npos)
        return glsl;
    std::string out = glsl;
    out.replace(at, 11, "void lu_stage_main()");
    out += "\nuniform int lu_alpha_func = 8;\n"
           "uniform float lu_alpha_ref = 0.0;\n"
           "void main()\n{\n"
           "    lu_stage_main();\n"
           "    float a = floor(clamp(" +
           output +
           ".a, 0.0, 1.0) * 255.0 + 0.5);\n"
           "    bool pass = lu_alpha_func == 8 || (lu_alpha_func == 2 && a < lu_alpha_ref) ||\n"
           "                (lu_alpha_func == 3 && a == lu_alpha_ref) || (lu_alpha_func == 4 && a "
           "<= lu_alpha_ref) ||\n"
           "                (lu_alpha_func == 5 && a > lu_alpha_ref) || (lu_alpha_func == 6 && a "
           "!= lu_alpha_ref) ||\n"
           "                (lu_alpha_func == 7 && a >= lu_alpha_ref);\n"
           "    if (!pass)\n"
           "        discard;\n"
           "}\n";
    return out;
}

// Direct3D 9 samples a pixel at its integer position, GL at its centre (half a pixel further):
// a vertex stage made from Direct3D shader code moves its clip-space position right and down by
// LU_DX9_PIXEL_CENTRE_SHIFT pixels, so attributes reach every pixel with the values Direct3D
// gives it. lu_pixel_offset holds that shift in clip units per w (see SetViewportSize).
std::string WithPixelCentreOffset(const std::string &glsl)
{
    const size_t at = glsl.find("void main()");
    if (at == std::string::npos)
        return glsl;
    std::string out = glsl;
    out.replace(at, 11, "void lu_vertex_main()");
    out += "\nuniform vec2 lu_pixel_offset;\n"
           "void main()\n{\n"
           "    lu_vertex_main();\n"
           "    gl_Position.xy += lu_pixel_offset * gl_Position.w;\n"
           "}\n";
    return out;
}

// GL's dFdy follows GL rows, which run up a target stored bottom-up: a pixel stage takes its
// derivatives along y through lu_ddy, which turns them so they point down the picture as
// Direct3D's ddy does (lu_row_sign, see SetTargetRows).
std::string WithRowOrderedDerivatives(const std::string &glsl)
{
    if (glsl.find("dFdy(") == std::string::npos)
        return glsl;
    std::string out = glsl;
    for (size_t at = out.find("dFdy("); at != std::string::npos; at = out.find("dFdy(", at))
        out.replace(at, 5, "lu_ddy(");
    // After the #version line (a comment may come first) and the directives that follow it.
    const size_t version = out.find("#version");
    size_t insert = version == std::string::npos ? 0 : version;
    while (insert < out.size() && (out[insert] == '#' || out[insert] == '\n')) {
        const size_t lineEnd = out.find('\n', insert);
        if (lineEnd == std::string::npos)
            break;
        insert = lineEnd + 1;
    }
    std::string helpers = "uniform float lu_row_sign;\n";
    for (const char *type : {"float", "vec2", "vec3", "vec4"})
        helpers +=
            std::string(type) + " lu_ddy(" + type + " v) { return lu_row_sign * dFdy(v); }\n";
    out.insert(insert, helpers);
    return out;
}

} // namespace

std::unique_ptr<LuDx9ShaderProgram>
LuDx9ShaderProgram::Link(const LuDx9ShaderCode *vertex, const LuDx9ShaderCode *pixel,
                         std::string *log, const AttributeLocationFunction &attributeLocation)
{
    std::unique_ptr<LuDx9ShaderProgram> p(new LuDx9ShaderProgram());
    const LuDx9ShaderCode *codes[2] = {vertex, pixel};
    for (int i = 0; i < 2; ++i) {
        if (!codes[i])
            continue;
        p->m_stages[i].code = std::make_shared<LuDx9ShaderCode>(*codes[i]);
        p->m_stages[i].binding = static_cast<unsigned>(i);
    }
    if (vertex) {
        for (size_t k = 0; k < vertex->inputs.size(); ++k) {
            const LuDx9ShaderInput &in = vertex->inputs[k];
            const int loc = attributeLocation ? attributeLocation(in.usage, in.usageIndex)
                                              : static_cast<int>(k);
            if (loc < 0)
                continue; // fed by nothing: reads GL's constant attribute value
            Attribute a;
            a.usage = in.usage;
            a.usageIndex = in.usageIndex;
            a.location = loc;
            p->m_attributes.push_back(a);
            p->m_attributeNames.push_back(in.glslName);
        }
    }
    if (!p->LinkVariant(0, log))
        return nullptr;
    for (Stage &s : p->m_stages) {
        if (!s.code || s.code->blockSize == 0 || !s.blockUsed)
            continue;
        // The buffer starts as the staged copy says, so that an upload may skip values the
        // copy already holds.
        s.staged.assign(s.code->blockSize, 0xFF);
        GLuint buffer = 0;
        glCreateBuffers(1, &buffer);
        s.buffer.Reset(buffer);
        glNamedBufferData(buffer, s.code->blockSize, s.staged.data(), GL_STREAM_DRAW);
        GroupCopies(s);
    }
    return p;
}

bool LuDx9ShaderProgram::LinkVariant(int index, std::string *log)
{
    Variant &v = m_variants[index];
    v.offsetSent[0] = v.offsetSent[1] = 0; // a new program holds no offset yet
    v.program.Reset(glCreateProgram());
    const GLuint program = v.program.Get();
    for (int i = 0; i < 2; ++i) {
        const Stage &s = m_stages[i];
        if (!s.code)
            continue;
        // Only code compiled or assembled from Direct3D shaders carries a version token; the
        // fixed-function vertex code applies the pixel-centre offset itself.
        std::string glsl = s.code->glsl;
        if (i == 1)
            glsl = WithRowOrderedDerivatives(glsl);
        if (i == 1 && index == 1)
            glsl = WithAlphaTest(glsl);
        else if (i == 0 && s.code->versionToken != 0)
            glsl = WithPixelCentreOffset(glsl);
        LuDx9GLShader shader =
            CompileStage(i == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, glsl, log);
        if (!shader) {
            v.program.Reset();
            return false;
        }
        glAttachShader(program, shader.Get());
        v.shaders.push_back(std::move(shader));
    }
    for (size_t k = 0; k < m_attributes.size(); ++k)
        glBindAttribLocation(program, static_cast<GLuint>(m_attributes[k].location),
                             m_attributeNames[k].c_str());
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &n);
        std::string l(static_cast<size_t>(n > 0 ? n : 1), '\0');
        glGetProgramInfoLog(program, n, nullptr, &l[0]);
        if (log)
            *log += "link: " + l;
        v.shaders.clear();
        v.program.Reset();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        const Stage &s = m_stages[i];
        if (!s.code)
            continue;
        const unsigned unitBase = i == 0 ? LU_DX9_VERTEX_SAMPLER_UNIT_BASE : 0;
        for (const LuDx9ShaderSampler &smp : s.code->samplers) {
            const GLint loc = glGetUniformLocation(program, smp.glslName.c_str());
            for (unsigned e = 0; loc >= 0 && e < smp.count; ++e)
                glProgramUniform1i(program, loc + static_cast<GLint>(e),
                                   static_cast<GLint>(unitBase + smp.reg + e));
        }
        if (i == 1) {
            // VPOS is (x, y * flip.x + flip.y) of the whole pixel position, under MojoShader's
            // name or ours; until SetTargetRows says otherwise, GL row 0 is the top row.
            v.vposLocation = glGetUniformLocation(program, "vposFlip");
            if (v.vposLocation < 0)
                v.vposLocation = glGetUniformLocation(program, "lu_vpos_flip");
            if (v.vposLocation >= 0)
                glProgramUniform2f(program, v.vposLocation, 1.0f, 0.0f);
            v.rowSignLocation = glGetUniformLocation(program, "lu_row_sign");
            if (v.rowSignLocation >= 0)
                glProgramUniform1f(program, v.rowSignLocation, 1.0f);
            v.rowsSent = 0;
        }
        if (i == 0)
            v.offsetLocation = glGetUniformLocation(program, "lu_pixel_offset");
        v.rangeLocations[i].clear();
        for (const LuDx9UniformRange &r : s.code->ranges)
            v.rangeLocations[i].push_back(glGetUniformLocation(program, r.glslName.c_str()));
        if (s.code->blockSize > 0) {
            const GLuint block = glGetUniformBlockIndex(program, s.code->blockName.c_str());
            if (block != GL_INVALID_INDEX) {
                glUniformBlockBinding(program, block, s.binding);
                m_stages[i].blockUsed = true;
            }
        }
    }
    if (index == 1) {
        v.alphaLocations[0] = glGetUniformLocation(program, "lu_alpha_func");
        v.alphaLocations[1] = glGetUniformLocation(program, "lu_alpha_ref");
    }
    return true;
}

// The holders delete the uniform buffers, then the shaders, then the program.
LuDx9ShaderProgram::~LuDx9ShaderProgram() = default;

int LuDx9ShaderProgram::AttributeLocation(int usage, int usageIndex) const
{
    for (const Attribute &a : m_attributes)
        if (a.usage == usage && a.usageIndex == usageIndex)
            return a.location;
    return -1;
}

void LuDx9ShaderProgram::GroupCopies(Stage &s)
{
    static const unsigned kRegisters[3] = {LU_DX9_BOOL_REGISTERS, LU_DX9_INT_REGISTERS,
                                           LU_DX9_FLOAT_REGISTERS};
    s.copies.clear();
    for (const LuDx9UniformCopy &cp : s.code->copies) {
        // Outside the register file: nothing the device could have written.
        if (cp.set < 3 && cp.reg < kRegisters[cp.set] && cp.offset + 4u <= s.code->blockSize)
            s.copies.push_back(cp);
    }
    std::stable_sort(s.copies.begin(), s.copies.end(),
                     [](const LuDx9UniformCopy &a, const LuDx9UniformCopy &b) {
                         return a.set != b.set ? a.set < b.set : a.reg < b.reg;
                     });
    s.registers.clear();
    for (uint32_t i = 0; i < s.copies.size(); ++i) {
        const LuDx9UniformCopy &cp = s.copies[i];
        if (s.registers.empty() || s.registers.back().set != cp.set ||
            s.registers.back().reg != cp.reg) {
            RegisterCopies group;
            group.set = cp.set;
            group.reg = cp.reg;
            group.first = i;
            s.registers.push_back(group);
        }
        ++s.registers.back().count;
    }
}

namespace {

// The stamp of a register (the generation of its last write), or ~0 (always changed) when
// the view keeps no stamps.
uint64_t RegisterStamp(const LuDx9RegisterView &file, unsigned set, unsigned reg)
{
    const uint64_t *stamps = set == LU_DX9_RS_FLOAT4 ? file.floatStamps
                             : set == LU_DX9_RS_INT4 ? file.intStamps
                                                     : file.boolStamps;
    return stamps ? stamps[reg] : ~0ull;
}

// The block's 4 bytes of one copy from the register files.
uint32_t CopyBits(const LuDx9UniformCopy &cp, const LuDx9RegisterView &file)
{
    float fv = 0;
    int iv = 0;
    if (cp.set == LU_DX9_RS_FLOAT4) {
        fv = file.floats[cp.reg * 4u + cp.comp];
        iv = static_cast<int>(fv);
    } else if (cp.set == LU_DX9_RS_INT4) {
        iv = file.ints[cp.reg * 4u + cp.comp];
        fv = static_cast<float>(iv);
    } else {
        iv = file.bools[cp.reg];
        fv = static_cast<float>(iv);
    }
    uint32_t bits;
    switch (cp.kind) {
    case LuDx9UniformCopy::LU_COPY_FLOAT:
        memcpy(&bits, &fv, 4);
        break;
    case LuDx9UniformCopy::LU_COPY_BOOL:
        bits = (cp.set == LU_DX9_RS_FLOAT4 ? fv != 0.0f : iv != 0) ? 1u : 0u;
        break;
    default:
        bits = static_cast<uint32_t>(iv);
        break;
    }
    return bits;
}

} // namespace

void LuDx9ShaderProgram::Upload(Stage &s, const LuDx9RegisterView &file)
{
    if (!s.code || !file.floats || !file.ints || !file.bools)
        return;
    if (file.generation != 0 && s.lastFile == file.floats && s.lastGeneration == file.generation)
        return;
    // Registers written after `since` are sent; everything when the files are new to this
    // stage, carry no generation, or were all rewritten since.
    const bool everything =
        file.generation == 0 || s.lastFile != file.floats || file.allChanged > s.lastGeneration;
    const uint64_t since = everything ? 0 : s.lastGeneration;
    s.lastFile = file.floats;
    s.lastGeneration = file.generation;
    const LuDx9ShaderCode &c = *s.code;
    if (s.buffer) {
        uint32_t low = ~0u, high = 0;
        for (const RegisterCopies &group : s.registers) {
            if (!everything && RegisterStamp(file, group.set, group.reg) <= since)
                continue;
            for (uint32_t i = group.first; i < group.first + group.count; ++i) {
                const LuDx9UniformCopy &cp = s.copies[i];
                const uint32_t bits = CopyBits(cp, file);
                if (memcmp(&s.staged[cp.offset], &bits, 4) != 0) {
                    memcpy(&s.staged[cp.offset], &bits, 4);
                    low = std::min(low, cp.offset);
                    high = std::max(high, cp.offset + 4u);
                }
            }
        }
        if (low < high)
            glNamedBufferSubData(s.buffer.Get(), static_cast<GLintptr>(low),
                                 static_cast<GLsizeiptr>(high - low), &s.staged[low]);
    }
    for (size_t k = 0; k < c.ranges.size(); ++k) {
        const LuDx9UniformRange &r = c.ranges[k];
        const GLint loc = m_variants[m_active].rangeLocations[&s - m_stages][k];
        if (loc < 0)
            continue;
        static const unsigned kFiles[3] = {LU_DX9_BOOL_REGISTERS, LU_DX9_INT_REGISTERS,
                                           LU_DX9_FLOAT_REGISTERS};
        if (static_cast<unsigned>(r.reg) + r.count > kFiles[r.set])
            continue;
        bool changed = everything;
        for (unsigned e = 0; !changed && e < r.count; ++e)
            changed = RegisterStamp(file, r.set, r.reg + e) > since;
        if (!changed)
            continue;
        const GLint at = loc + r.firstElement;
        std::vector<float> f;
        std::vector<int> iv;
        for (unsigned e = 0; e < r.count; ++e) {
            const unsigned reg = r.reg + e;
            const LuDx9ShaderDefine *def = nullptr;
            for (const LuDx9ShaderDefine &d : c.defines)
                if (d.set == r.set && d.reg == reg)
                    def = &d;
            if (r.set == LU_DX9_RS_FLOAT4) {
                const float *v = def ? def->f : file.floats + reg * 4u;
                f.insert(f.end(), v, v + 4);
            } else if (r.set == LU_DX9_RS_INT4) {
                const int *v = def ? def->i : file.ints + reg * 4u;
                iv.insert(iv.end(), v, v + 4);
            } else {
                iv.push_back(def ? def->i[0] : file.bools[reg]);
            }
        }
        if (r.set == LU_DX9_RS_FLOAT4)
            glUniform4fv(at, r.count, f.data());
        else if (r.set == LU_DX9_RS_INT4)
            glUniform4iv(at, r.count, iv.data());
        else
            glUniform1iv(at, r.count, iv.data());
    }
}

void LuDx9ShaderProgram::SetAlphaTest(int function, unsigned reference)
{
    // ALWAYS needs no test: the program without one runs (a discard in a pixel stage costs
    // even when it never happens). The program with the test is linked when first needed.
    int want = function == 8 ? 0 : 1;
    if (want == 1 && !m_variants[1].program && !m_variants[1].failed) {
        std::string log;
        m_variants[1].failed = !LinkVariant(1, &log);
    }
    if (want == 1 && m_variants[1].failed)
        want = 0;
    if (want != m_active) {
        m_active = want;
        // The other program's range uniforms hold older values: send them all again.
        for (Stage &s : m_stages)
            s.lastFile = nullptr;
    }
    if (m_active == 0)
        return;
    Variant &v = m_variants[1];
    const GLuint program = v.program.Get();
    const int ref = static_cast<int>(reference & 0xFF);
    if (v.alphaLocations[0] >= 0 && v.alphaSent[0] != function) {
        glProgramUniform1i(program, v.alphaLocations[0], function);
        v.alphaSent[0] = function;
    }
    if (v.alphaLocations[1] >= 0 && v.alphaSent[1] != ref) {
        glProgramUniform1f(program, v.alphaLocations[1], static_cast<float>(ref));
        v.alphaSent[1] = ref;
    }
}

void LuDx9ShaderProgram::SetViewportSize(unsigned width, unsigned height)
{
    Variant &v = m_variants[m_active];
    if (v.offsetLocation < 0 || width == 0 || height == 0 ||
        (width == v.offsetSent[0] && height == v.offsetSent[1]))
        return;
    v.offsetSent[0] = width;
    v.offsetSent[1] = height;
    // Clip space spans two units over the viewport; y points up in it, down on the target.
    const float shift = 2.0f * LU_DX9_PIXEL_CENTRE_SHIFT;
    glProgramUniform2f(v.program.Get(), v.offsetLocation, shift / static_cast<float>(width),
                       -shift / static_cast<float>(height));
}

void LuDx9ShaderProgram::SetTargetRows(unsigned bottomUpHeight)
{
    Variant &v = m_variants[m_active];
    if (bottomUpHeight == v.rowsSent || (v.vposLocation < 0 && v.rowSignLocation < 0))
        return;
    v.rowsSent = bottomUpHeight;
    const bool bottomUp = bottomUpHeight != 0;
    if (v.vposLocation >= 0)
        glProgramUniform2f(v.program.Get(), v.vposLocation, bottomUp ? -1.0f : 1.0f,
                           bottomUp ? static_cast<float>(bottomUpHeight) - 1.0f : 0.0f);
    if (v.rowSignLocation >= 0)
        glProgramUniform1f(v.program.Get(), v.rowSignLocation, bottomUp ? -1.0f : 1.0f);
}

int LuDx9ShaderProgram::UniformLocation(const char *name)
{
    Variant &v = m_variants[m_active];
    for (const auto &known : v.uniforms) {
        if (known.first == name)
            return known.second;
    }
    const int location = glGetUniformLocation(v.program.Get(), name);
    v.uniforms.emplace_back(name, location);
    return location;
}

void LuDx9ShaderProgram::AbandonGL()
{
    for (Variant &v : m_variants) {
        v.program.Release();
        for (LuDx9GLShader &shader : v.shaders)
            shader.Release();
    }
    for (Stage &s : m_stages)
        s.buffer.Release();
}

void LuDx9ShaderProgram::Use(const LuDx9RegisterFile *vertexRegisters,
                             const LuDx9RegisterFile *pixelRegisters)
{
    Use(vertexRegisters ? vertexRegisters->View() : LuDx9RegisterView(),
        pixelRegisters ? pixelRegisters->View() : LuDx9RegisterView());
}

void LuDx9ShaderProgram::Use(const LuDx9RegisterView &vertexRegisters,
                             const LuDx9RegisterView &pixelRegisters)
{
    Bind();
    UploadRegisters(vertexRegisters, pixelRegisters);
}

void LuDx9ShaderProgram::Bind()
{
    glUseProgram(Program());
    for (Stage &s : m_stages)
        if (s.buffer)
            glBindBufferBase(GL_UNIFORM_BUFFER, s.binding, s.buffer.Get());
}

void LuDx9ShaderProgram::UploadRegisters(const LuDx9RegisterView &vertexRegisters,
                                         const LuDx9RegisterView &pixelRegisters)
{
    Upload(m_stages[0], vertexRegisters);
    Upload(m_stages[1], pixelRegisters);
}
