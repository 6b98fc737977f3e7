// The per-pass values for a known camera as the Direct3D viewer computes them: its own view
// position and direction beside the shared values, and its random numbers.
#include "LuPreviewDx9Predefined.h"

#include "LuCamera.h"
#include "LuPreviewDx9CameraMath.h"
#include "LuTestHost.h"
#include "LuViewerCamera.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Feeds one camera with easily worked-out vectors through LuPreviewPassValue and compares the
// answer for each semantic in a table. The fixture creates the camera once the host is up, derives
// the view matrix from it and fills the remaining inputs by hand. A separate test draws from the
// real random source instead.
class LuPreviewPassValueTest : public LuHostTest
{
protected:
    void SetUp() override
    {
        LuHostTest::SetUp();
        camera = new LuCamera;
        camera->SetPosition(10, 20, -30);
        camera->SetLookAt(10, 20, 0);
        camera->SetFOV(60);
        camera->SetNearClipPlane(2);
        camera->SetFarClipPlane(500);
        // Built after the position and look-at point are set, since the expected vectors rest on
        // them. The angle and clip planes repeated below must stay equal to the camera's.
        in.view = LuViewerViewMatrix(*camera, LU_VIEWER_LEFT_HANDED);
        in.projection = LuPreviewProjectionMatrix(60, 200, 100, 2, 500);
        in.passIndex = 3;
        in.fov = 60;
        in.nearPlane = 2;
        in.farPlane = 500;
        // A constant in place of a generator gives the random semantic one exact expected value.
        in.random = [] { return 0.5f; };
    }
    void TearDown() override
    {
        delete camera;
        LuHostTest::TearDown();
    }

    LuCamera *camera = nullptr;
    LuViewerPassInputs in;
};

// Look-at minus position is (0, 0, 30), which normalises to the direction (0, 0, 1). The fourth
// component is 0 for the direction but 1 for the side and up vectors.
TEST_F(LuPreviewPassValueTest, CameraVectorsAndScalars)
{
    const struct
    {
        const char16_t *semantic;
        std::vector<float> values;
    } cases[] = {
        {u"ViewPosition", {10, 20, -30, 1}},
        {u"ViewDirection", {0, 0, 1, 0}},
        {u"ViewSideVector", {1, 0, 0, 1}},
        {u"ViewUpVector", {0, 1, 0, 1}},
        {u"FOV", {60}},
        {u"NearClipPlane", {2}},
        {u"FarClipPlane", {500}},
        {u"PassIndex", {3}},
        {u"RandomFraction2PerPass", {0.5f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.semantic, c.semantic + std::u16string(c.semantic).size()));
        LuViewerValue value;
        ASSERT_TRUE(LuPreviewPassValue(c.semantic, in, value));
        ASSERT_EQ(int(c.values.size()), value.count);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(c.values[i], value.v[i], 1e-4f) << i;
    }
}

TEST(LuPreviewRandomTest, FractionsLieInZeroToOne)
{
    for (int i = 0; i < 1000; ++i) {
        float f = LuPreviewRandomFraction();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}

} // namespace
