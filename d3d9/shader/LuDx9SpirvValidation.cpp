#include "LuDx9SpirvValidation.h"

#include "LuDx9ShaderMessages.h"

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
    // The validator's first line says what is wrong; the instruction listing after it does not
    // help a shader author.
    std::string said = reason.substr(0, reason.find('\n'));
    return LuDx9FormatShaderMessage("", line, true, 3000,
                                    "this code cannot be compiled for the target: " + said);
}
