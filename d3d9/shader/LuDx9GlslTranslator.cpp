#include "LuDx9GlslTranslator.h"

#include "LuDx9ShaderMessages.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <spirv_cross/spirv_glsl.hpp>
#include <unordered_set>

namespace {

std::string GlslTypeName(const spirv_cross::SPIRType &type)
{
    std::string base;
    std::string prefix;
    switch (type.basetype) {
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
    if (type.vecsize <= 1)
        return base;
    return prefix + "vec" + std::to_string(type.vecsize);
}

// A vec4 expression narrowed to a value of type.
std::string Narrow(const spirv_cross::SPIRType &type, const std::string &vec4Value)
{
    static const char *const swizzles[] = {"", ".x", ".xy", ".xyz", ""};
    const unsigned size = type.vecsize < 1 ? 1 : (type.vecsize > 4 ? 4 : type.vecsize);
    return GlslTypeName(type) + "(" + vec4Value + swizzles[size] + ")";
}

// A value of type widened to a vec4 with Direct3D's defaults for missing components (0, 0, 0, 1).
std::string Widen(const spirv_cross::SPIRType &type, const std::string &value)
{
    switch (type.vecsize) {
    case 1:
        return "vec4(float(" + value + "), 0.0, 0.0, 1.0)";
    case 2:
        return "vec4(vec2(" + value + "), 0.0, 1.0)";
    case 3:
        return "vec4(vec3(" + value + "), 1.0)";
    default:
        return "vec4(" + value + ")";
    }
}

// The first component of a value, for the scalar built-ins (depth, fog, point size).
std::string FirstComponent(const spirv_cross::SPIRType &type, const std::string &value)
{
    return type.vecsize <= 1 ? "float(" + value + ")" : "float(" + value + ".x)";
}

// Values of other semantics travel in a vec4 varying named after the usage and usage index,
// as MojoShader names them, so assembly and HLSL stages meet.
std::string VaryingName(int usage, int index)
{
    return "io_" + std::to_string(usage) + "_" + std::to_string(index);
}

std::string UpperCase(const std::string &text)
{
    std::string upper;
    for (char c : text)
        upper += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return upper;
}

// SPIRV-Cross's complaint about a module said as the construct that causes it; empty when it
// names none a shader author would know.
std::string DescribeTranslationFault(const std::string &what)
{
    if (what.find("combined image sampler") != std::string::npos ||
        what.find("build_combined_image_samplers") != std::string::npos)
        return "a texture is sampled through a texture object or sampler passed to a function, "
               "which this target cannot express: sample it with tex2D (tex1D, tex3D, texCUBE) "
               "on a sampler declared globally";
    return std::string();
}

// One vector of an interface value: an array element, a matrix row (a column of the SPIR-V
// matrix, which holds the rows of the HLSL one), or the value itself.
struct Slot
{
    std::string access; // "[1]", "[1][2]", "" for the value itself
    spirv_cross::SPIRType type;
};

// The vectors of a value in order: array elements (the outermost dimension first), then
// matrix columns.
std::vector<Slot> Slots(const spirv_cross::SPIRType &type)
{
    spirv_cross::SPIRType vector = type;
    vector.array.clear();
    vector.array_size_literal.clear();
    std::vector<Slot> slots(1);
    if (type.columns > 1) {
        vector.columns = 1;
        slots.clear();
        for (uint32_t c = 0; c < type.columns; ++c)
            slots.push_back({"[" + std::to_string(c) + "]", vector});
    } else {
        slots[0].type = vector;
    }
    // SPIRV-Cross lists array sizes innermost first.
    for (size_t d = 0; d < type.array.size(); ++d) {
        const uint32_t size = type.array[d] ? type.array[d] : 1;
        std::vector<Slot> outer;
        for (uint32_t e = 0; e < size; ++e)
            for (const Slot &inner : slots)
                outer.push_back({"[" + std::to_string(e) + "]" + inner.access, inner.type});
        slots.swap(outer);
    }
    return slots;
}

// "vec4 name", "mat4x3 name[2]": a declaration of a private global of the type.
std::string GlslDeclaration(const spirv_cross::SPIRType &type, const std::string &name)
{
    std::string base;
    if (type.columns > 1)
        base = type.columns == type.vecsize
                   ? "mat" + std::to_string(type.columns)
                   : "mat" + std::to_string(type.columns) + "x" + std::to_string(type.vecsize);
    else
        base = GlslTypeName(type);
    std::string dimensions;
    for (size_t d = type.array.size(); d-- > 0;)
        dimensions += "[" + std::to_string(type.array[d] ? type.array[d] : 1) + "]";
    return base + " " + name + dimensions;
}

// glslang splits an array member of an input or output structure into a variable per element
// ("@entryPointOutput.Pair[1]"), each with the member's semantic; Direct3D 9 gives element k
// the semantic index k vectors further on. The vectors before the element named; 0 for others.
int ElementOffset(const std::string &name, const spirv_cross::SPIRType &type)
{
    if (name.empty() || name.back() != ']' || name.find('.') == std::string::npos)
        return 0;
    const size_t open = name.rfind('[');
    if (open == std::string::npos)
        return 0;
    const int element = atoi(name.c_str() + open + 1);
    return element * static_cast<int>(Slots(type).size());
}

// Drops the declaration lines of the named interface variables ("... in vec2 lu_i0;") in one
// pass over the text.
std::string DropDeclarations(const std::string &glsl, const std::set<std::string> &names)
{
    std::string out;
    out.reserve(glsl.size());
    size_t lineStart = 0;
    while (lineStart < glsl.size()) {
        size_t lineEnd = glsl.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = glsl.size();
        bool drop = false;
        if (lineEnd > lineStart && glsl[lineEnd - 1] == ';') {
            // The name ends before the array dimensions, if any.
            size_t nameEnd = lineEnd - 1;
            while (nameEnd > lineStart && glsl[nameEnd - 1] == ']') {
                const size_t open = glsl.rfind('[', nameEnd - 1);
                if (open == std::string::npos || open < lineStart)
                    break;
                nameEnd = open;
            }
            size_t nameStart = nameEnd;
            while (nameStart > lineStart && LuDx9IsIdentifierChar(glsl[nameStart - 1]))
                --nameStart;
            if (nameStart > lineStart && glsl[nameStart - 1] == ' ' &&
                names.count(glsl.substr(nameStart, nameEnd - nameStart)) > 0) {
                const std::string line = glsl.substr(lineStart, lineEnd - lineStart);
                drop = line.find(" in ") != std::string::npos || line.compare(0, 3, "in ") == 0 ||
                       line.find(" out ") != std::string::npos || line.compare(0, 4, "out ") == 0;
            }
        }
        if (!drop)
            out.append(glsl, lineStart, lineEnd - lineStart + (lineEnd < glsl.size() ? 1 : 0));
        lineStart = lineEnd + 1;
    }
    return out;
}

// Where the declarations of the interface go: after the #version line and its extensions (and
// blank lines), before any use.
size_t DeclarationInsertPoint(const std::string &glsl)
{
    size_t at = 0;
    while (at < glsl.size() && (glsl[at] == '#' || glsl[at] == '\n')) {
        const size_t lineEnd = glsl.find('\n', at);
        if (lineEnd == std::string::npos)
            break;
        at = lineEnd + 1;
    }
    return at;
}

// The steps of one translation, in the order Translate runs them. Each names what it maps in
// the SPIR-V before SPIRV-Cross writes the GLSL, which is then given the layer's interface.
class LuDx9GlslTranslator
{
public:
    LuDx9GlslTranslator(const std::vector<uint32_t> &spirv, const LuDx9ShaderTarget &target,
                        int entryLine, LuDx9ShaderCode &code, std::string &messages)
        : m_spirv(spirv)
        , m_compiler(spirv)
        , m_target(target)
        , m_entryLine(entryLine)
        , m_vertex(target.stage == LU_DX9_STAGE_VERTEX)
        , m_stagePrefix(m_vertex ? "lu_vs_" : "lu_ps_")
        , m_code(code)
        , m_messages(messages)
    {
        spirv_cross::CompilerGLSL::Options options = m_compiler.get_common_options();
        options.version = 450;
        options.es = false;
        options.vulkan_semantics = false;
        m_compiler.set_common_options(options);
        m_resources = m_compiler.get_shader_resources();
        m_active = m_compiler.get_active_interface_variables();
    }

    bool Translate(const std::vector<LuDx9HlslGlobal> &globals, const char *profile,
                   std::unique_ptr<LuDx9ConstantTable> &table)
    {
        m_globals = &globals;
        for (const LuDx9HlslGlobal &g : globals) {
            if (g.sourceName.empty())
                continue;
            m_sourceNames[g.name] = g.sourceName;
            m_tableNames[g.sourceName] = g.name;
        }
        if (!BuildConstantTable(globals))
            return false;
        MapConstantBlock();
        if (!MapSamplers())
            return false;
        if (!MapStageInputs() || !MapStageOutputs())
            return false;
        std::string glsl;
        if (!WriteGlsl(glsl) || !GiveGlslTheInterface(glsl))
            return false;
        m_code.stage = m_target.stage;
        m_code.versionToken = m_target.versionToken;
        m_code.target = profile;
        m_code.glsl = "// " + std::string(profile) + "\n" + glsl;
        m_code.constantTable = m_table->Serialize();
        table = std::move(m_table);
        return true;
    }

    // Why SPIRV-Cross (or the interface) could not write the code after Translate failed; empty
    // when the shader was refused with a message.
    const std::string &Fault() const { return m_fault; }

private:
    // An interface variable of the translated code. It becomes a private global that the new
    // main() fills from (inputs) or copies to (outputs) the carriers of its semantic: one per
    // vector of the value (an array element, a matrix row), at consecutive semantic indices as
    // Direct3D 9 gives them registers (float4 t[2] : TEXCOORD3 is TEXCOORD3 and TEXCOORD4).
    struct InterfaceValue
    {
        std::string name;
        spirv_cross::SPIRType type;
        int usage = -1; // LuDx9DeclUsageType of the semantic; -1 for a special carrier
        int index = 0;
        std::string special; // the carrier of VPOS and VFACE, whatever the vector
    };

    // The constant table of the constants the entry point reads: the members of the "$Global"
    // block it uses and the samplers it samples.
    bool BuildConstantTable(const std::vector<LuDx9HlslGlobal> &globals)
    {
        std::set<std::string> usedNames;
        for (const spirv_cross::Resource &block : m_resources.uniform_buffers) {
            if (IsGlobalsBlock(block)) {
                for (const auto &range : m_compiler.get_active_buffer_ranges(block.id))
                    usedNames.insert(m_compiler.get_member_name(block.base_type_id, range.index));
            }
        }
        for (const spirv_cross::Resource &sampler : m_resources.sampled_images)
            if (m_active.count(sampler.id))
                usedNames.insert(m_compiler.get_name(sampler.id));
        std::string error;
        m_table = LuDx9ConstantTable::Build(globals, &usedNames, m_target.versionToken,
                                            m_target.limits, &error);
        if (!m_table) {
            m_messages += error + "\n";
            return false;
        }
        return true;
    }

    bool IsGlobalsBlock(const spirv_cross::Resource &block) const
    {
        return block.name == "$Global" || m_compiler.get_name(block.base_type_id) == "$Global";
    }

    // The "$Global" block: the copies that fill it from the registers, and a name and binding
    // per stage, so both stages' blocks live in one program.
    void MapConstantBlock()
    {
        const spirv_cross::Resource *globalsBlock = nullptr;
        for (const spirv_cross::Resource &block : m_resources.uniform_buffers)
            if (IsGlobalsBlock(block))
                globalsBlock = &block;
        if (!globalsBlock)
            return;
        const spirv_cross::SPIRType &blockType = m_compiler.get_type(globalsBlock->base_type_id);
        for (int topIndex : m_table->TopLevel()) {
            const LuDx9ConstantNode &constant = m_table->Nodes()[static_cast<size_t>(topIndex)];
            if (constant.set == LU_DX9_RS_SAMPLER)
                continue;
            auto source = m_sourceNames.find(constant.name);
            MapMember(blockType, constant,
                      source == m_sourceNames.end() ? constant.name : source->second, 0);
        }
        m_code.blockName = m_stagePrefix + "constants";
        m_code.blockSize = static_cast<uint32_t>(m_compiler.get_declared_struct_size(blockType));
        Name(globalsBlock->base_type_id, m_code.blockName);
        Name(globalsBlock->id, m_stagePrefix + "c");
        m_compiler.set_decoration(globalsBlock->id, spv::DecorationBinding, m_vertex ? 0 : 1);
    }

    // Copies for the member memberName of structType that holds the table node, at its offset
    // within the structure plus structOffset.
    void MapMember(const spirv_cross::SPIRType &structType, const LuDx9ConstantNode &node,
                   const std::string &memberName, uint32_t structOffset)
    {
        for (uint32_t member = 0; member < structType.member_types.size(); ++member) {
            if (m_compiler.get_member_name(structType.self, member) != memberName)
                continue;
            const spirv_cross::SPIRType &memberType =
                m_compiler.get_type(structType.member_types[member]);
            const uint32_t offset = m_compiler.type_struct_member_offset(structType, member);
            const uint32_t arrayStride =
                memberType.array.empty()
                    ? 0
                    : m_compiler.type_struct_member_array_stride(structType, member);
            const uint32_t matrixStride =
                memberType.columns > 1
                    ? m_compiler.type_struct_member_matrix_stride(structType, member)
                    : 0;
            const bool rowMajor =
                m_compiler.has_member_decoration(structType.self, member, spv::DecorationRowMajor);
            AddCopies(node, memberType, structOffset + offset, arrayStride, matrixStride, rowMajor);
            return;
        }
    }

    // Copies of every scalar of a table node laid out in the block as type at offset.
    void AddCopies(const LuDx9ConstantNode &node, const spirv_cross::SPIRType &type,
                   uint32_t offset, uint32_t arrayStride, uint32_t matrixStride, bool rowMajor)
    {
        const auto &nodes = m_table->Nodes();
        if (node.isArray) {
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
                level = &m_compiler.get_type(inner);
                stride = level->array.empty()
                             ? 0
                             : m_compiler.get_decoration(inner, spv::DecorationArrayStride);
            }
            for (size_t element = 0; element < node.items.size(); ++element) {
                size_t rest = element;
                uint32_t elementOffset = offset;
                for (size_t k = sizes.size(); k-- > 0;) {
                    const uint32_t size = sizes[k] ? sizes[k] : 1;
                    elementOffset += static_cast<uint32_t>(rest % size) * strides[k];
                    rest /= size;
                }
                AddCopies(nodes[static_cast<size_t>(node.items[element])], *level, elementOffset, 0,
                          matrixStride, rowMajor);
            }
            return;
        }
        if (node.cls == LU_DX9_PC_STRUCT) {
            if (type.basetype != spirv_cross::SPIRType::Struct)
                return;
            for (int memberIndex : node.members)
                MapMember(type, nodes[static_cast<size_t>(memberIndex)],
                          nodes[static_cast<size_t>(memberIndex)].name, offset);
            return;
        }
        if (node.cls == LU_DX9_PC_OBJECT)
            return;
        uint8_t kind = LuDx9UniformCopy::LU_COPY_FLOAT;
        if (node.type == LU_DX9_PT_BOOL || type.basetype == spirv_cross::SPIRType::Boolean)
            kind = LuDx9UniformCopy::LU_COPY_BOOL;
        else if (type.basetype == spirv_cross::SPIRType::Int)
            kind = LuDx9UniformCopy::LU_COPY_INT;
        else if (type.basetype == spirv_cross::SPIRType::UInt)
            kind = LuDx9UniformCopy::LU_COPY_UINT;
        // A matrix of one row or column is a vector of its scalars in the code (see
        // LuDx9HlslRewriter.h).
        const bool matrix =
            (node.cls == LU_DX9_PC_MATRIX_ROWS || node.cls == LU_DX9_PC_MATRIX_COLUMNS) &&
            type.columns > 1;
        for (unsigned row = 0; row < node.rows; ++row) {
            for (unsigned column = 0; column < node.columns; ++column) {
                LuDx9UniformCopy copy;
                copy.set = static_cast<uint8_t>(node.set);
                copy.kind = kind;
                const LuDx9RegisterComponent place = LuDx9ScalarRegister(node, row, column);
                copy.reg = static_cast<uint16_t>(place.reg);
                copy.comp = static_cast<uint8_t>(place.component);
                if (matrix)
                    copy.offset = rowMajor ? offset + column * matrixStride + row * 4
                                           : offset + row * matrixStride + column * 4;
                else
                    copy.offset = offset + (row * node.columns + column) * 4;
                m_code.copies.push_back(copy);
            }
        }
    }

    // Samplers are named and bound by their register; ones the entry point does not read get
    // names of their own. A sampler it reads without a register in the table would read
    // whatever unit 0 holds, so the compile fails instead.
    bool MapSamplers()
    {
        int unused = 0;
        for (const spirv_cross::Resource &resource : m_resources.sampled_images) {
            const std::string name = m_compiler.get_name(resource.id);
            auto tableName = m_tableNames.find(name);
            LuDx9ConstantHandle constant = m_table->GetConstantByName(
                nullptr,
                tableName == m_tableNames.end() ? name.c_str() : tableName->second.c_str());
            if (!constant || constant->set != LU_DX9_RS_SAMPLER) {
                if (m_active.count(resource.id)) {
                    // The message stands at the declaration the sampler belongs to.
                    const std::string top = name.substr(0, name.find_first_of(".["));
                    const LuDx9HlslGlobal *declared = nullptr;
                    for (const LuDx9HlslGlobal &g : *m_globals)
                        if ((g.sourceName.empty() ? g.name : g.sourceName) == top)
                            declared = &g;
                    m_messages += LuDx9FormatShaderMessage(
                        declared ? declared->file : "", declared ? declared->line : 0, true, 3000,
                        "sampler '" + name +
                            "' is read but has no sampler register (samplers cannot be "
                            "members of a structure)");
                    return false;
                }
                Name(resource.id, m_stagePrefix + "unused" + std::to_string(unused++));
                continue;
            }
            const spirv_cross::SPIRType &type = m_compiler.get_type(resource.type_id);
            LuDx9ShaderSampler sampler;
            sampler.reg = constant->reg;
            sampler.count = type.array.empty() ? 1 : type.array[0];
            sampler.glslName = m_stagePrefix + "s" + std::to_string(constant->reg);
            switch (type.image.dim) {
            case spv::Dim1D:
                sampler.dimension = 1;
                break;
            case spv::Dim3D:
                sampler.dimension = 3;
                break;
            case spv::DimCube:
                sampler.dimension = 6;
                break;
            default:
                sampler.dimension = 2;
                break;
            }
            Name(resource.id, sampler.glslName);
            m_compiler.set_decoration(resource.id, spv::DecorationBinding,
                                      (m_vertex ? LU_DX9_VERTEX_SAMPLER_UNIT_BASE : 0) +
                                          constant->reg);
            m_code.samplers.push_back(sampler);
        }
        return true;
    }

    // An input or output of the entry point without a usable semantic. SPIR-V names a value
    // of the entry point's return "@entryPointOutput" (a member after a '.') and a parameter by
    // its own name.
    bool ReportBadSemantic(const char *direction, const std::string &variable,
                           const std::string &semantic)
    {
        std::string what;
        const std::string output = "@entryPointOutput";
        if (variable.compare(0, output.size(), output) == 0) {
            what = variable.size() > output.size() + 1
                       ? "member '" + variable.substr(output.size() + 1) +
                             "' of the value the entry point returns"
                       : std::string("the value the entry point returns");
        } else {
            what = std::string(direction) + " '" + variable + "' of the entry point";
        }
        m_messages += LuDx9FormatShaderMessage(
            "", m_entryLine, true, 4502,
            semantic.empty() ? what + " has no semantic"
                             : what + " has the semantic '" + semantic +
                                   "', which is not valid for this shader stage");
        return false;
    }

    // Vertex inputs become attributes recorded with their usage (the program places them where
    // the device feeds that usage): a scalar or vector of numbers as it is, anything else (a
    // bool, an array, a matrix) through one vec4 attribute per vector at consecutive usage
    // indices. Pixel inputs read the carriers of their semantic.
    bool MapStageInputs()
    {
        for (const spirv_cross::Resource &resource : m_resources.stage_inputs) {
            const std::string semantic =
                m_compiler.get_decoration_string(resource.id, spv::DecorationUserSemantic);
            const spirv_cross::SPIRType &type = m_compiler.get_type(resource.type_id);
            InterfaceValue value;
            value.type = type;
            const int offset = ElementOffset(m_compiler.get_name(resource.id), type);
            if (m_vertex) {
                if (!LuDx9ParseSemantic(semantic, &value.usage, &value.index))
                    return ReportBadSemantic("input", m_compiler.get_name(resource.id), semantic);
                value.index += offset;
                if (type.basetype != spirv_cross::SPIRType::Boolean && type.array.empty() &&
                    type.columns <= 1) {
                    LuDx9ShaderInput input;
                    input.usage = value.usage;
                    input.usageIndex = value.index;
                    input.glslName = "lu_a" + std::to_string(m_attributes++);
                    Name(resource.id, input.glslName);
                    m_compiler.unset_decoration(resource.id, spv::DecorationLocation);
                    m_code.inputs.push_back(input);
                    continue;
                }
            } else {
                const std::string upper = UpperCase(semantic);
                if (upper == "VPOS" || upper == "SV_POSITION") {
                    // Rows counted from the top of the target, however GL stores it
                    // (lu_vpos_flip, set by the program for each target).
                    value.special = "vec4(gl_FragCoord.x, gl_FragCoord.y * lu_vpos_flip.x + "
                                    "lu_vpos_flip.y, gl_FragCoord.zw)";
                    m_readsFragCoord = true;
                } else if (upper == "VFACE" || upper == "SV_ISFRONTFACE") {
                    value.special = "vec4(gl_FrontFacing ? 1.0 : -1.0)";
                } else if (!LuDx9ParseSemantic(semantic, &value.usage, &value.index)) {
                    return ReportBadSemantic("input", m_compiler.get_name(resource.id), semantic);
                }
                value.index += offset;
            }
            value.name = "lu_i" + std::to_string(m_inputs.size());
            Name(resource.id, value.name);
            m_inputs.push_back(value);
        }
        return true;
    }

    // Vertex outputs go to the carriers of their semantic; pixel colour outputs stay real
    // outputs, one per draw buffer, and DEPTH writes the fragment depth.
    bool MapStageOutputs()
    {
        for (const spirv_cross::Resource &resource : m_resources.stage_outputs) {
            const std::string semantic =
                m_compiler.get_decoration_string(resource.id, spv::DecorationUserSemantic);
            InterfaceValue value;
            if (!LuDx9ParseSemantic(semantic, &value.usage, &value.index))
                return ReportBadSemantic("output", m_compiler.get_name(resource.id), semantic);
            value.type = m_compiler.get_type(resource.type_id);
            value.index += ElementOffset(m_compiler.get_name(resource.id), value.type);
            if (!m_vertex && value.usage == LU_DX9_USAGE_COLOR) {
                const std::string name = "lu_color" + std::to_string(value.index);
                Name(resource.id, name);
                m_compiler.set_decoration(resource.id, spv::DecorationLocation,
                                          static_cast<uint32_t>(value.index));
                continue;
            }
            if (!m_vertex && value.usage != LU_DX9_USAGE_DEPTH)
                return ReportBadSemantic("output", m_compiler.get_name(resource.id), semantic);
            value.name = "lu_o" + std::to_string(m_outputs.size());
            Name(resource.id, value.name);
            m_outputs.push_back(value);
        }
        return true;
    }

    // Where the vector of a semantic travels: a built-in of the compatibility profile, or a
    // generic varying (declared by GiveGlslTheInterface). Vertex inputs that need it get an
    // attribute of their own. scalar tells whether the carrier is a float built-in.
    std::string Carrier(const InterfaceValue &value, int index, bool input, bool &scalar)
    {
        scalar = false;
        if (!value.special.empty())
            return value.special;
        const int usage = value.usage;
        if (m_vertex && input) {
            LuDx9ShaderInput attribute;
            attribute.usage = usage;
            attribute.usageIndex = index;
            attribute.glslName = "lu_a" + std::to_string(m_attributes++);
            m_code.inputs.push_back(attribute);
            m_attributesIn.push_back(attribute.glslName);
            return attribute.glslName;
        }
        if (!m_vertex && !input) { // DEPTH
            scalar = true;
            return "gl_FragDepth";
        }
        if (usage == LU_DX9_USAGE_TEXCOORD && index < 8)
            return "gl_TexCoord[" + std::to_string(index) + "]";
        if (usage == LU_DX9_USAGE_COLOR && index <= 1)
            return index == 0 ? (input ? "gl_Color" : "gl_FrontColor")
                              : (input ? "gl_SecondaryColor" : "gl_FrontSecondaryColor");
        if (usage == LU_DX9_USAGE_FOG) {
            scalar = !input;
            return input ? "vec4(gl_FogFragCoord)" : "gl_FogFragCoord";
        }
        if (!input && (usage == LU_DX9_USAGE_POSITION || usage == LU_DX9_USAGE_POSITIONT))
            return "gl_Position";
        if (!input && usage == LU_DX9_USAGE_PSIZE) {
            scalar = true;
            return "gl_PointSize";
        }
        const std::string varying = VaryingName(usage, index);
        (input ? m_varyingsIn : m_varyingsOut).insert(varying);
        return varying;
    }

    // Names an id of the module as the interface needs it; RenameReservedNames leaves it.
    void Name(uint32_t id, const std::string &name)
    {
        m_compiler.set_name(id, name);
        m_ownNames.insert(id);
    }

    // Names of the code that would meet the ones the interface adds (lu_main, lu_i0, io_5_0
    // ...) or GLSL's main get a prefix: a shader may name a helper function "main".
    void RenameReservedNames()
    {
        uint32_t entryFunction = 0;
        size_t word = 5;
        std::vector<uint32_t> named;
        while (word < m_spirv.size()) {
            const uint32_t count = m_spirv[word] >> 16, opcode = m_spirv[word] & 0xFFFFu;
            if (count == 0 || word + count > m_spirv.size())
                break;
            if (opcode == 15 /* OpEntryPoint */ && count > 2)
                entryFunction = m_spirv[word + 2];
            else if (opcode == 5 /* OpName */ && count > 1)
                named.push_back(m_spirv[word + 1]);
            else if (opcode == 54 /* OpFunction */)
                break; // names come before the functions
            word += count;
        }
        for (uint32_t id : named) {
            if (id == entryFunction || m_ownNames.count(id))
                continue;
            std::string name = m_compiler.get_name(id);
            name = name.substr(0, name.find('('));
            if (name == "main" || name.compare(0, 3, "lu_") == 0 || name.compare(0, 3, "io_") == 0)
                m_compiler.set_name(id, "u_" + name);
        }
    }

    // SPIRV-Cross writes the GLSL of the mapped module; its exceptions stop here.
    bool WriteGlsl(std::string &glsl)
    {
        try {
            RenameReservedNames();
            glsl = m_compiler.compile();
        } catch (const std::exception &e) {
            m_fault = e.what();
            return false;
        }
        return true;
    }

    // The translated interface variables become private globals; the entry point is renamed
    // lu_main and a new main() fills the inputs from their carriers, calls it and copies the
    // outputs to theirs. The version becomes "450 compatibility" for the built-ins.
    bool GiveGlslTheInterface(std::string &glsl)
    {
        std::string declarations;
        std::set<std::string> dropped;
        std::string fill = "\nvoid main()\n{\n", store;
        for (const std::vector<InterfaceValue> *values : {&m_inputs, &m_outputs}) {
            const bool input = values == &m_inputs;
            for (const InterfaceValue &value : *values) {
                dropped.insert(value.name);
                declarations += GlslDeclaration(value.type, value.name) + ";\n";
                int slot = 0;
                for (const Slot &s : Slots(value.type)) {
                    bool scalar = false;
                    const std::string carrier = Carrier(value, value.index + slot++, input, scalar);
                    const std::string place = value.name + s.access;
                    if (input)
                        fill += "    " + place + " = " + Narrow(s.type, carrier) + ";\n";
                    else
                        store += "    " + carrier + " = " +
                                 (scalar ? FirstComponent(s.type, place) : Widen(s.type, place)) +
                                 ";\n";
                }
            }
        }
        glsl = DropDeclarations(glsl, dropped);
        for (const std::string &attribute : m_attributesIn)
            declarations += "in vec4 " + attribute + ";\n";
        for (const std::string &varying : m_varyingsIn)
            declarations += "in vec4 " + varying + ";\n";
        for (const std::string &varying : m_varyingsOut)
            declarations += "out vec4 " + varying + ";\n";
        const size_t mainAt = glsl.find("void main()");
        if (mainAt == std::string::npos) {
            m_fault = "no main function";
            return false;
        }
        glsl.replace(mainAt, 11, "void lu_main()");
        glsl += fill + "    lu_main();\n" + store + "}\n";
        std::string head;
        if (m_readsFragCoord)
            head += "layout(pixel_center_integer) in vec4 gl_FragCoord;\n"
                    "uniform vec2 lu_vpos_flip;\n";
        glsl.insert(DeclarationInsertPoint(glsl), head + declarations + "\n");
        const size_t version = glsl.find("#version 450");
        if (version != std::string::npos)
            glsl.replace(version, 12, "#version 450 compatibility");
        return true;
    }

    const std::vector<uint32_t> &m_spirv;
    spirv_cross::CompilerGLSL m_compiler;
    spirv_cross::ShaderResources m_resources;
    std::unordered_set<spirv_cross::VariableID> m_active; // interface variables the entry uses
    const LuDx9ShaderTarget &m_target;
    const int m_entryLine; // line of the entry point's definition, 0 when unknown
    const bool m_vertex;
    const std::string m_stagePrefix; // "lu_vs_" or "lu_ps_"
    LuDx9ShaderCode &m_code;
    std::string &m_messages;
    std::unique_ptr<LuDx9ConstantTable> m_table;
    std::vector<InterfaceValue> m_inputs, m_outputs;
    std::set<std::string> m_varyingsIn, m_varyingsOut; // generic io_<usage>_<index> varyings
    std::vector<std::string> m_attributesIn;           // vec4 attributes the interface declares
    int m_attributes = 0;                              // vertex attributes named so far (lu_a<n>)
    std::set<uint32_t> m_ownNames;                     // ids the interface named
    std::string m_fault; // why SPIRV-Cross (or the interface) could not write the code
    // Constants whose name in the code differs from the table's (the entry point's uniform
    // parameters), both ways.
    std::map<std::string, std::string> m_sourceNames, m_tableNames;
    const std::vector<LuDx9HlslGlobal> *m_globals = nullptr;
    bool m_readsFragCoord = false;
};

} // namespace

bool LuDx9TranslateSpirvToGlsl(const std::vector<uint32_t> &spirv, const LuDx9ShaderTarget &target,
                               const char *profile, const LuDx9HlslScan &scan,
                               LuDx9ShaderCode &code, std::unique_ptr<LuDx9ConstantTable> &table,
                               std::string &messages, std::string *fault)
{
    std::string what;
    try {
        LuDx9GlslTranslator translator(spirv, target, scan.entryLine, code, messages);
        if (translator.Translate(scan.globals, profile, table))
            return true;
        what = translator.Fault();
        if (what.empty())
            return false; // refused with its message
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &e) {
        what = e.what();
    }
    const std::string described = DescribeTranslationFault(what);
    if (!described.empty()) {
        messages += LuDx9FormatShaderMessage("", scan.entryLine, true, 3000, described);
    } else if (fault) {
        *fault = what;
    } else {
        messages += LuDx9FormatShaderMessage(
            "", scan.entryLine, true, 0,
            "internal compiler error: the code cannot be translated for the target");
    }
    return false;
}
