// Four-component single-precision vector: homogeneous points and shader constants.
#pragma once

#include "LuCoreAPI.h"

class LuMatrix4x4;

class LU_CORE_API LuVector4D
{
public:
    // The default constructor leaves the components unset; callers assign them.
    LuVector4D() = default;
    LuVector4D(float x_, float y_, float z_, float w_)
        : x(x_)
        , y(y_)
        , z(z_)
        , w(w_)
    {}
    LuVector4D(const LuVector4D &) = default;
    LuVector4D &operator=(const LuVector4D &) = default;

    // The full row vector (x, y, z, w) times m.
    LuVector4D operator*(const LuMatrix4x4 &m) const;
    LuVector4D &operator*=(const LuMatrix4x4 &m);

    float x;
    float y;
    float z;
    float w;
};
