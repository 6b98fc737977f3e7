#include "LuDx9SpirvValidation.h"

#include "LuDx9ShaderMessages.h"

#include <algorithm>
#include <spirv-tools/libspirv.hpp>

namespace {

constexpr uint32_t kOpLine = 8;
constexpr uint32_t kOpNoLine = 317;
constexpr size_t kHeaderWords = 5;

// The line of the last OpLine up to instruction number index (the validator counts them from 1,
// the first after the header), or 0.
int LineOfInstruction(const std::vector<uint32_t> &spirv, size_t index)
{
    int line = 0;
    size_t word = kHeaderWords;
    for (size_t i = 0; i < index && word < spirv.size(); ++i) {
        const uint32_t count = spirv[word] >> 16;
        const uint32_t opcode = spirv[word] & 0xFFFFu;
        if (count == 0 || word + count > spirv.size())
            break;
        if (opcode == kOpLine && count >= 3)
            line = static_cast<int>(spirv[word + 2]);
        else if (opcode == kOpNoLine)
            line = 0;
        word += count;
    }
    return line;
}

} // namespace

namespace {

// One validator per thread: making its context costs as much as validating a small module.
spvtools::SpirvTools &Validator()
{
    thread_local spvtools::SpirvTools tools(SPV_ENV_OPENGL_4_5);
    return tools;
}

// Validates with or without names for the ids in the messages; the first error is kept.
bool Validate(const std::vector<uint32_t> &spirv, bool friendlyNames, std::string *first,
              size_t *position, bool *positioned)
{
    spvtools::SpirvTools &tools = Validator();
    tools.SetMessageConsumer([&](spv_message_level_t level, const char *, const spv_position_t &at,
                                 const char *message) {
        if (level > SPV_MSG_ERROR || !first->empty())
            return;
        *first = message ? message : "";
        *position = at.index;
        *positioned = true;
    });
    spvtools::ValidatorOptions options;
    options.SetFriendlyNames(friendlyNames);
    const bool valid = tools.Validate(spirv.data(), spirv.size(), options);
    // The consumer refers to this call's variables.
    tools.SetMessageConsumer(
        [](spv_message_level_t, const char *, const spv_position_t &, const char *) {});
    return valid;
}

} // namespace

bool LuDx9ValidateSpirv(const std::vector<uint32_t> &spirv, std::string *reason, int *line)
{
    std::string first;
    size_t position = 0;
    bool positioned = false;
    // Naming every id reads the whole module once more, and only a rejection's message uses the
    // names: a valid module is checked without them.
    if (Validate(spirv, false, &first, &position, &positioned))
        return true;
    first.clear();
    positioned = false;
    if (Validate(spirv, true, &first, &position, &positioned))
        return true; // cannot happen: the names change no verdict
    if (reason)
        *reason = first.empty() ? std::string("the module is not valid") : first;
    if (line)
        *line = positioned ? LineOfInstruction(spirv, position) : 0;
    return false;
}

std::string LuDx9DescribeInvalidSpirv(const std::string &reason, int line)
{
    // The validator names the instruction; say which HLSL construct gives it.
    static const struct
    {
        const char *instruction;
        int code;
        const char *text;
    } constructs[] = {
        {"OpBitcast", 3017,
         "asfloat, asint or asuint cannot reinterpret this value: its type has no bits of the "
         "size asked for (a bool, or a value of another size)"},
        {"OpCompositeConstruct", 3017,
         "a constructor is given values that do not make up the type it builds (for example a "
         "matrix built from a smaller matrix)"},
        {"OpConvert", 3017, "this conversion between types is not possible"},
        {"OpVectorShuffle", 3000, "a swizzle names components the value does not have"},
        {"OpLoad", 3000, "a value is read in a way the target cannot express"},
        {"OpStore", 3000, "a value is written in a way the target cannot express"},
    };
    for (const auto &c : constructs)
        if (reason.find(c.instruction) != std::string::npos)
            return LuDx9FormatShaderMessage("", line, true, c.code, c.text);
    // The validator speaks of SPIR-V, which the author never wrote: the message says only that
    // the compiler failed on this line.
    return LuDx9FormatShaderMessage(
        "", line, true, 0, "internal compiler error: the code made for this line is not valid");
}

namespace {

enum SpirvOpType : uint32_t {
    LU_OP_LINE = 8,
    LU_OP_ENTRY_POINT = 15,
    LU_OP_TYPE_BOOL = 20,
    LU_OP_TYPE_VECTOR = 23,
    LU_OP_TYPE_MATRIX = 24,
    LU_OP_NAME = 5,
    LU_OP_MEMBER_NAME = 6,
    LU_OP_DECORATE = 71,
    LU_OP_MEMBER_DECORATE = 72,
    LU_OP_SAMPLE_IMPLICIT = 87,
    LU_OP_SAMPLE_DREF_IMPLICIT = 89,
    LU_OP_SAMPLE_DREF_EXPLICIT = 90,
    LU_OP_SAMPLE_PROJ_DREF_IMPLICIT = 93,
    LU_OP_SAMPLE_PROJ_DREF_EXPLICIT = 94,
    LU_OP_BITCAST = 124,
    LU_OP_DPDX = 207,
    LU_OP_FWIDTH_COARSE = 215,
    LU_OP_KILL = 252,
    LU_OP_NO_LINE = 317,
};
constexpr uint32_t kImageOperandBias = 0x1;
constexpr uint32_t kExecutionModelVertex = 0;

} // namespace

