/*
 * Grows axis-aligned boxes point by point and carries them through matrices. The union with a box
 * is two point unions, so the empty flag is handled in one place. A transformed box is collected
 * from its corners in a fresh, empty result.
 */
#include "LuBoundBox.h"

#include "LuMatrix4x4.h"

#include <algorithm>

LuBoundBox::LuBoundBox()
    : m_empty(true)
    , m_min(0.0f, 0.0f, 0.0f)
    , m_max(0.0f, 0.0f, 0.0f)
{}

LuBoundBox::LuBoundBox(const LuVector3D &min, const LuVector3D &max)
    : m_empty(false)
    , m_min(min)
    , m_max(max)
{}

void LuBoundBox::Union(const LuVector3D &p)
{
    // The first point replaces both corners. Otherwise a default box given (5, 5, 5) would also
    // reach back to (0, 0, 0).
    if (m_empty) {
        m_min = p;
        m_max = p;
        m_empty = false;
        return;
    }
    m_min.x = std::min(m_min.x, p.x);
    m_min.y = std::min(m_min.y, p.y);
    m_min.z = std::min(m_min.z, p.z);
    m_max.x = std::max(m_max.x, p.x);
    m_max.y = std::max(m_max.y, p.y);
    m_max.z = std::max(m_max.z, p.z);
}

void LuBoundBox::Union(const LuBoundBox &b)
{
    // Copies first: b may be this box.
    LuVector3D bMin = b.m_min;
    LuVector3D bMax = b.m_max;
    Union(bMin);
    Union(bMax);
}

LuVector3D LuBoundBox::GetCenter() const
{
    return (m_min + m_max) / 2.0f;
}

LuVector3D LuBoundBox::GetRange() const
{
    if (m_empty)
        return LuVector3D(0.0f, 0.0f, 0.0f);
    return m_max - m_min;
}

void LuBoundBox::GetCornerVertices(LuVector3D *out) const
{
    out[0] = LuVector3D(m_min.x, m_min.y, m_min.z);
    out[1] = LuVector3D(m_max.x, m_min.y, m_min.z);
    out[2] = LuVector3D(m_max.x, m_max.y, m_min.z);
    out[3] = LuVector3D(m_min.x, m_max.y, m_min.z);
    out[4] = LuVector3D(m_min.x, m_min.y, m_max.z);
    out[5] = LuVector3D(m_max.x, m_min.y, m_max.z);
    out[6] = LuVector3D(m_max.x, m_max.y, m_max.z);
    out[7] = LuVector3D(m_min.x, m_max.y, m_max.z);
}

LuBoundBox LuBoundBox::operator*(const LuMatrix4x4 &m) const
{
    // After a rotation any corner can be the outermost, so two are not enough. The result can be
    // larger than the shape: a square of side 1 turned by 45 degrees gets a box of side about
    // 1.414.
    LuVector3D corners[8];
    GetCornerVertices(corners);
    LuBoundBox result;
    for (const LuVector3D &corner : corners)
        result.Union(m.TransformPoint(corner));
    return result;
}
