/*
 * Checks how the trackball moves a camera matrix when it is given a target and the two end points
 * of a mouse drag. RotateCamera, PanCamera and ZoomCamera change the camera in place, so the tests
 * build a fresh matrix or keep a copy to compare with. Rotation also needs a view and a projection
 * matrix, which Scene supplies. The expected numbers follow from simple set-ups, mostly an
 * unrotated camera on the z axis facing a target at the origin.
 */
#include "LuUtilTrackball.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The centre is (320, 240), where several of the drags start.
const LuRect VIEWPORT{0, 0, 640, 480};
const LuVector3D TARGET(0.0f, 0.0f, 0.0f);

// A camera at position looking along +z (rows: side, up, direction, position).
LuMatrix4x4 CameraAt(float x, float y, float z)
{
    LuMatrix4x4 m;
    m.Identity();
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
    return m;
}

// Row 2 ends in 1, which copies the view depth into w for the perspective divide. Depth then maps
// zn to 0 and zf to 1. With 45 degrees yScale is 1 / tan(22.5) = 2.414, and an aspect of 4:3 makes
// the x scale 1.811.
LuMatrix4x4 Perspective(float fovDegrees, float aspect, float zn, float zf)
{
    float yScale = 1.0f / std::tan(fovDegrees * 0.5f * 3.14159265f / 180.0f);
    float values[16] = {
        yScale / aspect,      0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0,
        -zn * zf / (zf - zn), 0};
    return LuMatrix4x4(values);
}

struct Scene
{
    LuMatrix4x4 camera = CameraAt(0.0f, 0.0f, -10.0f);
    LuMatrix4x4 projection = Perspective(45.0f, 640.0f / 480.0f, 1.0f, 100.0f);

    LuMatrix4x4 View() const
    {
        // Inverse works in place, so it is applied to a copy and the scene's camera stays as it
        // is.
        LuMatrix4x4 view(camera);
        view.Inverse();
        return view;
    }
};

LuVector3D Position(const LuMatrix4x4 &m)
{
    return LuVector3D(m[3][0], m[3][1], m[3][2]);
}

// Compares without a tolerance, because an ignored drag must not alter even the last bit. A NaN
// element makes the result false, as NaN differs from itself.
bool SameMatrix(const LuMatrix4x4 &a, const LuMatrix4x4 &b)
{
    for (int i = 0; i < 16; ++i) {
        if (a.GetElements()[i] != b.GetElements()[i])
            return false;
    }
    return true;
}

bool AllFinite(const LuMatrix4x4 &m)
{
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m.GetElements()[i]))
            return false;
    }
    return true;
}

// The vectors are taken by value because Normalize changes them.
float AngleDegrees(LuVector3D a, LuVector3D b)
{
    a.Normalize();
    b.Normalize();
    // Rounding can push the dot product slightly past 1, for which acos would return NaN.
    float c = std::max(-1.0f, std::min(1.0f, a.DotProduct(b)));
    return std::acos(c) * 180.0f / 3.14159265f;
}

} // namespace

TEST(LuUtilTrackballTest, RotationTurnsAboutTheTarget)
{
    struct Case
    {
        LuPoint from;
        LuPoint to;
    };
    const Case cases[] = {
        {{320, 240}, {340, 240}},
        {{320, 240}, {320, 200}},
        {{100, 100}, {130, 140}},
        // A huge drag is cut to at most 90 degrees.
        {{0, 240}, {100000, 240}},
    };
    LuUtilTrackball trackball(LU_COORDINATE_SYSTEM_LEFT_HANDED);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to.x * 1000 + c.to.y);
        // A new scene for each case keeps the turns from adding up.
        Scene scene;
        LuMatrix4x4 before(scene.camera);
        trackball.RotateCamera(VIEWPORT, TARGET, scene.View(), scene.projection, 1.0f, 100.0f,
                               45.0f, c.from, c.to, scene.camera);
        // Stops here on NaN or infinity, since the measurements below would mean nothing.
        ASSERT_TRUE(AllFinite(scene.camera));
        EXPECT_FALSE(SameMatrix(before, scene.camera));
        // The distance to the target stays; the turn is at most 90 degrees.
        EXPECT_NEAR((Position(scene.camera) - TARGET).Magnitude(), 10.0f, 1e-3f);
        // The target is the origin, so the positions are themselves the directions from the
        // target. Another target would have to be subtracted first.
        float turned = AngleDegrees(Position(before), Position(scene.camera));
        EXPECT_GT(turned, 0.01f);
        EXPECT_LE(turned, 90.01f);
        // The camera's axes stay orthonormal.
        LuVector3D side(scene.camera[0][0], scene.camera[0][1], scene.camera[0][2]);
        LuVector3D up(scene.camera[1][0], scene.camera[1][1], scene.camera[1][2]);
        EXPECT_NEAR(side.Magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(side.DotProduct(up), 0.0f, 1e-4f);
    }
}

