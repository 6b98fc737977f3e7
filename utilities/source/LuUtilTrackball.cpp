/*
 * Turns mouse drags into changes of a camera matrix that holds the eye position in its fourth row.
 * A rotation orbits the eye around a target, a pan slides it along the camera's own axes, and a
 * zoom moves it along the line to the target. The caller passes both end points of the drag and
 * the matrix is rewritten in place, so there is no begin or end call and no drag state. When the
 * input is degenerate or the result is not finite, the matrix keeps its old value.
 */
#include "LuUtilTrackball.h"

#include <cmath>

namespace {

// The rotation angle is acos(c) times this single-precision factor, in degrees; together with
// the degree factor of LuMatrix4x4::Rotate it turns by exactly -acos(c) radians.
const float ANGLE_FACTOR = -57.295647f;
// Pan and zoom move by the drag in pixels times the distance to the target times this.
const float MOVE_FACTOR = 0.001f;
// The cross product of two unit vectors has the sine of their angle as its length, so turns below
// about 0.00001 radians are skipped; their axis would be rounding noise.
const float MIN_AXIS_LENGTH = 0.00001f;

bool IsFinite(const LuMatrix4x4 &m)
{
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m.GetElements()[i]))
            return false;
    }
    return true;
}

// Points are row vectors multiplied from the left, so the translation sits in the fourth row.
LuVector3D Row3(const LuMatrix4x4 &m)
{
    return LuVector3D(m[3][0], m[3][1], m[3][2]);
}

LuMatrix4x4 Translation(float x, float y, float z)
{
    LuMatrix4x4 m;
    m.Identity();
    m.Translate(x, y, z);
    return m;
}

} // namespace

LuUtilTrackball::LuUtilTrackball(LuCoordinateSystem coordinateSystem)
    : m_coordinateSystem(coordinateSystem)
{}

LuUtilTrackball::~LuUtilTrackball() = default;

void LuUtilTrackball::ScreenToViewSpace(const LuRect &viewport, const LuMatrix4x4 &matrix, float,
                                        float, const LuVector3D &point, LuVector3D &result)
{
    float cx = (viewport.left + viewport.right) * 0.5f;
    float cy = (viewport.top + viewport.bottom) * 0.5f;
    // Maps pixels to -1 ... 1 with y pointing up: in an 800 by 600 viewport at the origin, (600,
    // 150) becomes (0.5, 0.5).
    LuVector3D centred((point.x - cx) / cx, -(point.y - cy) / cy, point.z);
    result = centred * matrix;
}

void LuUtilTrackball::viewToWorldSpace(const LuMatrix4x4 &matrix, const LuVector3D &point,
                                       LuVector3D &result)
{
    result = point * matrix;
}

