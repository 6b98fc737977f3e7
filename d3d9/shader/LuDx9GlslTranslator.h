// The back half of the HLSL compiler: one stage's SPIR-V (from glslang's HLSL front end) becomes
// GLSL 4.50 compatibility that speaks the layer's one interface (see LuDx9HlslCompiler.h), with
// the constant table of the stage and the copies that fill its uniform block from the registers.
// Internal to the shader library.
#pragma once

#include "LuDx9ConstantTable.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9HlslDeclarations.h"
#include "LuDx9ShaderCode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Translates spirv for target. The scan's globals are the source's global declarations (register
// bindings intact) the constant table is built from; faults without a place of their own are
// reported at its entry point's line. On success fills code (GLSL, inputs, samplers,
// uniform block and copies, serialized table) and table; on failure appends the reason to
// messages in the host's line format and returns false. When SPIRV-Cross itself fails on the
// module and fault is given, fault receives SPIRV-Cross's words instead of a message, for the
// caller to find the construct that made the module invalid; without fault the message is an
// internal compiler error at the entry point's line.
bool LuDx9TranslateSpirvToGlsl(const std::vector<uint32_t> &spirv, const LuDx9ShaderTarget &target,
                               const char *profile, const LuDx9HlslScan &scan,
                               LuDx9ShaderCode &code, std::unique_ptr<LuDx9ConstantTable> &table,
                               std::string &messages, std::string *fault = nullptr);