bool LuDx9CheckSpirvForTarget(const std::vector<uint32_t> &spirv, LuDx9SpirvFault *fault)
{
    bool vertex = false;
    int line = 0;
    // Bool types (scalars and vectors) and the values of those types, by id (below the
    // module's bound, held at a size no compile's module comes near).
    const size_t bound = spirv.size() > 3 ? std::min<size_t>(spirv[3], 1u << 22) : 0;
    std::vector<bool> boolType(bound, false), boolValue(bound, false);
    auto isBool = [](const std::vector<bool> &set, uint32_t id) {
        return id < set.size() && set[id];
    };
    auto found = [&](int code, const char *text) {
        if (fault) {
            fault->line = line;
            fault->code = code;
            fault->text = text;
        }
        return false;
    };
    for (size_t word = kHeaderWords; word < spirv.size();) {
        const uint32_t count = spirv[word] >> 16, opcode = spirv[word] & 0xFFFFu;
        if (count == 0 || word + count > spirv.size())
            break;
        const uint32_t *w = &spirv[word];
        word += count;
        switch (opcode) {
        case LU_OP_LINE:
            line = count >= 3 ? static_cast<int>(w[2]) : 0;
            continue;
        case LU_OP_NO_LINE:
            line = 0;
            continue;
        case LU_OP_ENTRY_POINT:
            vertex = count > 1 && w[1] == kExecutionModelVertex;
            continue;
        case LU_OP_TYPE_BOOL:
            if (count > 1 && w[1] < boolType.size())
                boolType[w[1]] = true;
            continue;
        case LU_OP_TYPE_VECTOR:
        case LU_OP_TYPE_MATRIX:
            if (count > 3 && (w[3] < 2 || w[3] > 4))
                return found(opcode == LU_OP_TYPE_VECTOR ? 3052 : 3053,
                             opcode == LU_OP_TYPE_VECTOR
                                 ? "vector dimension must be between 1 and 4"
                                 : "matrix dimensions must be between 1 and 4");
            if (opcode == LU_OP_TYPE_VECTOR && count > 3 && isBool(boolType, w[2]) &&
                w[1] < boolType.size())
                boolType[w[1]] = true;
            continue;
        case LU_OP_BITCAST:
            if (count > 3 && (isBool(boolType, w[1]) || isBool(boolValue, w[3])))
                return found(3017, "asfloat, asint or asuint cannot reinterpret this value: its "
                                   "type has no bits of the size asked for (a bool, or a value "
                                   "of another size)");
            break;
        case LU_OP_NAME:
        case LU_OP_MEMBER_NAME:
        case LU_OP_DECORATE:
        case LU_OP_MEMBER_DECORATE:
            continue; // their first operand is a target, not a result type
        default:
            break;
        }
        if (vertex) {
            if (opcode == LU_OP_KILL)
                return found(4532, "clip and discard can only be used in a pixel shader");
            if (opcode >= LU_OP_DPDX && opcode <= LU_OP_FWIDTH_COARSE)
                return found(4532, "ddx, ddy and fwidth can only be used in a pixel shader");
            if (opcode >= LU_OP_SAMPLE_IMPLICIT && opcode <= LU_OP_SAMPLE_PROJ_DREF_EXPLICIT) {
                // The odd opcodes take an implicit level of detail; the image operands follow
                // the coordinate, and the depth reference of the Dref forms.
                const bool implicit = (opcode - LU_OP_SAMPLE_IMPLICIT) % 2 == 0;
                const bool dref = opcode == LU_OP_SAMPLE_DREF_IMPLICIT ||
                                  opcode == LU_OP_SAMPLE_DREF_EXPLICIT ||
                                  opcode == LU_OP_SAMPLE_PROJ_DREF_IMPLICIT ||
                                  opcode == LU_OP_SAMPLE_PROJ_DREF_EXPLICIT;
                const size_t operands = dref ? 6 : 5;
                if (implicit || (count > operands && (w[operands] & kImageOperandBias)))
                    return found(4532, "a vertex shader samples textures at a level it names "
                                       "(tex2Dlod): sampling with a bias or an implicit level "
                                       "can only be used in a pixel shader");
            }
        }
        // Instructions with a result type: word 1 the type, word 2 the result.
        if (count > 2 && isBool(boolType, w[1]) && w[2] < boolValue.size())
            boolValue[w[2]] = true;
    }
    return true;
}
