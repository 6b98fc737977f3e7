// HLSL for Direct3D 9 targets, compiled through glslang's HLSL front end (DX9-compatible mode)
// to SPIR-V and through SPIRV-Cross to GLSL 4.50 (compatibility profile), with the constant
// table synthesised by Direct3D 9's register rules.
//
// The GLSL a compile produces speaks one interface whatever the source language, so any vertex
// stage links with any pixel stage (assembly ones included):
// - vertex inputs are attributes recorded with their D3D usage and usage index;
// - values from the vertex to the pixel stage travel by semantic in the compatibility built-ins
//   (TEXCOORDn in gl_TexCoord[n], COLOR0/1 in gl_FrontColor/gl_Color and the secondary colour,
//   FOG in gl_FogFragCoord), other semantics in vec4 varyings named io_<usage>_<index> (the
//   D3DDECLUSAGE number and the usage index, as MojoShader names them); an array or a matrix
//   takes a semantic index per vector (element, row), as Direct3D 9 gives it a register per
//   vector, and a vertex input other than a scalar or vector of numbers reads vec4 attributes;
// - COLORn outputs of a pixel shader go to draw buffer n; VPOS reads the pixel position with a
//   top-left origin, VFACE is +1 for front faces and -1 for back faces;
// - constants live in a std140 uniform block per stage (binding 0 for the vertex stage, 1 for
//   the pixel stage) filled from the D3D register files by the copies the code records;
// - sampler s<n> of a pixel shader reads texture unit n, of a vertex shader unit
//   LU_DX9_VERTEX_SAMPLER_UNIT_BASE + n.
#pragma once

#include "LuDx9ConstantTable.h"
#include "LuDx9ShaderCode.h"
#include "LuDx9ShaderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct LuDx9ShaderTarget
{
    LuDx9ShaderStageType stage = LU_DX9_STAGE_VERTEX;
    unsigned versionToken = 0; // 0xFFFE0300 for vs_3_0, 0xFFFF0200 for ps_2_0 ...
    LuDx9ConstantTable::Limits limits;
    bool software = false; // vs_2_sw, vs_3_sw, ps_2_sw, ps_3_sw
};

// Accepts vs_1_1, vs_2_0, vs_2_sw, vs_3_0, vs_3_sw, ps_1_1 to ps_1_4, ps_2_0, ps_2_a, ps_2_b,
// ps_2_sw, ps_3_0, ps_3_sw and tx_1_0 (exact spelling).
LU_DX9_SHADER_API bool LuDx9ParseShaderTarget(const char *profile, LuDx9ShaderTarget *target);

// Flags of D3DXCompileShader the compiler follows; the others (debug, optimisation, validation)
// have no meaning here and are ignored.
constexpr unsigned LU_DX9_SHADER_PACKMATRIX_COLUMNMAJOR = 1u << 4;
constexpr unsigned LU_DX9_SHADER_PACKMATRIX_ROWMAJOR = 1u << 3;

// Shaped like D3DXCompileShader: compiles source (length bytes, or up to the terminator when
// length is 0) for the profile with the given entry point. include may be null (then every
// #include fails). On success code receives the compiled shader and table its constant table
// (either may be null). messages receives the compiler's messages in the host's line format
// (empty when there are none), on success as on failure. shaderName (may be null) names the
// shader in the message of an internal compiler error.
//
// This is the program's compile: it runs in the compile worker unless the process chose to
// compile in process (LuDx9SetCompileMode, LuDx9CompileWorker.h).
LU_DX9_SHADER_API bool LuDx9CompileShader(const char *source, size_t length, ILuDx9Include *include,
                                          const char *entryPoint, const char *profile,
                                          unsigned flags, std::vector<uint8_t> *code,
                                          std::string *messages,
                                          std::unique_ptr<LuDx9ConstantTable> *table,
                                          const char *shaderName = nullptr);

// The same compile in the calling process, whatever the mode: the worker runs it, and tests and
// tools may call it. Exceptions of the compilers end as a failed compile.
LU_DX9_SHADER_API bool LuDx9CompileShaderInProcess(const char *source, size_t length,
                                                   ILuDx9Include *include, const char *entryPoint,
                                                   const char *profile, unsigned flags,
                                                   std::vector<uint8_t> *code,
                                                   std::string *messages,
                                                   std::unique_ptr<LuDx9ConstantTable> *table);

// LuDx9CompileShaderInProcess for the worker: faulted tells whether an exception ran through
// the compilers (their state may be damaged, so the worker is replaced).
bool LuDx9CompileShaderInProcessChecked(const char *source, size_t length, ILuDx9Include *include,
                                        const char *entryPoint, const char *profile, unsigned flags,
                                        std::vector<uint8_t> *code, std::string *messages,
                                        std::unique_ptr<LuDx9ConstantTable> *table, bool *faulted);

// Whether the GLSL made for a stage compiles and links on its own: glslang's GLSL front end
// checks code's GLSL (4.50 compatibility). On a rejection appends a compile error at line (with
// glslang's first complaint) to messages and returns false. A compile does not run it (it costs
// as much as the compile); tests and tools check code with it.
LU_DX9_SHADER_API bool LuDx9CheckStageGlsl(const LuDx9ShaderCode &code, int line,
                                           std::string &messages);

// The constant table carried by compiled HLSL code; null for assembly bytecode or bad data.
LU_DX9_SHADER_API std::unique_ptr<LuDx9ConstantTable> LuDx9GetShaderConstantTable(const void *code,
                                                                                  size_t size);
