// What the GL side needs to run one shader stage, whichever way it was written: its GLSL, the
// vertex inputs keyed by D3D usage, how its constant registers reach its uniforms and which
// sampler registers it reads. HLSL shaders carry it in their compiled code (a container that
// starts with "LUX9"); assembly shaders are D3D9 bytecode and get it from MojoShader when the
// shader object is created.
#pragma once

#include "LuDx9ShaderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A vertex input (attribute) of the GLSL and the D3D usage it stands for.
struct LuDx9ShaderInput
{
    int usage = LU_DX9_USAGE_POSITION; // LuDx9DeclUsageType
    int usageIndex = 0;
    std::string glslName;
};

// Copies one component of a constant register into the stage's uniform block.
struct LuDx9UniformCopy
{
    enum KindType : uint8_t {
        LU_COPY_FLOAT = 0,
        LU_COPY_INT = 1,
        LU_COPY_BOOL = 2,
        LU_COPY_UINT = 3
    };
    uint8_t set = LU_DX9_RS_FLOAT4; // register file read
    uint8_t comp = 0;               // component of the register (0 for bool registers)
    uint8_t kind = LU_COPY_FLOAT;   // how the block stores the value
    uint16_t reg = 0;
    uint32_t offset = 0; // byte offset in the block
};

// A uniform array filled from consecutive registers (MojoShader's packed register arrays).
struct LuDx9UniformRange
{
    uint8_t set = LU_DX9_RS_FLOAT4;
    uint16_t reg = 0;
    uint16_t count = 1;
    std::string glslName;      // e.g. "ps_uniforms_vec4"
    uint16_t firstElement = 0; // first array element the range fills
};

struct LuDx9ShaderSampler
{
    unsigned reg = 0;     // sampler register s<n>
    unsigned count = 1;   // registers (arrays of samplers)
    std::string glslName; // uniform to point at the texture unit
    int dimension = 2;    // 1, 2, 3, or 6 for a cube
};

// A value a shader defines for a register itself (def/defi/defb), overriding the register file.
struct LuDx9ShaderDefine
{
    uint8_t set = LU_DX9_RS_FLOAT4;
    uint16_t reg = 0;
    float f[4] = {0, 0, 0, 0};
    int i[4] = {0, 0, 0, 0};
};

struct LU_DX9_SHADER_API LuDx9ShaderCode
{
    LuDx9ShaderStageType stage = LU_DX9_STAGE_VERTEX;
    unsigned versionToken = 0;
    std::string target; // "vs_2_0", "ps_3_0" ...
    std::string glsl;
    std::vector<LuDx9ShaderInput> inputs;
    // The uniform block (std140, with the offsets of the copies), or none when blockSize is 0.
    std::string blockName;
    uint32_t blockSize = 0;
    std::vector<LuDx9UniformCopy> copies;
    std::vector<LuDx9UniformRange> ranges;
    std::vector<LuDx9ShaderDefine> defines;
    std::vector<LuDx9ShaderSampler> samplers;
    std::vector<uint8_t> constantTable; // serialized LuDx9ConstantTable (HLSL only)

    std::vector<uint8_t> Serialize() const;
    // Reads a "LUX9" container; null for anything malformed.
    static std::unique_ptr<LuDx9ShaderCode> Deserialize(const uint8_t *data, size_t size);
};

// Magic at the start of an HLSL container ("LUX9", little-endian).
constexpr uint32_t LU_DX9_CONTAINER_MAGIC = 0x3958554C;

// Parses a semantic such as "TEXCOORD3", "COLOR", "SV_Position" into a usage and index.
LU_DX9_SHADER_API bool LuDx9ParseSemantic(const std::string &semantic, int *usage, int *index);
