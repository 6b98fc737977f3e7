// Reading and writing float vectors in vertex element buffers. The buffers are plain bytes, so
// values are copied rather than reached through cast pointers. Callers pass a vertex within
// the array.
#pragma once

#include "LuVector2D.h"
#include "LuVector3D.h"
#include "LuVertexElementArray.h"

#include <cstring>

inline LuVector3D LuReadVertexVector3(const LuVertexElementArray *array, int vertex)
{
    float f[3];
    std::memcpy(f, array->GetBuffer(vertex), sizeof(f));
    return LuVector3D(f[0], f[1], f[2]);
}

inline void LuWriteVertexVector3(LuVertexElementArray *array, int vertex, const LuVector3D &v)
{
    const float f[3] = {v.x, v.y, v.z};
    std::memcpy(array->GetBuffer(vertex), f, sizeof(f));
}

inline LuVector2D LuReadVertexVector2(const LuVertexElementArray *array, int vertex)
{
    float f[2];
    std::memcpy(f, array->GetBuffer(vertex), sizeof(f));
    return LuVector2D(f[0], f[1]);
}
