// The shader-model numbering shared by the instruction counter, the target bar and the status
// lines: vs_1_1 .. vs_3_sw are 1 to 5, ps_1_1 .. ps_3_sw are 6 to 15 (the numbers
// LuMFCShaderASMParser::SetShaderVersion takes).
#pragma once

#include "LuString.h"

#include <string>

class LuShader;

// The compile targets the target bar lists, in list order.
const int LU_VERTEX_TARGET_COUNT = 5;
const int LU_PIXEL_TARGET_COUNT = 10;
extern const char16_t *const LU_VERTEX_TARGETS[LU_VERTEX_TARGET_COUNT];
extern const char16_t *const LU_PIXEL_TARGETS[LU_PIXEL_TARGET_COUNT];

// The version of a compile target (case-sensitive): a vertex shader's target among the vertex
// targets, a pixel shader's among the pixel targets; any other text gives 1 (vertex) or 6
// (pixel).
int LuShaderVersionOfTarget(const LuWChar *target, bool pixelShader);
// The version of an HLSL shader by its target; 0 for a null shader. A shader that has no
// target (assembly, GLSL) counts as an unknown target.
int LuGetShaderVersion(LuShader *shader);

// The version an assembly text declares: the first token of the table order ("ps.1.1" or
// "ps_1_1", then "ps.1.2" ...) found anywhere in the code, comments included; 1 (vertex) or 6
// (pixel) when none is found, 0 for empty code.
int LuFindAssemblyShaderVersion(const std::u16string &code, bool pixelShader);
// The same for a shader node's stored code; 0 for a null shader.
int LuFindAssemblyShaderVersion(LuShader *shader);

// The index of the target in the bar's list for the shader kind, compared ignoring case; -1
// when the list does not hold it.
int LuFindTargetIndex(const LuWChar *target, bool pixelShader);

// The left status pane: "Instruction Count :  ALU(%d) + Tex(%d) = Total(%d).  Max Op = %d",
// followed by " ( %d tex )" when the target allows texture instructions of its own
// (maxTex > 0).
std::u16string LuFormatInstructionCount(int alu, int tex, int maxOp, int maxTex);
// "Instruction Count : N/A": the last compile left no disassembly to count.
extern const char16_t *const LU_INSTRUCTION_COUNT_NA;
// The text a disassembly begins with when the compile produced none.
extern const char16_t *const LU_NO_DISASSEMBLY_PREFIX;
// Whether a disassembly text is the compile's "No available ..." placeholder.
bool LuIsDisassemblyUnavailable(const LuWChar *disassembly);
// The right status pane: "Ln %d,Col %d" with 1-based line and column.
std::u16string LuFormatCaretLine(int row, int column);
// The right status pane before the caret first moves.
extern const char16_t *const LU_CARET_LINE_INITIAL;
