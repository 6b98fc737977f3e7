// The constant registers of one shader stage as the device keeps them: 256 float4, 16 int4 and
// 16 bool registers. It is the sink a constant table writes into and the source the programs
// upload from, so register writes reach the shader exactly as written.
#pragma once

#include "LuDx9ShaderTypes.h"

#include <cstdint>

// Read access to one stage's register files wherever they are kept (the device keeps its own
// arrays). generation changes whenever a register changes; 0 means "unknown, always upload".
// With stamps, each register carries the generation of its last write (and allChanged the
// generation at which every register was last written at once), so an upload can send only
// the registers written since the generation it last sent; without them every register the
// program reads is sent whenever the generation moved.
struct LuDx9RegisterView
{
    const float *floats = nullptr; // LU_DX9_FLOAT_REGISTERS x 4
    const int *ints = nullptr;     // LU_DX9_INT_REGISTERS x 4
    const int *bools = nullptr;    // LU_DX9_BOOL_REGISTERS
    uint64_t generation = 0;
    const uint64_t *floatStamps = nullptr; // LU_DX9_FLOAT_REGISTERS, or null
    const uint64_t *intStamps = nullptr;   // LU_DX9_INT_REGISTERS
    const uint64_t *boolStamps = nullptr;  // LU_DX9_BOOL_REGISTERS
    uint64_t allChanged = 0;
};

class LU_DX9_SHADER_API LuDx9RegisterFile final : public ILuDx9ConstantSink
{
public:
    LuDx9RegisterFile();

    bool SetFloatRegisters(unsigned start, const float *data, unsigned count) override;
    bool SetIntRegisters(unsigned start, const int *data, unsigned count) override;
    bool SetBoolRegisters(unsigned start, const int *data, unsigned count) override;

    const float *Float(unsigned reg) const
    {
        return m_float[reg < LU_DX9_FLOAT_REGISTERS ? reg : 0];
    }
    const int *Int(unsigned reg) const { return m_int[reg < LU_DX9_INT_REGISTERS ? reg : 0]; }
    int Bool(unsigned reg) const { return m_bool[reg < LU_DX9_BOOL_REGISTERS ? reg : 0]; }
    // Raised by every write; lets uploads skip files that did not change.
    uint64_t Generation() const { return m_generation; }
    LuDx9RegisterView View() const { return {&m_float[0][0], &m_int[0][0], m_bool, m_generation}; }

private:
    float m_float[LU_DX9_FLOAT_REGISTERS][4];
    int m_int[LU_DX9_INT_REGISTERS][4];
    int m_bool[LU_DX9_BOOL_REGISTERS];
    uint64_t m_generation = 1;
};
