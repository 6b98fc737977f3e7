// The camera mathematics of the viewer: projection, the home view, the six standard
// views and projection to window pixels.
#include "LuCamera.h"
#include "LuPreviewDx9CameraMath.h"
#include "LuTestHost.h"
#include "LuViewerCamera.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Compares the viewer's camera functions with fixed numbers. Each test sets up a camera or a
// matrix, calls one function and checks the result, and the window test chains the home camera,
// view matrix and projection matrix together. ExpectVector checks each component with a non-fatal
// expectation, so one failure does not hide the other axes.
void ExpectVector(const LuVector3D &expected, const LuVector3D &actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

using LuPreviewCameraTest = LuHostTest;

TEST_F(LuPreviewCameraTest, HomeView)
{
    LuCamera camera;
    // Position and field of view start at other values, so the test fails if the home view leaves
    // either one alone.
    camera.SetPosition(5, 5, 5);
    camera.SetFOV(10);
    LuPreviewHomeCamera(camera);
    ExpectVector(LuVector3D(0, 0, -200), camera.GetPosition());
    ExpectVector(LuVector3D(0, 0, 0), camera.GetLookAtPosition());
    ExpectVector(LuVector3D(0, 1, 0), camera.GetUp());
    EXPECT_FLOAT_EQ(45.0f, camera.GetFOV());
    EXPECT_FLOAT_EQ(1.0f, camera.GetNearClipPlane());
    EXPECT_FLOAT_EQ(1000.0f, camera.GetFarClipPlane());
}

TEST_F(LuPreviewCameraTest, ProjectionMatrix)
{
    // With 90 degrees the vertical scale is 1 / tan(45) = 1, and the aspect 200 / 100 = 2 halves
    // the horizontal one. Depth uses far / (far - near) = 11 / 10 = 1.1 and -near * 1.1 = -1.1.
    // The 1 in p[2][3] copies view depth into w.
    LuMatrix4x4 p = LuPreviewProjectionMatrix(90.0f, 200.0f, 100.0f, 1.0f, 11.0f);
    EXPECT_NEAR(1.0f, p[1][1], 1e-5f);
    EXPECT_NEAR(0.5f, p[0][0], 1e-5f) << "aspect 2";
    EXPECT_NEAR(1.1f, p[2][2], 1e-5f);
    EXPECT_FLOAT_EQ(1.0f, p[2][3]);
    EXPECT_NEAR(-1.1f, p[3][2], 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, p[3][3]);
    // A zero height counts as aspect 1.
    LuMatrix4x4 square = LuPreviewProjectionMatrix(90.0f, 200.0f, 0.0f, 1.0f, 11.0f);
    EXPECT_NEAR(square[1][1], square[0][0], 1e-6f);
}

TEST_F(LuPreviewCameraTest, StandardViews)
{
    const struct
    {
        int command;
        LuVector3D position, up;
    } cases[] = {
        {LU_PREVIEW_VIEW_FRONT, {0, 0, -50}, {0, 1, 0}},
        {LU_PREVIEW_VIEW_BACK, {0, 0, 50}, {0, 1, 0}},
        {LU_PREVIEW_VIEW_LEFT, {-50, 0, 0}, {0, 1, 0}},
        {LU_PREVIEW_VIEW_RIGHT, {50, 0, 0}, {0, 1, 0}},
        {LU_PREVIEW_VIEW_TOP, {0, 50, 0}, {0, 0, 1}},
        {LU_PREVIEW_VIEW_BOTTOM, {0, -50, 0}, {0, 0, -1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        LuCamera camera;
        camera.SetPosition(30, 40, 0); // 50 from the origin
        // The look-at point is off centre on purpose: the camera is about 47.9 from it but 50 from
        // the origin, so the expected 50 shows that distance is measured from the origin.
        camera.SetLookAt(1, 2, 3);
        ASSERT_TRUE(LuPreviewStandardView(camera, c.command));
        ExpectVector(c.position, camera.GetPosition());
        ExpectVector(c.up, camera.GetUp());
        ExpectVector(LuVector3D(0, 0, 0), camera.GetLookAtPosition());
    }
    LuCamera camera;
    // A command outside the six views is refused.
    EXPECT_FALSE(LuPreviewStandardView(camera, 20005));
}

TEST_F(LuPreviewCameraTest, ProjectToWindow)
{
    LuCamera camera;
    LuPreviewHomeCamera(camera);
    LuMatrix4x4 view = LuViewerViewMatrix(camera, LU_VIEWER_LEFT_HANDED);
    LuMatrix4x4 projection = LuPreviewProjectionMatrix(45.0f, 200, 100, 1, 1000);
    LuVector3D out;
    ASSERT_TRUE(LuPreviewProjectToWindow(LuVector3D(0, 0, 0), view, projection, 200, 100, out));
    // The origin lies on the view axis, so it lands in the middle: 200 / 2 and 100 / 2.
    EXPECT_NEAR(100.0f, out.x, 1e-3f);
    EXPECT_NEAR(50.0f, out.y, 1e-3f);
    // From 200 away, half the window height covers 200 * tan(22.5), about 82.8 units, so a point
    // 10 up lands near y = 44.
    ASSERT_TRUE(LuPreviewProjectToWindow(LuVector3D(0, 10, 0), view, projection, 200, 100, out));
    EXPECT_LT(out.y, 50.0f) << "up on the screen is a smaller y";
    // Behind the eye: no position.
    EXPECT_FALSE(LuPreviewProjectToWindow(LuVector3D(0, 0, -300), view, projection, 200, 100, out));
}

} // namespace
