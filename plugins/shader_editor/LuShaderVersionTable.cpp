/*
 * Maps shader target names to consecutive version numbers and formats the texts of the status
 * panes. Each lookup picks the vertex or pixel list by the pixelShader flag, and a version is the
 * list's first number plus the position found, so the arrays and the two first-version constants
 * together define the numbering. HLSL shaders are numbered by their stored target, assembly code
 * by a token found in its text.
 */
#include "LuShaderVersionTable.h"

#include "LuHLSLShader.h"
#include "LuShader.h"
#include "LuStr.h"

// Positions are part of the numbering: vs_2_sw at index 2 is 1 + 2 = 3. Inserting or reordering a
// target changes the numbers of others.
const char16_t *const LU_VERTEX_TARGETS[LU_VERTEX_TARGET_COUNT] = {u"vs_1_1", u"vs_2_0", u"vs_2_sw",
                                                                   u"vs_3_0", u"vs_3_sw"};
const char16_t *const LU_PIXEL_TARGETS[LU_PIXEL_TARGET_COUNT] = {
    u"ps_1_1", u"ps_1_2", u"ps_1_3",  u"ps_1_4", u"ps_2_0",
    u"ps_2_a", u"ps_2_b", u"ps_2_sw", u"ps_3_0", u"ps_3_sw"};

const char16_t *const LU_INSTRUCTION_COUNT_NA = u"Instruction Count : N/A";
const char16_t *const LU_NO_DISASSEMBLY_PREFIX = u"No available";
const char16_t *const LU_CARET_LINE_INITIAL = u"Ln 0, Col 0";

namespace {

const int kFirstVertexVersion = 1;
// Follows directly on the five vertex targets, 1 + 5 = 6, so a version number also tells the
// shader kind.
const int kFirstPixelVersion = 6;

// The same token with points in place of the underscores: "ps_2_sw" -> "ps.2.sw".
std::u16string Dotted(const char16_t *token)
{
    std::u16string text(token);
    for (char16_t &c : text)
        if (c == u'_')
            c = u'.';
    return text;
}

} // namespace

int LuShaderVersionOfTarget(const LuWChar *target, bool pixelShader)
{
    const char16_t *const *list = pixelShader ? LU_PIXEL_TARGETS : LU_VERTEX_TARGETS;
    int count = pixelShader ? LU_PIXEL_TARGET_COUNT : LU_VERTEX_TARGET_COUNT;
    int first = pixelShader ? kFirstPixelVersion : kFirstVertexVersion;
    if (target)
        for (int i = 0; i < count; ++i)
            if (std::u16string(target) == list[i])
                return first + i;
    return first;
}

int LuGetShaderVersion(LuShader *shader)
{
    if (!shader)
        return 0;
    // The cast gives null for a shader that is not an LuHLSLShader, and the null target then
    // yields the first version of its kind.
    const LuHLSLShader *hlsl = dynamic_cast<const LuHLSLShader *>(shader);
    return LuShaderVersionOfTarget(hlsl ? hlsl->GetTarget().GetBuffer() : nullptr,
                                   shader->IsPixelShader());
}

int LuFindAssemblyShaderVersion(const std::u16string &code, bool pixelShader)
{
    if (code.empty())
        return 0;
    const char16_t *const *list = pixelShader ? LU_PIXEL_TARGETS : LU_VERTEX_TARGETS;
    int count = pixelShader ? LU_PIXEL_TARGET_COUNT : LU_VERTEX_TARGET_COUNT;
    int first = pixelShader ? kFirstPixelVersion : kFirstVertexVersion;
    // Table order decides, not the place in the code: a text with ps_3_0 at the top and ps_2_0 in
    // a later comment gives 6 + 4 = 10.
    for (int i = 0; i < count; ++i)
        if (code.find(Dotted(list[i])) != std::u16string::npos ||
            code.find(list[i]) != std::u16string::npos)
            return first + i;
    return first;
}

int LuFindAssemblyShaderVersion(LuShader *shader)
{
    if (!shader)
        return 0;
    const LuString<LuWChar> &code = shader->GetShaderCode();
    return LuFindAssemblyShaderVersion(std::u16string(code.GetBuffer(), code.GetLength()),
                                       shader->IsPixelShader());
}

int LuFindTargetIndex(const LuWChar *target, bool pixelShader)
{
    const char16_t *const *list = pixelShader ? LU_PIXEL_TARGETS : LU_VERTEX_TARGETS;
    int count = pixelShader ? LU_PIXEL_TARGET_COUNT : LU_VERTEX_TARGET_COUNT;
    if (target)
        for (int i = 0; i < count; ++i)
            if (LuStrICmpW(target, list[i], -1) == 0)
                return i;
    return -1;
}

std::u16string LuFormatInstructionCount(int alu, int tex, int maxOp, int maxTex)
{
    LuString<LuWChar> text;
    if (maxTex > 0)
        text.Format(u"Instruction Count :  ALU(%d) + Tex(%d) = Total(%d).  Max Op = %d ( %d tex )",
                    alu, tex, alu + tex, maxOp, maxTex);
    else
        text.Format(u"Instruction Count :  ALU(%d) + Tex(%d) = Total(%d).  Max Op = %d", alu, tex,
                    alu + tex, maxOp);
    return LuStdString(text);
}

bool LuIsDisassemblyUnavailable(const LuWChar *disassembly)
{
    if (!disassembly)
        return false;
    std::u16string prefix(LU_NO_DISASSEMBLY_PREFIX);
    // compare clamps the range to the length of the text, so a text shorter than the prefix is
    // simply unequal.
    return std::u16string(disassembly).compare(0, prefix.size(), prefix) == 0;
}

std::u16string LuFormatCaretLine(int row, int column)
{
    LuString<LuWChar> text;
    text.Format(u"Ln %d,Col %d", row, column);
    return LuStdString(text);
}
