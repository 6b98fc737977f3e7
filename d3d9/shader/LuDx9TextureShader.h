// Texture shaders (tx_1_0): an HLSL function of the texel position (POSITION: float2 for a 2D
// level, float3 for a cube face or a volume slice) and the texel size (PSIZE) that returns the
// texel's colour. It is evaluated for every texel by rendering into a float target and the
// results are read back as RGBA floats, rows from the top.
//
// Positions are texel centres: (x + 0.5) / width and (y + 0.5) / height for a 2D level, with
// (z + 0.5) / depth for a volume slice; on a cube face the direction through the texel centre
// (Direct3D's face order +X, -X, +Y, -Y, +Z, -Z, each coordinate in -1..1). The texel size is
// (1 / width, 1 / height[, 1 / depth]), and 2 / edge on a cube face.
//
// A current GL 4.5 compatibility context is required for every call, including destruction.
#pragma once

#include "LuDx9ConstantTable.h"
#include "LuDx9RegisterFile.h"

#include <memory>
#include <string>
#include <vector>

class LuDx9ShaderProgram;

class LU_DX9_SHADER_API LuDx9TextureShader
{
public:
    // From code compiled for tx_1_0 (LuDx9CompileShader). Null with the reason on failure.
    static std::unique_ptr<LuDx9TextureShader> Create(const void *code, size_t size,
                                                      std::string *error);
    ~LuDx9TextureShader();

    // The function's constants, set to their initialisers' values at creation; change them
    // through the table into the registers before filling.
    const LuDx9ConstantTable *ConstantTable() const { return m_table.get(); }
    LuDx9RegisterFile &Registers() { return m_registers; }

    bool Fill2D(unsigned width, unsigned height, std::vector<float> *rgba);
    bool FillCubeFace(unsigned edge, unsigned face, std::vector<float> *rgba);
    bool FillVolumeSlice(unsigned width, unsigned height, unsigned depth, unsigned slice,
                         std::vector<float> *rgba);

    // Largest edge accepted by the fill functions.
    static constexpr unsigned kMaxEdge = 8192;

private:
    LuDx9TextureShader() = default;
    bool Render(int mode, unsigned width, unsigned height, float depthTexel, float slice,
                unsigned face, std::vector<float> *rgba);

    std::unique_ptr<LuDx9ShaderProgram> m_program;
    std::unique_ptr<LuDx9ConstantTable> m_table;
    LuDx9RegisterFile m_registers;
    LuDx9RegisterFile m_noRegisters;
};
