// SPIR-V from glslang checked with SPIRV-Tools' validator before SPIRV-Cross reads it:
// SPIRV-Cross assumes a valid module and aborts on some invalid ones. Internal to the shader
// library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True when spirv is a valid OpenGL 4.5 module. Otherwise reason receives the validator's
// first complaint and, when line is given, the source line of the rejected instruction (from
// the module's OpLine instructions; 0 when it has none).
bool LuDx9ValidateSpirv(const std::vector<uint32_t> &spirv, std::string *reason, int *line);

// The compile error for an invalid module, in the host's line format: what the validator
// rejected said as the HLSL construct that produced it.
std::string LuDx9DescribeInvalidSpirv(const std::string &reason, int line);
