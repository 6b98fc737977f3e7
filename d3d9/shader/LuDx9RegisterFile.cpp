/*
 * Keeps float, int and bool shader constants in three arrays; each setter that accepts a write
 * raises one shared generation count.
 */
#include "LuDx9RegisterFile.h"

#include <cstring>

LuDx9RegisterFile::LuDx9RegisterFile()
{
    memset(m_float, 0, sizeof(m_float));
    memset(m_int, 0, sizeof(m_int));
    memset(m_bool, 0, sizeof(m_bool));
}

// Writes that run past the end of a file are refused whole, as the device refuses them.
bool LuDx9RegisterFile::SetFloatRegisters(unsigned start, const float *data, unsigned count)
{
    // Testing start first keeps the subtraction from wrapping, and start + count, which could
    // wrap, is never formed.
    if (!data || start > LU_DX9_FLOAT_REGISTERS || count > LU_DX9_FLOAT_REGISTERS - start)
        return false;
    memcpy(m_float[start], data, sizeof(float) * 4 * count);
    // An accepted write of count 0 or of unchanged values also raises it.
    ++m_generation;
    return true;
}

bool LuDx9RegisterFile::SetIntRegisters(unsigned start, const int *data, unsigned count)
{
    if (!data || start > LU_DX9_INT_REGISTERS || count > LU_DX9_INT_REGISTERS - start)
        return false;
    memcpy(m_int[start], data, sizeof(int) * 4 * count);
    ++m_generation;
    return true;
}

bool LuDx9RegisterFile::SetBoolRegisters(unsigned start, const int *data, unsigned count)
{
    if (!data || start > LU_DX9_BOOL_REGISTERS || count > LU_DX9_BOOL_REGISTERS - start)
        return false;
    // Takes one int per register, not four, and stores any nonzero value as 1.
    for (unsigned i = 0; i < count; ++i)
        m_bool[start + i] = data[i] != 0 ? 1 : 0;
    ++m_generation;
    return true;
}