TEST(LuUtilTrackballTest, HorizontalDragTurnsAboutTheVerticalAxis)
{
    Scene scene;
    LuUtilTrackball trackball(LU_COORDINATE_SYSTEM_LEFT_HANDED);
    // The drag runs from 20 pixels left of the centre to 20 pixels right of it at mid height, so
    // the turn has no vertical part and the camera must stay at y = 0.
    trackball.RotateCamera(VIEWPORT, TARGET, scene.View(), scene.projection, 1.0f, 100.0f, 45.0f,
                           {300, 240}, {340, 240}, scene.camera);
    LuVector3D p = Position(scene.camera);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_GT(std::fabs(p.x), 0.01f);
    // The up row is unchanged by a turn about it.
    EXPECT_NEAR(scene.camera[1][1], 1.0f, 1e-5f);
}

TEST(LuUtilTrackballTest, DegenerateInputLeavesTheCameraUnchanged)
{
    struct Case
    {
        const char *name;
        LuRect viewport;
        float fov;
        LuMatrix4x4 camera;
        LuPoint from;
        LuPoint to;
    };
    // These inputs would lead to a division by zero, a NaN or a turn without an axis. The viewport
    // centred on 0 has a real size, but its opposite edges add up to 0.
    const Case cases[] = {
        {"zero-length drag", VIEWPORT, 45.0f, CameraAt(0, 0, -10), {50, 60}, {50, 60}},
        {"field of view 0", VIEWPORT, 0.0f, CameraAt(0, 0, -10), {300, 240}, {340, 240}},
        {"field of view NaN", VIEWPORT, std::nanf(""), CameraAt(0, 0, -10), {300, 240}, {340, 240}},
        {"empty viewport", LuRect{0, 0, 0, 0}, 45.0f, CameraAt(0, 0, -10), {0, 0}, {10, 0}},
        {"viewport centred on 0",
         LuRect{-50, -40, 50, 40},
         45.0f,
         CameraAt(0, 0, -10),
         {0, 0},
         {10, 0}},
        {"camera at the target", VIEWPORT, 45.0f, CameraAt(0, 0, 0), {300, 240}, {340, 240}},
    };
    LuUtilTrackball trackball(LU_COORDINATE_SYSTEM_LEFT_HANDED);
    Scene scene;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuMatrix4x4 camera(c.camera);
        // View and projection come from the unchanged scene in all cases, and the matrix under
        // test is the separate copy.
        trackball.RotateCamera(c.viewport, TARGET, scene.View(), scene.projection, 1.0f, 100.0f,
                               c.fov, c.from, c.to, camera);
        EXPECT_TRUE(SameMatrix(camera, c.camera));
    }

    // Pan and zoom with the camera exactly at the target.
    LuMatrix4x4 atTarget = CameraAt(1, 2, 3);
    LuMatrix4x4 camera(atTarget);
    // Pan and zoom steps scale with the distance to the target. That distance is 0 here, so drags
    // of 30 and 40 pixels move nothing.
    trackball.PanCamera(LuVector3D(1, 2, 3), {0, 0}, {30, 40}, camera);
    trackball.ZoomCamera(LuVector3D(1, 2, 3), {0, 0}, {0, 40}, camera);
    EXPECT_TRUE(SameMatrix(camera, atTarget));
}

TEST(LuUtilTrackballTest, PanMirrorsHorizontallyBetweenConventions)
{
    struct Case
    {
        LuCoordinateSystem system;
        float expectedX;
    };
    // Distance 10, drag (20, 30): 20 * 10 * 0.001 = 0.2 across, 0.3 up.
    const Case cases[] = {{LU_COORDINATE_SYSTEM_LEFT_HANDED, -0.2f},
                          {LU_COORDINATE_SYSTEM_RIGHT_HANDED, 0.2f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.system));
        LuUtilTrackball trackball(c.system);
        LuMatrix4x4 camera = CameraAt(0, 0, -10);
        // The drag is 20 to the right and 30 down. The sideways sign depends on the convention,
        // while the vertical step is 30 * 10 * 0.001 = 0.3 in both.
        trackball.PanCamera(TARGET, {100, 100}, {120, 130}, camera);
        EXPECT_NEAR(camera[3][0], c.expectedX, 1e-5f);
        EXPECT_NEAR(camera[3][1], 0.3f, 1e-5f);
        EXPECT_NEAR(camera[3][2], -10.0f, 1e-5f);
    }
}

TEST(LuUtilTrackballTest, ZoomStepsAlongTheViewDirection)
{
    struct Case
    {
        int dy;
        float expectedZ;
    };
    // Distance 100: a 10 pixel step moves 1 unit, towards the target for a downward drag.
    const Case cases[] = {{10, -99.0f}, {-10, -101.0f}, {0, -100.0f}, {1000, 0.0f}};
    LuUtilTrackball trackball(LU_COORDINATE_SYSTEM_RIGHT_HANDED);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dy);
        LuMatrix4x4 camera = CameraAt(0, 0, -100);
        trackball.ZoomCamera(TARGET, {0, 0}, {0, c.dy}, camera);
        EXPECT_NEAR(camera[3][2], c.expectedZ, 1e-4f);
        EXPECT_EQ(camera[3][0], 0.0f);
    }
}
