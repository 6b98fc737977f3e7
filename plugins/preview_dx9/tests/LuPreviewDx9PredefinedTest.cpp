// The value each predefined semantic gets for a known viewport, mouse, time and camera.
#include "LuPreviewDx9Predefined.h"

#include "LuCamera.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuMatrixVariable.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuPreviewDx9CameraMath.h"
#include "LuTestHost.h"
#include "LuVectorVariable.h"
#include "LuVertexArray.h"
#include "LuVertexElementArray.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

LuPreviewFrameInputs FrameInputs()
{
    LuPreviewFrameInputs in;
    in.width = 200.0f;
    in.height = 100.0f;
    in.mouseX = 50;
    in.mouseY = 25;
    in.left = 1;
    in.middle = 0;
    in.right = 1;
    in.fps = 30.0;
    in.timeElapsed = 0.25;
    in.t = 1.5f;
    in.period = 4.0f;
    in.random = [] { return 0.75f; };
    return in;
}

TEST(LuPreviewPredefinedTest, FrameSemantics)
{
    const float t = 1.5f, s = 1.5f / 4.0f, a = 1.5f / 4.0f * 6.2831855f;
    const struct
    {
        const char16_t *semantic;
        LuPreviewValueKindType kind;
        std::vector<float> values;
    } cases[] = {
        {u"ViewportWidth", LU_PREVIEW_VALUE_FLOAT, {200}},
        {u"ViewportHeight", LU_PREVIEW_VALUE_FLOAT, {100}},
        {u"ViewportWidthInverse", LU_PREVIEW_VALUE_FLOAT, {0.005f}},
        {u"ViewportHeightInverse", LU_PREVIEW_VALUE_FLOAT, {0.01f}},
        {u"ViewportDimensions", LU_PREVIEW_VALUE_DYNAMIC, {200, 100}},
        {u"ViewportDimensionsInverse", LU_PREVIEW_VALUE_DYNAMIC, {0.005f, 0.01f}},
        {u"MouseCoordinateX", LU_PREVIEW_VALUE_FLOAT, {50}},
        {u"MouseCoordinateY", LU_PREVIEW_VALUE_FLOAT, {25}},
        {u"MouseCoordinateXNDC", LU_PREVIEW_VALUE_FLOAT, {0.25f}},
        {u"MouseCoordinateYNDC", LU_PREVIEW_VALUE_FLOAT, {0.25f}},
        {u"MouseCoordinateXY", LU_PREVIEW_VALUE_DYNAMIC, {50, 25}},
        {u"MouseCoordinateXYNDC", LU_PREVIEW_VALUE_DYNAMIC, {0.25f, 0.25f}},
        {u"MouseCoordsPacked", LU_PREVIEW_VALUE_VECTOR, {50, 25, 0.25f, 0.25f}},
        {u"LeftMouseButton", LU_PREVIEW_VALUE_FLOAT, {1}},
        {u"MiddleMouseButton", LU_PREVIEW_VALUE_FLOAT, {0}},
        {u"RightMouseButton", LU_PREVIEW_VALUE_FLOAT, {1}},
        {u"MouseButtonsPacked", LU_PREVIEW_VALUE_VECTOR, {1, 0, 1, 0}},
        {u"RandomFraction3PerEffect", LU_PREVIEW_VALUE_FLOAT, {0.75f}},
        {u"FPS", LU_PREVIEW_VALUE_FLOAT, {30}},
        {u"TimeElapsed", LU_PREVIEW_VALUE_FLOAT, {0.25f}},
        {u"Time0_X", LU_PREVIEW_VALUE_FLOAT, {t}},
        {u"CosTime0_X", LU_PREVIEW_VALUE_FLOAT, {std::cos(t)}},
        {u"SinTime0_X", LU_PREVIEW_VALUE_FLOAT, {std::sin(t)}},
        {u"TanTime0_X", LU_PREVIEW_VALUE_FLOAT, {std::tan(t)}},
        {u"TimeCyclePeriod", LU_PREVIEW_VALUE_FLOAT, {4}},
        {u"Time0_1", LU_PREVIEW_VALUE_FLOAT, {s}},
        {u"CosTime0_1", LU_PREVIEW_VALUE_FLOAT, {std::cos(s)}},
        {u"SinTime0_1", LU_PREVIEW_VALUE_FLOAT, {std::sin(s)}},
        {u"TanTime0_1", LU_PREVIEW_VALUE_FLOAT, {std::tan(s)}},
        {u"Time0_2PI", LU_PREVIEW_VALUE_FLOAT, {a}},
        {u"CosTime0_2PI", LU_PREVIEW_VALUE_FLOAT, {std::cos(a)}},
        {u"SinTime0_2PI", LU_PREVIEW_VALUE_FLOAT, {std::sin(a)}},
        {u"TanTime0_2PI", LU_PREVIEW_VALUE_FLOAT, {std::tan(a)}},
        {u"Time0_X_Packed", LU_PREVIEW_VALUE_VECTOR, {t, std::cos(t), std::sin(t), std::tan(t)}},
        {u"Time0_1_Packed", LU_PREVIEW_VALUE_VECTOR, {s, std::cos(s), std::sin(s), std::tan(s)}},
        {u"Time0_2PI_Packed", LU_PREVIEW_VALUE_VECTOR, {a, std::cos(a), std::sin(a), std::tan(a)}},
    };
    LuPreviewFrameInputs in = FrameInputs();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.semantic, c.semantic + std::u16string(c.semantic).size()));
        LuPreviewValue value;
        ASSERT_TRUE(LuPreviewFrameValue(c.semantic, in, value));
        EXPECT_EQ(c.kind, value.kind);
        ASSERT_EQ(int(c.values.size()), value.count);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(c.values[i], value.v[i], 1e-5f) << i;
    }
    LuPreviewValue value;
    EXPECT_FALSE(LuPreviewFrameValue(u"PassIndex", in, value)) << "a per-pass semantic";
    EXPECT_FALSE(LuPreviewFrameValue(u"viewportwidth", in, value)) << "names compare exactly";
}

