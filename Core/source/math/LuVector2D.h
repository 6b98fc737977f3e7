// Two-component single-precision vector (texture coordinates, screen positions).
#pragma once

#include "LuCoreAPI.h"

class LU_CORE_API LuVector2D
{
public:
    // The default constructor leaves the components unset; callers assign them.
    LuVector2D() = default;
    LuVector2D(float x_, float y_)
        : x(x_)
        , y(y_)
    {}
    LuVector2D(const LuVector2D &) = default;
    LuVector2D &operator=(const LuVector2D &) = default;

    float x;
    float y;
};
