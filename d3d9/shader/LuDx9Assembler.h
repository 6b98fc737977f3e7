// Direct3D 9 assembly shaders through MojoShader: assembling text to D3D9 bytecode, the
// disassembly text of compiled code, and the translation of any compiled code (D3D9 bytecode
// or an HLSL container) into the GLSL stage description the programs link.
#pragma once

#include "LuDx9ShaderCode.h"
#include "LuDx9ShaderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Shaped like D3DXAssembleShader: assembles vs_1_1 to vs_3_0 and ps_1_1 to ps_3_0 text (length
// bytes, or up to the terminator when 0). include may be null. messages receive the assembler's
// messages in the host's line format ("(LINE): error X2000: text").
LU_DX9_SHADER_API bool LuDx9AssembleShader(const char *source, size_t length,
                                           ILuDx9Include *include, unsigned flags,
                                           std::vector<uint8_t> *code, std::string *messages);

// Shaped like D3DXDisassembleShader: D3D9 bytecode gives its assembly text; compiled HLSL gives
// the GLSL it runs as, under a first comment line naming the target ("// ps_2_0").
LU_DX9_SHADER_API bool LuDx9DisassembleShader(const void *code, size_t size, std::string *text);

// Size in bytes of compiled code, found by walking D3D9 tokens to the end token or reading the
// container's size; 0 when no valid end is found within maxBytes.
LU_DX9_SHADER_API size_t LuDx9ShaderCodeSize(const void *code, size_t maxBytes);

// The stage description of compiled code. error explains a failure.
LU_DX9_SHADER_API std::unique_ptr<LuDx9ShaderCode>
LuDx9TranslateShader(const void *code, size_t size, std::string *error);