// A period below 1 second divides Time0_1 by 1; Time0_2PI divides by the period itself; a period
// of 0 gives angle 0 instead of not-a-number.
TEST(LuPreviewPredefinedTest, ShortAndZeroPeriods)
{
    LuPreviewFrameInputs in = FrameInputs();
    in.t = 0.25f;
    in.period = 0.5f;
    LuPreviewValue value;
    ASSERT_TRUE(LuPreviewFrameValue(u"Time0_1", in, value));
    EXPECT_FLOAT_EQ(0.25f, value.v[0]);
    ASSERT_TRUE(LuPreviewFrameValue(u"Time0_2PI", in, value));
    EXPECT_NEAR(3.1415927f, value.v[0], 1e-5f);
    in.period = 0.0f;
    for (const char16_t *semantic : {u"Time0_2PI", u"CosTime0_2PI", u"SinTime0_2PI",
                                     u"TanTime0_2PI", u"Time0_1", u"Time0_2PI_Packed"}) {
        ASSERT_TRUE(LuPreviewFrameValue(semantic, in, value));
        for (int i = 0; i < value.count; ++i)
            EXPECT_FALSE(std::isnan(value.v[i]));
    }
    // A zero viewport: inverses of 1, NDC coordinates divided by 0 without failure.
    in.width = in.height = 0.0f;
    ASSERT_TRUE(LuPreviewFrameValue(u"ViewportWidthInverse", in, value));
    EXPECT_FLOAT_EQ(1.0f, value.v[0]);
    ASSERT_TRUE(LuPreviewFrameValue(u"MouseCoordinateXNDC", in, value));
    EXPECT_TRUE(std::isinf(value.v[0]));
}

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
        in.view = LuPreviewViewMatrix(*camera);
        in.projection = LuPreviewProjectionMatrix(60, 200, 100, 2, 500);
        in.passIndex = 3;
        in.fov = 60;
        in.nearPlane = 2;
        in.farPlane = 500;
        in.random = [] { return 0.5f; };
    }
    void TearDown() override
    {
        delete camera;
        LuHostTest::TearDown();
    }
    LuMatrix4x4 Matrix(const char16_t *semantic)
    {
        LuPreviewValue value;
        EXPECT_TRUE(LuPreviewPassValue(semantic, in, value));
        EXPECT_EQ(LU_PREVIEW_VALUE_MATRIX, value.kind);
        return LuMatrix4x4(value.v);
    }
    static void ExpectMatrix(const LuMatrix4x4 &a, const LuMatrix4x4 &b)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(a.GetElements()[i], b.GetElements()[i], 1e-4f) << i;
    }

    LuCamera *camera = nullptr;
    LuPreviewPassInputs in;
};

TEST_F(LuPreviewPassValueTest, MatricesAreHandedOverTransposed)
{
    LuMatrix4x4 v = in.view, p = in.projection, vp = v * p;
    LuMatrix4x4 vt = v, pt = p, vpt = vp;
    vt.Transpose();
    pt.Transpose();
    vpt.Transpose();
    LuMatrix4x4 identity;
    identity.Identity();
    for (const char16_t *s :
         {u"World", u"WorldInverse", u"WorldTranspose", u"WorldInverseTranspose"})
        ExpectMatrix(identity, Matrix(s));
    ExpectMatrix(vt, Matrix(u"View"));
    ExpectMatrix(vt, Matrix(u"WorldView"));
    ExpectMatrix(v, Matrix(u"ViewTranspose"));
    ExpectMatrix(pt, Matrix(u"Projection"));
    ExpectMatrix(p, Matrix(u"ProjectionTranspose"));
    ExpectMatrix(vpt, Matrix(u"ViewProjection"));
    ExpectMatrix(vpt, Matrix(u"WorldViewProjection"));
    ExpectMatrix(vp, Matrix(u"WorldViewProjectionTranspose"));
    LuMatrix4x4 vi = v;
    ASSERT_TRUE(vi.Inverse());
    LuMatrix4x4 vit = vi;
    vit.Transpose();
    ExpectMatrix(vit, Matrix(u"ViewInverse"));
    ExpectMatrix(vi, Matrix(u"ViewInverseTranspose"));
    // The inverse of the handed-over view projection undoes it.
    ExpectMatrix(Matrix(u"ViewProjection") * Matrix(u"ViewProjectionInverse"), identity);
}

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
        LuPreviewValue value;
        ASSERT_TRUE(LuPreviewPassValue(c.semantic, in, value));
        ASSERT_EQ(int(c.values.size()), value.count);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(c.values[i], value.v[i], 1e-4f) << i;
    }
}

