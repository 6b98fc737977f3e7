// SPIR-V from glslang checked before SPIRV-Cross reads it: SPIRV-Cross assumes a valid module
// and aborts on some invalid ones, and writes GLSL that does not compile for others. Internal to
// the shader library.
//
// SPIRV-Tools' validator reads a module at about a quarter of a millisecond, as long as the rest
// of a compile: every compile runs the check of what glslang is known to get wrong instead, and
// the validator explains a module only after SPIRV-Cross failed on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True when spirv is a valid OpenGL 4.5 module. Otherwise reason receives the validator's
// first complaint and, when line is given, the source line of the rejected instruction (from
// the module's OpLine instructions; 0 when it has none).
bool LuDx9ValidateSpirv(const std::vector<uint32_t> &spirv, std::string *reason, int *line);

// The compile error for an invalid module, in the host's line format: what the validator
// rejected said as the HLSL construct that produced it, or an internal compiler error at the
// line; the validator's own words never reach the author.
std::string LuDx9DescribeInvalidSpirv(const std::string &reason, int line);

// What glslang writes for HLSL the target cannot run, found in one pass over the module:
// asfloat/asint/asuint of a bool (SPIRV-Cross aborts on the bit cast), and in a vertex stage the
// pixel stage's instructions (clip and discard, derivatives, sampling with an implicit level of
// detail or a bias), whose GLSL does not compile, and vectors and matrices of sizes outside 2 to
// 4. line is the source line of the instruction from the module's OpLine instructions (0 when
// it has none); message is the compile error without its location.
struct LuDx9SpirvFault
{
    int line = 0;
    int code = 3000;
    std::string text;
};
bool LuDx9CheckSpirvForTarget(const std::vector<uint32_t> &spirv, LuDx9SpirvFault *fault);
