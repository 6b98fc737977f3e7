// Axis-aligned bounding box with an empty flag. An empty box has no extent; its corners mean
// nothing until the first point is added.
#pragma once

#include "LuCoreAPI.h"
#include "LuVector3D.h"

class LuMatrix4x4;

class LU_CORE_API LuBoundBox
{
public:
    // Empty, corners (0, 0, 0).
    LuBoundBox();
    // Not empty, with the given corners.
    LuBoundBox(const LuVector3D &min, const LuVector3D &max);
    LuBoundBox(const LuBoundBox &) = default;
    LuBoundBox &operator=(const LuBoundBox &) = default;

    // Sets or reads the flag only; the corners are not touched.
    void SetEmpty(bool empty) { m_empty = empty; }
    bool IsEmpty() const { return m_empty; }

    LuVector3D &GetMin() { return m_min; }
    const LuVector3D &GetMin() const { return m_min; }
    LuVector3D &GetMax() { return m_max; }
    const LuVector3D &GetMax() const { return m_max; }

    // Grows the box to hold p; an empty box becomes the single point p.
    void Union(const LuVector3D &p);
    // Union with b's two corners, whether or not b is flagged empty (callers test the flag
    // first when an empty box must not count).
    void Union(const LuBoundBox &b);

    // (min + max) / 2, whatever the flag.
    LuVector3D GetCenter() const;
    // max - min, or (0, 0, 0) for an empty box.
    LuVector3D GetRange() const;
    // Writes the 8 corners: the face z = min counter-clockwise from min, (min.x, min.y),
    // (max.x, min.y), (max.x, max.y), (min.x, max.y), then the face z = max in the same order.
    void GetCornerVertices(LuVector3D *out) const;

    // The box around the 8 corners, each transformed as a point by m; never empty.
    LuBoundBox operator*(const LuMatrix4x4 &m) const;

private:
    bool m_empty;
    LuVector3D m_min;
    LuVector3D m_max;
};
