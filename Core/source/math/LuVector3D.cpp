/*
 * Computes vector arithmetic component by component. Normalize builds on Magnitude, and both
 * products with a matrix go through TransformPoint, so they include the translation and suit
 * positions rather than directions.
 */
#include "LuVector3D.h"

#include "LuMatrix4x4.h"

#include <cmath>

float LuVector3D::DotProduct(const LuVector3D &v) const
{
    return x * v.x + y * v.y + z * v.z;
}

LuVector3D LuVector3D::CrossProduct(const LuVector3D &v) const
{
    // The order matters: (1, 0, 0) x (0, 1, 0) is (0, 0, 1), and swapping the operands flips the
    // sign.
    return LuVector3D(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

float LuVector3D::Magnitude() const
{
    return std::sqrt(x * x + y * y + z * z);
}

float LuVector3D::Normalize()
{
    float length = Magnitude();
    // Avoids 0 / 0, which would turn the components into NaN. For comparison, (3, 4, 0) becomes
    // (0.6, 0.8, 0) and returns 5.
    if (length == 0.0f)
        return 0.0f;
    x /= length;
    y /= length;
    z /= length;
    return length;
}

LuVector3D LuVector3D::operator+(const LuVector3D &v) const
{
    return LuVector3D(x + v.x, y + v.y, z + v.z);
}

LuVector3D LuVector3D::operator-(const LuVector3D &v) const
{
    return LuVector3D(x - v.x, y - v.y, z - v.z);
}

LuVector3D &LuVector3D::operator+=(const LuVector3D &v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

LuVector3D &LuVector3D::operator-=(const LuVector3D &v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

LuVector3D LuVector3D::operator*(float s) const
{
    return LuVector3D(x * s, y * s, z * s);
}

LuVector3D &LuVector3D::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

LuVector3D LuVector3D::operator/(float s) const
{
    // One division and three multiplications, so a component can differ in its last bit from x /
    // s.
    float r = 1.0f / s;
    return LuVector3D(x * r, y * r, z * r);
}

LuVector3D &LuVector3D::operator/=(float s)
{
    float r = 1.0f / s;
    x *= r;
    y *= r;
    z *= r;
    return *this;
}

LuVector3D LuVector3D::operator*(const LuMatrix4x4 &m) const
{
    return m.TransformPoint(*this);
}

// TransformPoint returns a new vector, so x, y and z are all read before any is overwritten.
LuVector3D &LuVector3D::operator*=(const LuMatrix4x4 &m)
{
    *this = m.TransformPoint(*this);
    return *this;
}
