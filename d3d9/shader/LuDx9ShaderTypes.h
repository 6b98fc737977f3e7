// Types shared by the shader half of the Direct3D 9 stand-in: the numeric enumerations of the
// D3DX constant table (register sets, parameter classes and types keep Direct3D 9's values),
// the register sink a constant table writes through, and the include callback of the compiler.
#pragma once

#include <cstdint>
#include <string>

#define LU_DX9_SHADER_API __attribute__((visibility("default")))

// Register files of a shader, numbered as D3DXREGISTER_SET.
enum LuDx9RegisterSetType {
    LU_DX9_RS_BOOL = 0,
    LU_DX9_RS_INT4 = 1,
    LU_DX9_RS_FLOAT4 = 2,
    LU_DX9_RS_SAMPLER = 3,
};

// Parameter classes, numbered as D3DXPARAMETER_CLASS.
enum LuDx9ParameterClassType {
    LU_DX9_PC_SCALAR = 0,
    LU_DX9_PC_VECTOR = 1,
    LU_DX9_PC_MATRIX_ROWS = 2,
    LU_DX9_PC_MATRIX_COLUMNS = 3,
    LU_DX9_PC_OBJECT = 4,
    LU_DX9_PC_STRUCT = 5,
};

// Parameter types, numbered as D3DXPARAMETER_TYPE.
enum LuDx9ParameterType {
    LU_DX9_PT_VOID = 0,
    LU_DX9_PT_BOOL = 1,
    LU_DX9_PT_INT = 2,
    LU_DX9_PT_FLOAT = 3,
    LU_DX9_PT_STRING = 4,
    LU_DX9_PT_TEXTURE = 5,
    LU_DX9_PT_TEXTURE1D = 6,
    LU_DX9_PT_TEXTURE2D = 7,
    LU_DX9_PT_TEXTURE3D = 8,
    LU_DX9_PT_TEXTURECUBE = 9,
    LU_DX9_PT_SAMPLER = 10,
    LU_DX9_PT_SAMPLER1D = 11,
    LU_DX9_PT_SAMPLER2D = 12,
    LU_DX9_PT_SAMPLER3D = 13,
    LU_DX9_PT_SAMPLERCUBE = 14,
};

// Include kinds, numbered as D3DXINCLUDE_TYPE.
enum LuDx9IncludeType {
    LU_DX9_INCLUDE_LOCAL = 0,  // #include "name"
    LU_DX9_INCLUDE_SYSTEM = 1, // #include <name>
};

// Vertex data usages, numbered as D3DDECLUSAGE; shader inputs and outputs are keyed by them.
enum LuDx9DeclUsageType {
    LU_DX9_USAGE_POSITION = 0,
    LU_DX9_USAGE_BLENDWEIGHT = 1,
    LU_DX9_USAGE_BLENDINDICES = 2,
    LU_DX9_USAGE_NORMAL = 3,
    LU_DX9_USAGE_PSIZE = 4,
    LU_DX9_USAGE_TEXCOORD = 5,
    LU_DX9_USAGE_TANGENT = 6,
    LU_DX9_USAGE_BINORMAL = 7,
    LU_DX9_USAGE_TESSFACTOR = 8,
    LU_DX9_USAGE_POSITIONT = 9,
    LU_DX9_USAGE_COLOR = 10,
    LU_DX9_USAGE_FOG = 11,
    LU_DX9_USAGE_DEPTH = 12,
    LU_DX9_USAGE_SAMPLE = 13,
};

enum LuDx9ShaderStageType {
    LU_DX9_STAGE_VERTEX = 0,
    LU_DX9_STAGE_PIXEL = 1,
    LU_DX9_STAGE_TEXTURE = 2, // tx_1_0 texture shaders
};

// Register-file sizes the device keeps per shader stage.
constexpr unsigned LU_DX9_FLOAT_REGISTERS = 256;
constexpr unsigned LU_DX9_INT_REGISTERS = 16;
constexpr unsigned LU_DX9_BOOL_REGISTERS = 16;
constexpr unsigned LU_DX9_SAMPLER_REGISTERS = 16;
// Texture units: pixel sampler s<n> uses unit n, vertex sampler s<n> (D3DVERTEXTEXTURESAMPLER0 + n)
// uses unit LU_DX9_VERTEX_SAMPLER_UNIT_BASE + n.
constexpr unsigned LU_DX9_VERTEX_SAMPLER_UNIT_BASE = 16;

// Direct3D 9 samples a pixel at its integer position, GL at its centre: vertex stages move
// their positions right and down by this many pixels. It is a hair (one 1/256 sub-pixel step)
// short of half a pixel, so that a pixel centre never falls exactly on an edge at a whole
// pixel position, where GL's tie rule would decide instead of Direct3D's top-left rule.
constexpr float LU_DX9_PIXEL_CENTRE_SHIFT = 0.5f - 1.0f / 256.0f;

// Where a constant table writes register values: the device's shader constant files (through
// SetVertexShaderConstantF/I/B or SetPixelShaderConstantF/I/B) or a test register file.
// Counts are in registers (four values for float and int registers, one for bool registers).
class ILuDx9ConstantSink
{
public:
    virtual ~ILuDx9ConstantSink() = default;
    virtual bool SetFloatRegisters(unsigned start, const float *data, unsigned count) = 0;
    virtual bool SetIntRegisters(unsigned start, const int *data, unsigned count) = 0;
    virtual bool SetBoolRegisters(unsigned start, const int *data, unsigned count) = 0;
};

// The compiler's #include callback, shaped like ID3DXInclude. Open hands out the file's bytes
// (owned by the callback until Close); on failure it returns false and may explain why in
// failureReason, which the compiler adds to its message.
class ILuDx9Include
{
public:
    virtual ~ILuDx9Include() = default;
    virtual bool Open(LuDx9IncludeType type, const char *fileName, const void *parentData,
                      const void **data, unsigned *bytes, std::string *failureReason) = 0;
    virtual void Close(const void *data) = 0;
};
