// Three-component single-precision vector: positions, directions and normals.
#pragma once

#include "LuCoreAPI.h"

class LuMatrix4x4;

class LU_CORE_API LuVector3D
{
public:
    // The default constructor leaves the components unset; callers assign them.
    LuVector3D() = default;
    LuVector3D(float x_, float y_, float z_)
        : x(x_)
        , y(y_)
        , z(z_)
    {}
    LuVector3D(const LuVector3D &) = default;
    LuVector3D &operator=(const LuVector3D &) = default;

    float DotProduct(const LuVector3D &v) const;
    // this x v.
    LuVector3D CrossProduct(const LuVector3D &v) const;
    float Magnitude() const;
    // Scales the vector to length 1 and returns the length it had. A zero vector stays as it
    // is and 0 is returned.
    float Normalize();

    LuVector3D operator+(const LuVector3D &v) const;
    LuVector3D operator-(const LuVector3D &v) const;
    LuVector3D &operator+=(const LuVector3D &v);
    LuVector3D &operator-=(const LuVector3D &v);
    LuVector3D operator*(float s) const;
    LuVector3D &operator*=(float s);
    // Multiplies by 1 / s; s must not be 0.
    LuVector3D operator/(float s) const;
    LuVector3D &operator/=(float s);

    // The point (x, y, z, 1) as a row vector times m; the w of the result is dropped (no
    // perspective division).
    LuVector3D operator*(const LuMatrix4x4 &m) const;
    LuVector3D &operator*=(const LuMatrix4x4 &m);

    float x;
    float y;
    float z;
};
