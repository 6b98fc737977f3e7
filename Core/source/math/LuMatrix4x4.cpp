/*
 * Does matrix algebra on one flat array in which element (r, c) sits at r * 4 + c. Scale and
 * Rotate multiply on the right, so their effect comes after what the matrix already does; Rotate
 * builds a full matrix for this and goes through the product operators. The default constructor
 * sets nothing, so the elements must be filled, for instance by Identity, before an operation that
 * reads them.
 */
#include "LuMatrix4x4.h"

#include <cmath>
#include <cstring>

LuMatrix4x4::LuMatrix4x4(const float *values)
{
    std::memcpy(m_elements, values, sizeof(m_elements));
}

LuMatrix4x4::LuMatrix4x4(const LuMatrix4x4 &other)
{
    std::memcpy(m_elements, other.m_elements, sizeof(m_elements));
}

LuMatrix4x4::~LuMatrix4x4()
{}

LuMatrix4x4 &LuMatrix4x4::operator=(const LuMatrix4x4 &other)
{
    // memmove allows source and destination to be the same memory, so assigning a matrix to itself
    // is defined.
    std::memmove(m_elements, other.m_elements, sizeof(m_elements));
    return *this;
}

void LuMatrix4x4::SetEntries(float value)
{
    for (float &e : m_elements)
        e = value;
}

void LuMatrix4x4::SetEntries(const float *values)
{
    // The values may overlap this matrix's own elements, as when they come from GetElements.
    std::memmove(m_elements, values, sizeof(m_elements));
}

