/*
 * Multiplies a row vector by a matrix with w taking full part, so w = 1 picks up the translation
 * row and w = 0 ignores it.
 */
#include "LuVector4D.h"

#include "LuMatrix4x4.h"

LuVector4D LuVector4D::operator*(const LuMatrix4x4 &m) const
{
    // Row pointers; each result component combines one column across the four rows.
    const float *r0 = m[0];
    const float *r1 = m[1];
    const float *r2 = m[2];
    const float *r3 = m[3];
    return LuVector4D(x * r0[0] + y * r1[0] + z * r2[0] + w * r3[0],
                      x * r0[1] + y * r1[1] + z * r2[1] + w * r3[1],
                      x * r0[2] + y * r1[2] + z * r2[2] + w * r3[2],
                      x * r0[3] + y * r1[3] + z * r2[3] + w * r3[3]);
}

LuVector4D &LuVector4D::operator*=(const LuMatrix4x4 &m)
{
    *this = *this * m;
    return *this;
}