// Both ends of the drag become world points; the angle between their directions from the target is
// the turn.
void LuUtilTrackball::RotateCamera(const LuRect &viewport, const LuVector3D &target,
                                   const LuMatrix4x4 &viewMatrix,
                                   const LuMatrix4x4 &projectionMatrix, float nearPlane,
                                   float farPlane, float fov, const LuPoint &from,
                                   const LuPoint &to, LuMatrix4x4 &camera) const
{
    // The screen-to-view scaling divides by the viewport's centre and k by the field of view.
    if (viewport.left + viewport.right == 0 || viewport.top + viewport.bottom == 0 || fov == 0.0f ||
        !std::isfinite(fov))
        return;
    int vx = (viewport.left + viewport.right) / 2;
    int vy = (viewport.top + viewport.bottom) / 2;

    // Move the drag so that its midpoint lies at the viewport's centre.
    int mx = (from.x + to.x) / 2;
    int my = (from.y + to.y) / 2;
    // With the centre at 400, a drag from 100 to 140 becomes 380 to 420, so its place on the
    // screen does not matter.
    LuVector3D s0(static_cast<float>(from.x - (mx - vx)), static_cast<float>(from.y - (my - vy)),
                  0.0f);
    LuVector3D s1(static_cast<float>(to.x - (mx - vx)), static_cast<float>(to.y - (my - vy)), 0.0f);

    LuMatrix4x4 inverseProjection(projectionMatrix);
    inverseProjection.Inverse();
    LuMatrix4x4 inverseView(viewMatrix);
    inverseView.Inverse();

    LuVector3D w0, w1;
    ScreenToViewSpace(viewport, inverseProjection, nearPlane, farPlane, s0, w0);
    ScreenToViewSpace(viewport, inverseProjection, nearPlane, farPlane, s1, w1);

    LuVector3D eye = Row3(camera);
    float distance = (target - eye).Magnitude();
    // A field of view of 45 gives 4, one of 90 gives 2. Just x and y are scaled; z keeps the
    // unprojected depth.
    float k = (45.0f / fov) * 4.0f;
    w0.x *= k * distance;
    w0.y *= k * distance;
    w1.x *= k * distance;
    w1.y *= k * distance;

    LuVector3D q0, q1;
    viewToWorldSpace(inverseView, w0, q0);
    viewToWorldSpace(inverseView, w1, q1);

    LuVector3D a = q0 - target;
    a.Normalize();
    LuVector3D b = q1 - target;
    b.Normalize();

    LuVector3D axis = a.CrossProduct(b);
    float length = axis.Normalize();
    // Also false for NaN, so a degenerate input never reaches the rotation.
    if (!(length >= MIN_AXIS_LENGTH))
        return;

    // Rounding can lift the product of unit vectors above 1, where acos gives NaN. The lower limit
    // caps one call's turn at 90 degrees.
    float c = a.DotProduct(b);
    if (c < 0.0f)
        c = 0.0f;
    else if (c > 1.0f)
        c = 1.0f;
    float angle = std::acos(c) * ANGLE_FACTOR;

    LuMatrix4x4 rotation;
    rotation.Identity();
    rotation.Rotate(axis.x, axis.y, axis.z, angle, LU_ANGLE_DEGREES);

    // The leftmost factor applies first: the target moves to the origin, the rotation happens
    // there, and the target moves back, so the eye keeps its distance.
    LuMatrix4x4 result = camera * Translation(-target.x, -target.y, -target.z) * rotation *
                         Translation(target.x, target.y, target.z);
    if (IsFinite(result))
        camera = result;
}

void LuUtilTrackball::PanCamera(const LuVector3D &target, const LuPoint &from, const LuPoint &to,
                                LuMatrix4x4 &camera) const
{
    LuVector3D eye = camera.TransformPoint(LuVector3D(0.0f, 0.0f, 0.0f));
    float distance = (target - eye).Magnitude();
    if (distance == 0.0f)
        return;

    float dx = static_cast<float>(to.x - from.x);
    float dy = static_cast<float>(to.y - from.y);
    // Scaling by the distance keeps the pan in proportion to the view: 50 pixels at distance 20
    // move the camera by 1 unit.
    float tx = dx * distance * MOVE_FACTOR;
    if (m_coordinateSystem == LU_COORDINATE_SYSTEM_LEFT_HANDED)
        tx = -tx;
    float ty = dy * distance * MOVE_FACTOR;

    // Multiplied on the left, the move happens along the camera's own axes.
    LuMatrix4x4 result = Translation(tx, ty, 0.0f) * camera;
    if (IsFinite(result))
        camera = result;
}

void LuUtilTrackball::ZoomCamera(const LuVector3D &target, const LuPoint &from, const LuPoint &to,
                                 LuMatrix4x4 &camera) const
{
    LuVector3D eye = camera.TransformPoint(LuVector3D(0.0f, 0.0f, 0.0f));
    LuVector3D direction = target - eye;
    float distance = direction.Magnitude();
    if (distance == 0.0f)
        return;

    // Dragging down moves towards the target, up moves away. 100 pixels at distance 10 give a step
    // of 1, and steps shrink as the eye gets closer.
    float step = static_cast<float>(to.y - from.y) * distance * MOVE_FACTOR;
    direction.Normalize();
    LuVector3D position = eye + direction * step;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return;
    // Writing just the translation row leaves the camera's orientation as it was.
    camera[3][0] = position.x;
    camera[3][1] = position.y;
    camera[3][2] = position.z;
}
