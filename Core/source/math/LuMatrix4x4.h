// 4 x 4 single-precision matrix in the row-vector convention: a point is a row vector
// multiplied on the left (v x M), elements are stored row by row and the translation sits in
// the fourth row. v x (A x B) applies A first, then B.
#pragma once

#include "LuAngle.h"
#include "LuCoreAPI.h"
#include "LuVector3D.h"

class LU_CORE_API LuMatrix4x4
{
public:
    // The default constructor leaves the elements unset; callers usually call Identity.
    LuMatrix4x4() {}
    // 16 values, row by row.
    explicit LuMatrix4x4(const float *values);
    LuMatrix4x4(const LuMatrix4x4 &other);
    virtual ~LuMatrix4x4();

    LuMatrix4x4 &operator=(const LuMatrix4x4 &other);

    // Row r (4 floats); element (r, c) is (*this)[r][c].
    float *operator[](int r) { return m_elements + r * 4; }
    const float *operator[](int r) const { return m_elements + r * 4; }

    // The 16 elements row by row.
    float *GetElements() { return m_elements; }
    const float *GetElements() const { return m_elements; }

    void SetEntries(float value);
    // 16 values, row by row.
    void SetEntries(const float *values);

    void Identity();
    void Transpose();
    // Adds x, y, z to the translation row; no other element changes.
    void Translate(float x, float y, float z);
    // this = this x diag(x, y, z, 1).
    void Scale(float x, float y, float z);
    // this = this x R, R the rotation about the axis (x, y, z) by angle. The axis must not be
    // the zero vector.
    void Rotate(float x, float y, float z, float angle, LuAngleType type);
    // Replaces the matrix by its inverse. A singular matrix (determinant exactly 0) is left
    // unchanged and false is returned.
    bool Inverse();

    // this x b.
    LuMatrix4x4 operator*(const LuMatrix4x4 &b) const;
    // this = this x b.
    LuMatrix4x4 &operator*=(const LuMatrix4x4 &b);

    // (x, y, z, 1) x this, keeping x, y, z.
    LuVector3D TransformPoint(const LuVector3D &p) const;
    // (x, y, z, 0) x this, keeping x, y, z: directions and normals, not translated.
    LuVector3D TransformVector(const LuVector3D &v) const;

    // Writes the 16 elements row by row.
    void CopyTo(float *out) const;
    // Writes the 16 elements column by column: out[c * 4 + r] = element (r, c).
    void CopyToTranspose(float *out) const;

private:
    float m_elements[16];
};