void LuMatrix4x4::Identity()
{
    // The diagonal lies at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m_elements[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void LuMatrix4x4::Transpose()
{
    for (int r = 0; r < 4; ++r) {
        // Starting right of the diagonal swaps each pair once; a full loop would swap every pair
        // back.
        for (int c = r + 1; c < 4; ++c) {
            float t = m_elements[r * 4 + c];
            m_elements[r * 4 + c] = m_elements[c * 4 + r];
            m_elements[c * 4 + r] = t;
        }
    }
}

void LuMatrix4x4::Translate(float x, float y, float z)
{
    // This equals multiplying on the right by a translation matrix as long as the fourth column is
    // (0, 0, 0, 1).
    m_elements[12] += x;
    m_elements[13] += y;
    m_elements[14] += z;
}

void LuMatrix4x4::Scale(float x, float y, float z)
{
    // Multiplying on the right by a diagonal matrix scales the columns.
    for (int r = 0; r < 4; ++r) {
        // The fourth row is scaled too, so an earlier translation grows with the rest: 10 along x
        // scaled by 2 becomes 20.
        m_elements[r * 4 + 0] *= x;
        m_elements[r * 4 + 1] *= y;
        m_elements[r * 4 + 2] *= z;
    }
}

void LuMatrix4x4::Rotate(float x, float y, float z, float angle, LuAngleType type)
{
    float radians = LuAngleToRadians(angle, type);

    // The formula below needs a unit axis, so callers may pass any non-zero length: (0, 0, 2)
    // becomes (0, 0, 1).
    float inverseLength = 1.0f / std::sqrt(x * x + y * y + z * z);
    x *= inverseLength;
    y *= inverseLength;
    z *= inverseLength;

    float c = std::cos(radians);
    float s = std::sin(radians);
    float t = 1.0f - c;

    // Laid out for row vectors: 90 degrees about z has c = 0, s = 1 and t = 1, so the first row is
    // (0, 1, 0) and the point (1, 0, 0) moves to (0, 1, 0).
    const float rotation[16] = {1.0f - t * (y * y + z * z),
                                t * x * y + s * z,
                                t * x * z - s * y,
                                0.0f,
                                t * x * y - s * z,
                                1.0f - t * (x * x + z * z),
                                t * y * z + s * x,
                                0.0f,
                                t * x * z + s * y,
                                t * y * z - s * x,
                                1.0f - t * (x * x + y * y),
                                0.0f,
                                0.0f,
                                0.0f,
                                0.0f,
                                1.0f};
    *this *= LuMatrix4x4(rotation);
}

bool LuMatrix4x4::Inverse()
{
    // This points at the live elements, so all results go to locals and adj first, and the matrix
    // is written only once nothing more is read from it.
    const float *a = m_elements;
    // 2 x 2 sub-determinants of the upper two rows (s) and of the lower two rows (c).
    float s0 = a[0] * a[5] - a[4] * a[1];
    float s1 = a[0] * a[6] - a[4] * a[2];
    float s2 = a[0] * a[7] - a[4] * a[3];
    float s3 = a[1] * a[6] - a[5] * a[2];
    float s4 = a[1] * a[7] - a[5] * a[3];
    float s5 = a[2] * a[7] - a[6] * a[3];

    float c5 = a[10] * a[15] - a[14] * a[11];
    float c4 = a[9] * a[15] - a[13] * a[11];
    float c3 = a[9] * a[14] - a[13] * a[10];
    float c2 = a[8] * a[15] - a[12] * a[11];
    float c1 = a[8] * a[14] - a[12] * a[10];
    float c0 = a[8] * a[13] - a[12] * a[9];

    // The adjugate: the transposed matrix of cofactors.
    float adj[16] = {a[5] * c5 - a[6] * c4 + a[7] * c3,     -a[1] * c5 + a[2] * c4 - a[3] * c3,
                     a[13] * s5 - a[14] * s4 + a[15] * s3,  -a[9] * s5 + a[10] * s4 - a[11] * s3,

                     -a[4] * c5 + a[6] * c2 - a[7] * c1,    a[0] * c5 - a[2] * c2 + a[3] * c1,
                     -a[12] * s5 + a[14] * s2 - a[15] * s1, a[8] * s5 - a[10] * s2 + a[11] * s1,

                     a[4] * c4 - a[5] * c2 + a[7] * c0,     -a[0] * c4 + a[1] * c2 - a[3] * c0,
                     a[12] * s4 - a[13] * s2 + a[15] * s0,  -a[8] * s4 + a[9] * s2 - a[11] * s0,

                     -a[4] * c3 + a[5] * c1 - a[6] * c0,    a[0] * c3 - a[1] * c1 + a[2] * c0,
                     -a[12] * s3 + a[13] * s1 - a[14] * s0, a[8] * s3 - a[9] * s1 + a[10] * s0};

    // Expansion along the first column: sum over k of element (k, 0) times adjugate (0, k).
    float determinant = a[0] * adj[0] + a[4] * adj[1] + a[8] * adj[2] + a[12] * adj[3];
    // Tested before the division and before any write. Scaling one axis by 0, for example, makes
    // the determinant 0.
    if (determinant == 0.0f)
        return false; // the matrix keeps its values

    float inverseDeterminant = 1.0f / determinant;
    for (int i = 0; i < 16; ++i)
        m_elements[i] = adj[i] * inverseDeterminant;
    return true;
}

LuMatrix4x4 LuMatrix4x4::operator*(const LuMatrix4x4 &b) const
{
    // Starts unset, which is fine because the loops assign all 16 elements. Being separate, it
    // leaves both operands intact while they are read.
    LuMatrix4x4 product;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m_elements[r * 4 + k] * b.m_elements[k * 4 + c];
            product.m_elements[r * 4 + c] = sum;
        }
    }
    return product;
}

// The product is finished in a temporary before the assignment, so b may be this matrix.
LuMatrix4x4 &LuMatrix4x4::operator*=(const LuMatrix4x4 &b)
{
    *this = *this * b;
    return *this;
}

LuVector3D LuMatrix4x4::TransformPoint(const LuVector3D &p) const
{
    const float *e = m_elements;
    // The implied w of 1 adds the translation row. The fourth column is not read, so there is no
    // perspective division.
    return LuVector3D(p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12],
                      p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13],
                      p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]);
}

LuVector3D LuMatrix4x4::TransformVector(const LuVector3D &v) const
{
    const float *e = m_elements;
    // With an implied w of 0 the fourth row drops out; the length still changes if the matrix
    // scales.
    return LuVector3D(v.x * e[0] + v.y * e[4] + v.z * e[8], v.x * e[1] + v.y * e[5] + v.z * e[9],
                      v.x * e[2] + v.y * e[6] + v.z * e[10]);
}

void LuMatrix4x4::CopyTo(float *out) const
{
    // The target may overlap the matrix's own elements.
    std::memmove(out, m_elements, sizeof(m_elements));
}

// Unlike CopyTo, out must not overlap this matrix: the write to out[4] at r = 0, c = 1 would
// replace an element that is read later.
void LuMatrix4x4::CopyToTranspose(float *out) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c * 4 + r] = m_elements[r * 4 + c];
}
