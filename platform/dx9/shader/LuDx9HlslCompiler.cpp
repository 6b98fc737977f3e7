#include "LuDx9HlslCompiler.h"

#include "LuDx9HlslDeclarations.h"
#include "LuDx9ShaderCode.h"
#include "LuDx9ShaderMessages.h"

#include <cctype>
#include <cstring>
#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <map>
#include <mutex>
#include <set>
#include <spirv_cross/spirv_glsl.hpp>

namespace {

void EnsureGlslang()
{
    static std::once_flag once;
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

// Blanks out ": register(...)" so glslang lays the constants out by its own packing; the
// Direct3D registers are assigned by the constant table and bridged by the uniform copies.
// Line breaks are kept, so line numbers do not move.
std::string StripRegisterBindings(const std::string &src)
{
    std::string out = src;
    size_t pos = 0;
    while ((pos = out.find("register", pos)) != std::string::npos) {
        const bool identStart =
            pos == 0 || !(isalnum(static_cast<unsigned char>(out[pos - 1])) || out[pos - 1] == '_');
        const size_t after = pos + 8;
        const bool identEnd =
            after >= out.size() ||
            !(isalnum(static_cast<unsigned char>(out[after])) || out[after] == '_');
        if (!identStart || !identEnd) {
            pos = after;
            continue;
        }
        size_t colon = pos;
        while (colon > 0 && isspace(static_cast<unsigned char>(out[colon - 1])))
            --colon;
        size_t open = after;
        while (open < out.size() && isspace(static_cast<unsigned char>(out[open])))
            ++open;
        if (colon == 0 || out[colon - 1] != ':' || open >= out.size() || out[open] != '(') {
            pos = after;
            continue;
        }
        const size_t close = out.find(')', open);
        if (close == std::string::npos)
            break;
        for (size_t i = colon - 1; i <= close; ++i)
            if (out[i] != '\n')
                out[i] = ' ';
        pos = close + 1;
    }
    return out;
}

bool IsIdentChar(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_';
}

void Blank(std::string &s, size_t from, size_t to)
{
    for (size_t i = from; i < to && i < s.size(); ++i)
        if (s[i] != '\n')
            s[i] = ' ';
}

// Effect-file syntax that the Direct3D compiler accepts in shader source and ignores: sampler
// state blocks on samplers ("= sampler_state { ... }") and the effect's texture objects
// ("texture Name;"). glslang knows neither, so both are blanked (line breaks kept); the
// states themselves come from the workspace's texture objects.
std::string BlankEffectSyntax(const std::string &src)
{
    std::string out = src;
    size_t pos = 0;
    while ((pos = out.find("sampler_state", pos)) != std::string::npos) {
        const size_t after = pos + 13;
        if ((pos > 0 && IsIdentChar(out[pos - 1])) ||
            (after < out.size() && IsIdentChar(out[after]))) {
            pos = after;
            continue;
        }
        size_t eq = pos;
        while (eq > 0 && isspace(static_cast<unsigned char>(out[eq - 1])))
            --eq;
        size_t open = out.find('{', after);
        if (eq == 0 || out[eq - 1] != '=' || open == std::string::npos) {
            pos = after;
            continue;
        }
        int depth = 0;
        size_t close = open;
        for (; close < out.size(); ++close) {
            if (out[close] == '{')
                ++depth;
            else if (out[close] == '}' && --depth == 0)
                break;
        }
        if (close >= out.size())
            break;
        Blank(out, eq - 1, close + 1);
        pos = close + 1;
    }
    static const char *const types[] = {"texture",   "texture1D",   "texture2D",
                                        "texture3D", "textureCUBE", "Texture"};
    pos = 0;
    while (pos < out.size()) {
        // Statement starts: the text start, or after ';' or '}' (skipping blanks).
        size_t start = pos;
        while (start < out.size() && isspace(static_cast<unsigned char>(out[start])))
            ++start;
        size_t word = start;
        if (out.compare(word, 8, "uniform ") == 0) {
            word += 8;
            while (word < out.size() && isspace(static_cast<unsigned char>(out[word])))
                ++word;
        }
        size_t wend = word;
        while (wend < out.size() && IsIdentChar(out[wend]))
            ++wend;
        const std::string w = out.substr(word, wend - word);
        bool isTexture = false;
        for (const char *t : types)
            isTexture = isTexture || w == t;
        size_t next = out.find_first_of(";}{", start);
        if (next == std::string::npos)
            break;
        if (isTexture && out[next] == ';' && wend < out.size() &&
            isspace(static_cast<unsigned char>(out[wend])))
            Blank(out, start, next + 1);
        if (out[next] == '{') {
            // Skip bodies (functions, structures) whole.
            int depth = 0;
            size_t i = next;
            for (; i < out.size(); ++i) {
                if (out[i] == '{')
                    ++depth;
                else if (out[i] == '}' && --depth == 0)
                    break;
            }
            next = i;
        }
        pos = next + 1;
    }
    return out;
}

// True when a line of the text starts with '#' (after blanks).
bool HasDirective(const std::string &src)
{
    bool lineStart = true;
    for (char c : src) {
        if (c == '\n') {
            lineStart = true;
        } else if (c == '#' && lineStart) {
            return true;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            lineStart = false;
        }
    }
    return false;
}

// Include files read once per compile and served to both glslang passes.
class IncludeCache
{
public:
    explicit IncludeCache(ILuDx9Include *user)
        : m_user(user)
    {}
    ~IncludeCache()
    {
        for (auto &e : m_entries)
            if (e.second.ok && m_user)
                m_user->Close(e.second.data);
    }
    struct Entry
    {
        bool ok = false;
        const void *data = nullptr;
        std::string text;     // as read
        std::string stripped; // register bindings blanked
        std::string reason;
        int line = 0;
    };
    Entry &Get(LuDx9IncludeType type, const std::string &name, const std::string &includerName)
    {
        auto key = std::make_pair(static_cast<int>(type), name);
        auto it = m_entries.find(key);
        if (it != m_entries.end())
            return it->second;
        Entry &e = m_entries[key];
        const void *parent = nullptr;
        for (auto &p : m_entries)
            if (p.second.ok && p.first.second == includerName)
                parent = p.second.data;
        if (!m_user) {
            e.reason = "no include handler was given";
        } else {
            const void *data = nullptr;
            unsigned bytes = 0;
            std::string reason;
            if (m_user->Open(type, name.c_str(), parent, &data, &bytes, &reason) &&
                (data || bytes == 0)) {
                e.ok = true;
                e.data = data;
                e.text.assign(static_cast<const char *>(data), bytes);
                e.stripped = BlankEffectSyntax(StripRegisterBindings(e.text));
            } else {
                e.reason = reason.empty() ? "the include handler could not open it" : reason;
                while (!e.reason.empty() && (e.reason.back() == '\n' || e.reason.back() == ' '))
                    e.reason.pop_back();
            }
        }
        return e;
    }
    // Failures in the order they happened, for the messages.
    std::vector<std::pair<std::string, std::string>> failures;

private:
    ILuDx9Include *m_user;
    std::map<std::pair<int, std::string>, Entry> m_entries;
};

class Includer : public glslang::TShader::Includer
{
public:
    Includer(IncludeCache &cache, bool stripped)
        : m_cache(cache)
        , m_stripped(stripped)
    {}
    IncludeResult *includeLocal(const char *name, const char *includer, size_t) override
    {
        IncludeResult *r = Resolve(LU_DX9_INCLUDE_LOCAL, name, includer);
        if (!r)
            m_localFailed = name;
        return r;
    }
    IncludeResult *includeSystem(const char *name, const char *includer, size_t) override
    {
        // glslang asks the system paths after a failed "" include; a local include stays local.
        if (m_localFailed == name) {
            m_localFailed.clear();
            return nullptr;
        }
        return Resolve(LU_DX9_INCLUDE_SYSTEM, name, includer);
    }
    void releaseInclude(IncludeResult *r) override { delete r; }

private:
    IncludeResult *Resolve(LuDx9IncludeType type, const char *name, const char *includer)
    {
        IncludeCache::Entry &e = m_cache.Get(type, name, includer ? includer : "");
        if (!e.ok) {
            bool known = false;
            for (auto &f : m_cache.failures)
                known = known || f.first == name;
            if (!known)
                m_cache.failures.emplace_back(name, e.reason);
            return nullptr;
        }
        const std::string &t = m_stripped ? e.stripped : e.text;
        return new IncludeResult(name, t.data(), t.size(), nullptr);
    }
    IncludeCache &m_cache;
    bool m_stripped;
    std::string m_localFailed;
};

const EShMessages kMessages =
    static_cast<EShMessages>(EShMsgReadHlsl | EShMsgSpvRules | EShMsgHlslDX9Compatible);

void SetUpShader(glslang::TShader &sh, EShLanguage lang, const char *entry)
{
    sh.setEntryPoint(entry);
    sh.setEnvInput(glslang::EShSourceHlsl, lang, glslang::EShClientOpenGL, 100);
    sh.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    sh.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    sh.setHlslIoMapping(true);
    sh.setEnvTargetHlslFunctionality1();
    sh.setAutoMapLocations(true);
    sh.setAutoMapBindings(true);
}

std::string GlslTypeName(const spirv_cross::SPIRType &t)
{
    std::string base;
    std::string prefix;
    switch (t.basetype) {
    case spirv_cross::SPIRType::Int:
        base = "int";
        prefix = "i";
        break;
    case spirv_cross::SPIRType::UInt:
        base = "uint";
        prefix = "u";
        break;
    case spirv_cross::SPIRType::Boolean:
        base = "bool";
        prefix = "b";
        break;
    default:
        base = "float";
        break;
    }
    if (t.vecsize <= 1)
        return base;
    return prefix + "vec" + std::to_string(t.vecsize);
}

// vec4 expression -> value of type t
std::string Narrow(const spirv_cross::SPIRType &t, const std::string &v4)
{
    static const char *const sw[] = {"", ".x", ".xy", ".xyz", ""};
    const unsigned n = t.vecsize < 1 ? 1 : (t.vecsize > 4 ? 4 : t.vecsize);
    return GlslTypeName(t) + "(" + v4 + sw[n] + ")";
}

// value of type t -> vec4 with Direct3D's defaults for missing components (0, 0, 0, 1)
std::string Widen(const spirv_cross::SPIRType &t, const std::string &v)
{
    switch (t.vecsize) {
    case 1:
        return "vec4(float(" + v + "), 0.0, 0.0, 1.0)";
    case 2:
        return "vec4(vec2(" + v + "), 0.0, 1.0)";
    case 3:
        return "vec4(vec3(" + v + "), 1.0)";
    default:
        return "vec4(" + v + ")";
    }
}

std::string WidenScalar(const spirv_cross::SPIRType &t, const std::string &v)
{
    return t.vecsize <= 1 ? "float(" + v + ")" : "float(" + v + ".x)";
}

// Values of other semantics travel in a vec4 varying named after the usage and usage index,
// as MojoShader names them, so assembly and HLSL stages meet.
std::string VaryingName(int usage, int index)
{
    return "io_" + std::to_string(usage) + "_" + std::to_string(index);
}

struct CrossContext
{
    spirv_cross::CompilerGLSL &c;
    const LuDx9ConstantTable &table;
    std::vector<LuDx9UniformCopy> &copies;
};

void EmitCopies(CrossContext &x, const LuDx9ConstantNode &n, const spirv_cross::SPIRType &type,
                uint32_t offset, uint32_t arrayStride, uint32_t matrixStride, bool rowMajor)
{
    const auto &nodes = x.table.Nodes();
    if (n.isArray) {
        if (type.array.empty())
            return;
        // The table flattens a[2][3] into six elements; the block nests arrays, each level
        // with its own stride (outermost first here).
        std::vector<uint32_t> sizes, strides;
        const spirv_cross::SPIRType *level = &type;
        uint32_t stride = arrayStride;
        while (!level->array.empty()) {
            sizes.push_back(level->array.back());
            strides.push_back(stride);
            const uint32_t inner = level->parent_type;
            level = &x.c.get_type(inner);
            stride =
                level->array.empty() ? 0 : x.c.get_decoration(inner, spv::DecorationArrayStride);
        }
        for (size_t e = 0; e < n.items.size(); ++e) {
            size_t rest = e;
            uint32_t at = offset;
            for (size_t k = sizes.size(); k-- > 0;) {
                const uint32_t size = sizes[k] ? sizes[k] : 1;
                at += static_cast<uint32_t>(rest % size) * strides[k];
                rest /= size;
            }
            EmitCopies(x, nodes[static_cast<size_t>(n.items[e])], *level, at, 0, matrixStride,
                       rowMajor);
        }
        return;
    }
    if (n.cls == LU_DX9_PC_STRUCT) {
        if (type.basetype != spirv_cross::SPIRType::Struct)
            return;
        for (int mi : n.members) {
            const LuDx9ConstantNode &m = nodes[static_cast<size_t>(mi)];
            for (uint32_t k = 0; k < type.member_types.size(); ++k) {
                if (x.c.get_member_name(type.self, k) != m.name)
                    continue;
                const spirv_cross::SPIRType &mt = x.c.get_type(type.member_types[k]);
                const uint32_t moff = x.c.type_struct_member_offset(type, k);
                const uint32_t as =
                    mt.array.empty() ? 0 : x.c.type_struct_member_array_stride(type, k);
                const uint32_t ms =
                    mt.columns > 1 ? x.c.type_struct_member_matrix_stride(type, k) : 0;
                const bool rm = x.c.has_member_decoration(type.self, k, spv::DecorationRowMajor);
                EmitCopies(x, m, mt, offset + moff, as, ms, rm);
                break;
            }
        }
        return;
    }
    if (n.cls == LU_DX9_PC_OBJECT)
        return;
    uint8_t kind = LuDx9UniformCopy::LU_COPY_FLOAT;
    if (n.type == LU_DX9_PT_BOOL || type.basetype == spirv_cross::SPIRType::Boolean)
        kind = LuDx9UniformCopy::LU_COPY_BOOL;
    else if (type.basetype == spirv_cross::SPIRType::Int)
        kind = LuDx9UniformCopy::LU_COPY_INT;
    else if (type.basetype == spirv_cross::SPIRType::UInt)
        kind = LuDx9UniformCopy::LU_COPY_UINT;
    for (unsigned i = 0; i < n.rows; ++i) {
        for (unsigned j = 0; j < n.columns; ++j) {
            LuDx9UniformCopy cp;
            cp.set = static_cast<uint8_t>(n.set);
            cp.kind = kind;
            const LuDx9RegisterComponent place = LuDx9ScalarRegister(n, i, j);
            cp.reg = static_cast<uint16_t>(place.reg);
            cp.comp = static_cast<uint8_t>(place.component);
            if (n.cls == LU_DX9_PC_MATRIX_ROWS || n.cls == LU_DX9_PC_MATRIX_COLUMNS)
                cp.offset = rowMajor ? offset + j * matrixStride + i * 4
                                     : offset + i * matrixStride + j * 4;
            else
                cp.offset = offset + j * 4;
            x.copies.push_back(cp);
        }
    }
}

// Drops the declaration lines of the named interface variables ("... in vec2 lu_i0;") in one
// pass over the text.
std::string DropDeclarations(const std::string &glsl, const std::set<std::string> &names)
{
    std::string out;
    out.reserve(glsl.size());
    size_t pos = 0;
    while (pos < glsl.size()) {
        size_t e = glsl.find('\n', pos);
        if (e == std::string::npos)
            e = glsl.size();
        bool drop = false;
        if (e > pos && glsl[e - 1] == ';') {
            size_t nameStart = e - 1;
            while (nameStart > pos && IsIdentChar(glsl[nameStart - 1]))
                --nameStart;
            if (nameStart > pos && glsl[nameStart - 1] == ' ' &&
                names.count(glsl.substr(nameStart, e - 1 - nameStart)) > 0) {
                const std::string line = glsl.substr(pos, e - pos);
                drop = line.find(" in ") != std::string::npos || line.compare(0, 3, "in ") == 0 ||
                       line.find(" out ") != std::string::npos || line.compare(0, 4, "out ") == 0;
            }
        }
        if (!drop)
            out.append(glsl, pos, e - pos + (e < glsl.size() ? 1 : 0));
        pos = e + 1;
    }
    return out;
}

bool CrossCompile(const std::vector<uint32_t> &spirv, const LuDx9ShaderTarget &target,
                  const char *profile, const std::vector<LuDx9HlslGlobal> &globals,
                  LuDx9ShaderCode &code, std::unique_ptr<LuDx9ConstantTable> &table,
                  std::string &messages)
{
    spirv_cross::CompilerGLSL c(spirv);
    spirv_cross::CompilerGLSL::Options opt = c.get_common_options();
    opt.version = 450;
    opt.es = false;
    opt.vulkan_semantics = false;
    c.set_common_options(opt);

    const bool vertex = target.stage == LU_DX9_STAGE_VERTEX;
    const std::string sp = vertex ? "vs" : "ps";
    const auto active = c.get_active_interface_variables();
    const spirv_cross::ShaderResources all = c.get_shader_resources();

    std::set<std::string> usedNames;
    const spirv_cross::Resource *globalsBlock = nullptr;
    for (const auto &u : all.uniform_buffers) {
        if (u.name == "$Global" || c.get_name(u.base_type_id) == "$Global") {
            globalsBlock = &u;
            for (const auto &r : c.get_active_buffer_ranges(u.id))
                usedNames.insert(c.get_member_name(u.base_type_id, r.index));
        }
    }
    for (const auto &s : all.sampled_images)
        if (active.count(s.id))
            usedNames.insert(c.get_name(s.id));

    std::string error;
    table =
        LuDx9ConstantTable::Build(globals, &usedNames, target.versionToken, target.limits, &error);
    if (!table) {
        messages += error + "\n";
        return false;
    }

    // Uniform block: renamed per stage, so both stages' blocks live in one program.
    if (globalsBlock) {
        const spirv_cross::SPIRType &bt = c.get_type(globalsBlock->base_type_id);
        CrossContext x{c, *table, code.copies};
        for (int ti : table->TopLevel()) {
            const LuDx9ConstantNode &n = table->Nodes()[static_cast<size_t>(ti)];
            if (n.set == LU_DX9_RS_SAMPLER)
                continue;
            for (uint32_t k = 0; k < bt.member_types.size(); ++k) {
                if (c.get_member_name(bt.self, k) != n.name)
                    continue;
                const spirv_cross::SPIRType &mt = c.get_type(bt.member_types[k]);
                const uint32_t off = c.type_struct_member_offset(bt, k);
                const uint32_t as = mt.array.empty() ? 0 : c.type_struct_member_array_stride(bt, k);
                const uint32_t ms = mt.columns > 1 ? c.type_struct_member_matrix_stride(bt, k) : 0;
                const bool rm = c.has_member_decoration(bt.self, k, spv::DecorationRowMajor);
                EmitCopies(x, n, mt, off, as, ms, rm);
                break;
            }
        }
        code.blockName = "lu_" + sp + "_constants";
        code.blockSize = static_cast<uint32_t>(c.get_declared_struct_size(bt));
        c.set_name(globalsBlock->base_type_id, code.blockName);
        c.set_name(globalsBlock->id, "lu_" + sp + "_c");
        c.set_decoration(globalsBlock->id, spv::DecorationBinding, vertex ? 0 : 1);
    }

    // Samplers: named and bound by their register.
    int unused = 0;
    for (const auto &s : all.sampled_images) {
        const std::string name = c.get_name(s.id);
        LuDx9ConstantHandle h = table->GetConstantByName(nullptr, name.c_str());
        const spirv_cross::SPIRType &st = c.get_type(s.type_id);
        if (!h || h->set != LU_DX9_RS_SAMPLER) {
            c.set_name(s.id, "lu_" + sp + "_unused" + std::to_string(unused++));
            continue;
        }
        LuDx9ShaderSampler smp;
        smp.reg = h->reg;
        smp.count = st.array.empty() ? 1 : st.array[0];
        smp.glslName = "lu_" + sp + "_s" + std::to_string(h->reg);
        switch (st.image.dim) {
        case spv::Dim1D:
            smp.dimension = 1;
            break;
        case spv::Dim3D:
            smp.dimension = 3;
            break;
        case spv::DimCube:
            smp.dimension = 6;
            break;
        default:
            smp.dimension = 2;
            break;
        }
        c.set_name(s.id, smp.glslName);
        c.set_decoration(s.id, spv::DecorationBinding,
                         (vertex ? LU_DX9_VERTEX_SAMPLER_UNIT_BASE : 0) + h->reg);
        code.samplers.push_back(smp);
    }

    // Interface.
    struct Io
    {
        std::string name;
        spirv_cross::SPIRType type;
        std::string target; // built-in or varying the value travels in
        bool scalarTarget = false;
    };
    std::vector<Io> inputs, outputs;
    std::set<std::string> genericIn, genericOut;
    bool fragCoord = false;
    int k = 0;
    for (const auto &r : all.stage_inputs) {
        const std::string sem = c.get_decoration_string(r.id, spv::DecorationUserSemantic);
        int usage = -1, index = 0;
        std::string upper;
        for (char ch : sem)
            upper += static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        const spirv_cross::SPIRType &t = c.get_type(r.type_id);
        if (vertex) {
            if (!LuDx9ParseSemantic(sem, &usage, &index)) {
                messages += LuDx9FormatShaderMessage("", 0, true, 4502,
                                                     "invalid input semantic '" + sem + "'");
                return false;
            }
            LuDx9ShaderInput in;
            in.usage = usage;
            in.usageIndex = index;
            in.glslName = "lu_a" + std::to_string(k);
            c.set_name(r.id, in.glslName);
            // The program places inputs where the device feeds their usage.
            c.unset_decoration(r.id, spv::DecorationLocation);
            code.inputs.push_back(in);
            ++k;
            continue;
        }
        Io io;
        io.name = "lu_i" + std::to_string(inputs.size());
        io.type = t;
        if (upper == "VPOS" || upper == "SV_POSITION") {
            io.target = "gl_FragCoord";
            fragCoord = true;
        } else if (upper == "VFACE" || upper == "SV_ISFRONTFACE") {
            io.target = "vec4(gl_FrontFacing ? 1.0 : -1.0)";
        } else if (!LuDx9ParseSemantic(sem, &usage, &index)) {
            messages +=
                LuDx9FormatShaderMessage("", 0, true, 4502, "invalid input semantic '" + sem + "'");
            return false;
        } else if (usage == LU_DX9_USAGE_TEXCOORD && index < 8) {
            io.target = "gl_TexCoord[" + std::to_string(index) + "]";
        } else if (usage == LU_DX9_USAGE_COLOR && index == 0) {
            io.target = "gl_Color";
        } else if (usage == LU_DX9_USAGE_COLOR && index == 1) {
            io.target = "gl_SecondaryColor";
        } else if (usage == LU_DX9_USAGE_FOG) {
            io.target = "vec4(gl_FogFragCoord)";
        } else {
            io.target = VaryingName(usage, index);
            genericIn.insert(io.target);
        }
        c.set_name(r.id, io.name);
        inputs.push_back(io);
    }
    for (const auto &r : all.stage_outputs) {
        const std::string sem = c.get_decoration_string(r.id, spv::DecorationUserSemantic);
        int usage = -1, index = 0;
        const spirv_cross::SPIRType &t = c.get_type(r.type_id);
        std::string upper;
        for (char ch : sem)
            upper += static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        if (!LuDx9ParseSemantic(sem, &usage, &index)) {
            messages += LuDx9FormatShaderMessage("", 0, true, 4502,
                                                 "invalid output semantic '" + sem + "'");
            return false;
        }
        Io io;
        io.name = "lu_o" + std::to_string(outputs.size());
        io.type = t;
        if (!vertex) {
            if (usage == LU_DX9_USAGE_COLOR) {
                // Pixel colour outputs stay real outputs, one per draw buffer.
                c.set_name(r.id, "lu_color" + std::to_string(index));
                c.set_decoration(r.id, spv::DecorationLocation, static_cast<uint32_t>(index));
                continue;
            }
            if (usage != LU_DX9_USAGE_DEPTH) {
                messages += LuDx9FormatShaderMessage("", 0, true, 4502,
                                                     "invalid output semantic '" + sem + "'");
                return false;
            }
            io.target = "gl_FragDepth";
            io.scalarTarget = true;
        } else if (usage == LU_DX9_USAGE_POSITION || usage == LU_DX9_USAGE_POSITIONT) {
            io.target = "gl_Position";
        } else if (usage == LU_DX9_USAGE_TEXCOORD && index < 8) {
            io.target = "gl_TexCoord[" + std::to_string(index) + "]";
        } else if (usage == LU_DX9_USAGE_COLOR && index == 0) {
            io.target = "gl_FrontColor";
        } else if (usage == LU_DX9_USAGE_COLOR && index == 1) {
            io.target = "gl_FrontSecondaryColor";
        } else if (usage == LU_DX9_USAGE_FOG) {
            io.target = "gl_FogFragCoord";
            io.scalarTarget = true;
        } else if (usage == LU_DX9_USAGE_PSIZE) {
            io.target = "gl_PointSize";
            io.scalarTarget = true;
        } else {
            io.target = VaryingName(usage, index);
            genericOut.insert(io.target);
        }
        c.set_name(r.id, io.name);
        outputs.push_back(io);
    }

    std::string glsl;
    try {
        glsl = c.compile();
    } catch (const std::exception &e) {
        messages += LuDx9FormatShaderMessage(
            "", 0, true, 0, std::string("internal translation error: ") + e.what());
        return false;
    }

    // Interface rewrite: the translated interface variables become private globals that the new
    // main() fills from and copies to the semantic-keyed interface.
    std::string decls;
    std::set<std::string> dropped;
    for (const Io &io : inputs) {
        dropped.insert(io.name);
        decls += GlslTypeName(io.type) + " " + io.name + ";\n";
    }
    for (const Io &io : outputs) {
        dropped.insert(io.name);
        decls += GlslTypeName(io.type) + " " + io.name + ";\n";
    }
    glsl = DropDeclarations(glsl, dropped);
    for (const std::string &g : genericIn)
        decls += "in vec4 " + g + ";\n";
    for (const std::string &g : genericOut)
        decls += "out vec4 " + g + ";\n";
    const size_t mainAt = glsl.find("void main()");
    if (mainAt == std::string::npos) {
        messages += LuDx9FormatShaderMessage("", 0, true, 0,
                                             "internal translation error: no main function");
        return false;
    }
    glsl.replace(mainAt, 11, "void lu_main()");
    std::string wrapper = "\nvoid main()\n{\n";
    for (const Io &io : inputs)
        wrapper += "    " + io.name + " = " + Narrow(io.type, io.target) + ";\n";
    wrapper += "    lu_main();\n";
    for (const Io &io : outputs)
        wrapper += "    " + io.target + " = " +
                   (io.scalarTarget ? WidenScalar(io.type, io.name) : Widen(io.type, io.name)) +
                   ";\n";
    wrapper += "}\n";
    glsl += wrapper;
    // Declarations go after the #version line (and its extensions) and before first use.
    size_t insertAt = 0;
    {
        size_t p = 0;
        while (p < glsl.size() && (glsl.compare(p, 1, "#") == 0 || glsl.compare(p, 1, "\n") == 0)) {
            const size_t e = glsl.find('\n', p);
            if (e == std::string::npos)
                break;
            p = e + 1;
        }
        insertAt = p;
    }
    std::string head;
    if (fragCoord)
        head += "layout(pixel_center_integer) in vec4 gl_FragCoord;\n";
    glsl.insert(insertAt, head + decls + "\n");
    const size_t ver = glsl.find("#version 450");
    if (ver != std::string::npos)
        glsl.replace(ver, 12, "#version 450 compatibility");

    code.stage = target.stage;
    code.versionToken = target.versionToken;
    code.target = profile;
    code.glsl = "// " + std::string(profile) + "\n" + glsl;
    code.constantTable = table->Serialize();
    return true;
}

} // namespace

bool LuDx9ParseShaderTarget(const char *profile, LuDx9ShaderTarget *target)
{
    if (!profile || !target)
        return false;
    static const struct
    {
        const char *name;
        LuDx9ShaderStageType stage;
        unsigned token;
        unsigned floats;
        unsigned samplers;
        bool software;
    } targets[] = {
        {"vs_1_1", LU_DX9_STAGE_VERTEX, 0xFFFE0101, 256, 0, false},
        {"vs_2_0", LU_DX9_STAGE_VERTEX, 0xFFFE0200, 256, 0, false},
        {"vs_2_sw", LU_DX9_STAGE_VERTEX, 0xFFFE02FF, 256, 0, true},
        {"vs_3_0", LU_DX9_STAGE_VERTEX, 0xFFFE0300, 256, 4, false},
        {"vs_3_sw", LU_DX9_STAGE_VERTEX, 0xFFFE03FF, 256, 4, true},
        {"ps_1_1", LU_DX9_STAGE_PIXEL, 0xFFFF0101, 8, 4, false},
        {"ps_1_2", LU_DX9_STAGE_PIXEL, 0xFFFF0102, 8, 4, false},
        {"ps_1_3", LU_DX9_STAGE_PIXEL, 0xFFFF0103, 8, 4, false},
        {"ps_1_4", LU_DX9_STAGE_PIXEL, 0xFFFF0104, 8, 6, false},
        {"ps_2_0", LU_DX9_STAGE_PIXEL, 0xFFFF0200, 32, 16, false},
        {"ps_2_a", LU_DX9_STAGE_PIXEL, 0xFFFF0201, 32, 16, false},
        {"ps_2_b", LU_DX9_STAGE_PIXEL, 0xFFFF0201, 32, 16, false},
        {"ps_2_sw", LU_DX9_STAGE_PIXEL, 0xFFFF02FF, 256, 16, true},
        {"ps_3_0", LU_DX9_STAGE_PIXEL, 0xFFFF0300, 224, 16, false},
        {"ps_3_sw", LU_DX9_STAGE_PIXEL, 0xFFFF03FF, 256, 16, true},
        {"tx_1_0", LU_DX9_STAGE_TEXTURE, 0x54580100, 256, 16, false},
    };
    for (const auto &t : targets) {
        if (strcmp(profile, t.name) == 0) {
            target->stage = t.stage;
            target->versionToken = t.token;
            target->limits = LuDx9ConstantTable::Limits();
            target->limits.floatRegisters = t.floats;
            target->limits.samplers = t.samplers;
            target->software = t.software;
            return true;
        }
    }
    return false;
}

bool LuDx9CompileShader(const char *source, size_t length, ILuDx9Include *include,
                        const char *entryPoint, const char *profile, unsigned flags,
                        std::vector<uint8_t> *code, std::string *messages,
                        std::unique_ptr<LuDx9ConstantTable> *table)
{
    std::string msgs;
    auto finish = [&](bool ok) {
        if (messages)
            *messages = msgs;
        return ok;
    };
    if (code)
        code->clear();
    if (table)
        table->reset();
    LuDx9ShaderTarget target;
    if (!LuDx9ParseShaderTarget(profile, &target)) {
        msgs = LuDx9FormatShaderMessage(
            "", 0, true, 3000, std::string("invalid target '") + (profile ? profile : "") + "'");
        return finish(false);
    }
    if (!source || !entryPoint || !*entryPoint) {
        msgs = LuDx9FormatShaderMessage("", 0, true, 3501, "no source or entry point");
        return finish(false);
    }
    EnsureGlslang();
    // The packing flag is the default the source's own pragmas and keywords override; as a
    // preamble it moves no line of the source.
    const bool rowMajor = (flags & LU_DX9_SHADER_PACKMATRIX_ROWMAJOR) != 0;
    const char *preamble = rowMajor ? "#pragma pack_matrix(row_major)\n" : "";
    const std::string original(source, length ? length : strlen(source));
    const std::string stripped = BlankEffectSyntax(StripRegisterBindings(original));
    const EShLanguage lang = target.stage == LU_DX9_STAGE_VERTEX ? EShLangVertex : EShLangFragment;
    IncludeCache cache(include);
    const TBuiltInResource *limits = GetDefaultResources();

    // 1. Preprocess the original text for the declaration scanner (register bindings intact).
    //    Text without any directive is its own preprocessed form, and the pass is skipped.
    std::vector<LuDx9HlslGlobal> globals;
    if (!HasDirective(original)) {
        globals = LuDx9ScanHlslGlobals(original, rowMajor);
    } else {
        glslang::TShader pre(lang);
        const char *s = original.c_str();
        const int len = static_cast<int>(original.size());
        const char *name = "";
        pre.setStringsWithLengthsAndNames(&s, &len, &name, 1);
        SetUpShader(pre, lang, entryPoint);
        pre.setPreamble(preamble);
        Includer inc(cache, false);
        std::string out;
        if (pre.preprocess(limits, 100, ENoProfile, false, false, kMessages, &out, inc))
            globals = LuDx9ScanHlslGlobals(out, rowMajor);
    }

    // 2. Compile the text with the bindings blanked.
    glslang::TShader sh(lang);
    const char *s = stripped.c_str();
    const int len = static_cast<int>(stripped.size());
    const char *name = "";
    sh.setStringsWithLengthsAndNames(&s, &len, &name, 1);
    SetUpShader(sh, lang, entryPoint);
    sh.setPreamble(preamble);
    Includer inc(cache, true);
    const bool parsed = sh.parse(limits, 100, false, kMessages, inc);
    int errors = 0;
    std::string log = sh.getInfoLog();
    // Include failures: glslang says only that it could not process the directive; the reason
    // comes from the include handler.
    std::string rewritten = LuDx9RewriteGlslangLog(log, "", &errors, nullptr);
    for (const auto &f : cache.failures) {
        const std::string needle = "for header name: " + f.first;
        size_t at = rewritten.find(needle);
        if (at == std::string::npos)
            continue;
        const size_t lineStart =
            rewritten.rfind('\n', at) == std::string::npos ? 0 : rewritten.rfind('\n', at) + 1;
        const size_t lineEnd = rewritten.find('\n', at);
        std::string loc =
            rewritten.substr(lineStart, rewritten.find(": error", lineStart) - lineStart);
        std::string line =
            loc + ": error X1507: failed to open source file: '" + f.first + "': " + f.second;
        rewritten.replace(lineStart, lineEnd - lineStart, line);
    }
    msgs += rewritten;
    if (!parsed || errors > 0) {
        if (msgs.empty())
            msgs = LuDx9FormatShaderMessage("", 0, true, 3000, "compilation failed");
        return finish(false);
    }
    if (!sh.getIntermediate() || sh.getIntermediate()->getNumEntryPoints() < 1) {
        msgs += LuDx9FormatShaderMessage("", 0, true, 3501,
                                         std::string("'") + entryPoint + "': entrypoint not found");
        return finish(false);
    }
    glslang::TProgram program;
    program.addShader(&sh);
    if (!program.link(kMessages)) {
        int linkErrors = 0;
        std::string l = LuDx9RewriteGlslangLog(program.getInfoLog(), "", &linkErrors, nullptr);
        // glslang names a missing entry point as a link error.
        if (l.find("Missing entry point") != std::string::npos || l.empty())
            l = LuDx9FormatShaderMessage("", 0, true, 3501,
                                         std::string("'") + entryPoint + "': entrypoint not found");
        msgs += l;
        return finish(false);
    }
    std::vector<uint32_t> spirv;
    glslang::SpvOptions spvOptions;
    spvOptions.disableOptimizer = true;
    glslang::GlslangToSpv(*program.getIntermediate(lang), spirv, &spvOptions);

    LuDx9ShaderCode out;
    std::unique_ptr<LuDx9ConstantTable> tbl;
    if (!CrossCompile(spirv, target, profile, globals, out, tbl, msgs))
        return finish(false);
    if (code)
        *code = out.Serialize();
    if (table)
        *table = std::move(tbl);
    return finish(true);
}

std::unique_ptr<LuDx9ConstantTable> LuDx9GetShaderConstantTable(const void *code, size_t size)
{
    std::unique_ptr<LuDx9ShaderCode> c =
        LuDx9ShaderCode::Deserialize(static_cast<const uint8_t *>(code), size);
    if (!c || c->constantTable.empty())
        return nullptr;
    return LuDx9ConstantTable::Deserialize(c->constantTable.data(), c->constantTable.size());
}