TEST_F(LuPreviewPassValueTest, ModelValuesNeedAModel)
{
    LuPreviewValue value;
    EXPECT_FALSE(LuPreviewPassValue(u"ModelCentroid", in, value));
    LuMeshModelContainer container;
    LuMeshModel *mesh = container.CreateNewMeshModel();
    container.AddMeshModel(mesh);
    LuVertexArray *vertices = mesh->GetVertexArray();
    vertices->SetNumVertices(2, false);
    vertices->CreateVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    LuVertexElementArray *p =
        vertices->GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    const float corners[2][3] = {{-1, -2, -3}, {3, 4, 5}};
    std::memcpy(p->GetBuffer(0), corners[0], 12);
    std::memcpy(p->GetBuffer(1), corners[1], 12);
    // Only vertices a primitive uses count for the bounds.
    mesh->SetPrimitiveType(LU_PRIMITIVE_LINE_LIST);
    ASSERT_TRUE(mesh->SetNumIndices(2, false));
    mesh->GetIndices()[0] = 0;
    mesh->GetIndices()[1] = 1;
    container.SetBoundBoxDirty(true);
    container.SetCentroidDirty(true);
    in.model = &container;
    const struct
    {
        const char16_t *semantic;
        std::vector<float> values;
    } cases[] = {
        {u"ModelCentroid", {1, 1, 1}},
        {u"ModelBoundingBoxTopLeftCorner", {-1, 4, 5}},
        {u"ModelBoundingBoxBottomRightCorner", {3, -2, -3}},
        {u"ModelBoundingBoxCenter", {1, 1, 1}},
        {u"ModelBoundingSphereCenter", {1, 1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.semantic, c.semantic + std::u16string(c.semantic).size()));
        ASSERT_TRUE(LuPreviewPassValue(c.semantic, in, value));
        EXPECT_EQ(LU_PREVIEW_VALUE_DYNAMIC, value.kind);
        ASSERT_EQ(3, value.count);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.values[size_t(i)], value.v[i], 1e-4f);
    }
    ASSERT_TRUE(LuPreviewPassValue(u"ModelBoundingSphereRadius", in, value));
    EXPECT_GT(value.v[0], 0.0f);
}

using LuPreviewWriteTest = LuHostTest;

// Dynamic variables get every element, laid out as one row or one column; nodes of another kind
// than the value's stay as they are.
TEST_F(LuPreviewWriteTest, ValuesGoIntoTheirKindOfNode)
{
    LuPreviewValue three;
    three.kind = LU_PREVIEW_VALUE_DYNAMIC;
    three.count = 3;
    three.v[0] = 1, three.v[1] = 2, three.v[2] = 3;
    for (bool oneRow : {true, false}) {
        SCOPED_TRACE(oneRow);
        LuDynamicVariable table;
        ASSERT_TRUE(table.SetNumRows(oneRow ? 1 : 3));
        ASSERT_TRUE(table.SetNumColumns(oneRow ? 3 : 1));
        ASSERT_TRUE(LuPreviewWriteValue(&table, three));
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(float(i + 1),
                            oneRow ? table.GetFloatData(0, i) : table.GetFloatData(i, 0));
    }
    LuFloatVariable scalar;
    scalar.SetValue(7.0f);
    EXPECT_FALSE(LuPreviewWriteValue(&scalar, three));
    EXPECT_FLOAT_EQ(7.0f, scalar.GetValue());
    LuPreviewValue one;
    one.kind = LU_PREVIEW_VALUE_FLOAT;
    one.count = 1;
    one.v[0] = 4.0f;
    ASSERT_TRUE(LuPreviewWriteValue(&scalar, one));
    EXPECT_FLOAT_EQ(4.0f, scalar.GetValue());
    LuVectorVariable vector;
    EXPECT_FALSE(LuPreviewWriteValue(&vector, one));
    LuMatrixVariable matrix;
    EXPECT_FALSE(LuPreviewWriteValue(&matrix, one));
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
