// The value each predefined semantic gets for a known viewport, mouse, time, camera and model,
// and how values go into variable nodes.
#include "LuViewerPredefined.h"

#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuMatrixVariable.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuTestHost.h"
#include "LuVectorVariable.h"
#include "LuVertexArray.h"
#include "LuVertexElementArray.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Makes a semantic name printable in a failure trace.
std::string Utf8(const char16_t *text)
{
    return LuTestText(std::u16string(text));
}

// The mouse lies a quarter of the way across and down, 50 / 200 and 25 / 100. Time 1.5 in a period
// of 4 gives a fraction of 0.375. The random source is a constant, so the random semantics have a
// value that can be checked.
LuViewerFrameInputs FrameInputs()
{
    LuViewerFrameInputs in;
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

// One expected value. The number of elements is not stored separately; ExpectValue takes it from
// the size of the list.
struct ValueCase
{
    const char16_t *semantic;
    LuViewerValueKindType kind;
    std::vector<float> values;
};

void ExpectValue(const ValueCase &c, const LuViewerValue &value)
{
    EXPECT_EQ(c.kind, value.kind);
    // Must hold before the loop indexes the value. A failure leaves only this helper, so the
    // calling test goes on with its next row.
    ASSERT_EQ(int(c.values.size()), value.count);
    for (size_t i = 0; i < c.values.size(); ++i)
        EXPECT_NEAR(c.values[i], value.v[i], 1e-4f) << i;
}

TEST(LuViewerPredefinedTest, FrameSemantics)
{
    // The three forms of time: raw 1.5, the fraction 0.375 of the period, and that fraction of a
    // full circle, about 2.356 radians.
    const float t = 1.5f, s = 1.5f / 4.0f, a = 1.5f / 4.0f * 6.2831855f;
    const LuViewerValueKindType F = LU_VIEWER_VALUE_FLOAT, D = LU_VIEWER_VALUE_DYNAMIC,
                                V = LU_VIEWER_VALUE_VECTOR;
    // The expected value is a base class, which is why each row has a second pair of braces around
    // its first three entries.
    struct Case : ValueCase
    {
        bool needsTime;
    };
    // NDC coordinates here are plain fractions of the viewport from its origin, so x = 50 in a
    // width of 200 gives 0.25. Packed buttons carry 0 as their fourth element. Packed times hold
    // the time, its cosine, sine and tangent, in that order. FPS and TimeElapsed count as needing
    // time although they are not derived from t.
    const Case cases[] = {
        {{u"ViewportWidth", F, {200}}, false},
        {{u"ViewportHeight", F, {100}}, false},
        {{u"ViewportWidthInverse", F, {0.005f}}, false},
        {{u"ViewportHeightInverse", F, {0.01f}}, false},
        {{u"ViewportDimensions", D, {200, 100}}, false},
        {{u"ViewportDimensionsInverse", D, {0.005f, 0.01f}}, false},
        {{u"MouseCoordinateX", F, {50}}, false},
        {{u"MouseCoordinateY", F, {25}}, false},
        {{u"MouseCoordinateXNDC", F, {0.25f}}, false},
        {{u"MouseCoordinateYNDC", F, {0.25f}}, false},
        {{u"MouseCoordinateXY", D, {50, 25}}, false},
        {{u"MouseCoordinateXYNDC", D, {0.25f, 0.25f}}, false},
        {{u"MouseCoordsPacked", V, {50, 25, 0.25f, 0.25f}}, false},
        {{u"LeftMouseButton", F, {1}}, false},
        {{u"MiddleMouseButton", F, {0}}, false},
        {{u"RightMouseButton", F, {1}}, false},
        {{u"MouseButtonsPacked", V, {1, 0, 1, 0}}, false},
        {{u"RandomFraction1PerEffect", F, {0.75f}}, false},
        {{u"RandomFraction2PerEffect", F, {0.75f}}, false},
        {{u"RandomFraction3PerEffect", F, {0.75f}}, false},
        {{u"RandomFraction4PerEffect", F, {0.75f}}, false},
        {{u"FPS", F, {30}}, true},
        {{u"TimeElapsed", F, {0.25f}}, true},
        {{u"Time0_X", F, {t}}, true},
        {{u"CosTime0_X", F, {std::cos(t)}}, true},
        {{u"SinTime0_X", F, {std::sin(t)}}, true},
        {{u"TanTime0_X", F, {std::tan(t)}}, true},
        {{u"TimeCyclePeriod", F, {4}}, true},
        {{u"Time0_1", F, {s}}, true},
        {{u"CosTime0_1", F, {std::cos(s)}}, true},
        {{u"SinTime0_1", F, {std::sin(s)}}, true},
        {{u"TanTime0_1", F, {std::tan(s)}}, true},
        {{u"Time0_2PI", F, {a}}, true},
        {{u"CosTime0_2PI", F, {std::cos(a)}}, true},
        {{u"SinTime0_2PI", F, {std::sin(a)}}, true},
        {{u"TanTime0_2PI", F, {std::tan(a)}}, true},
        {{u"Time0_X_Packed", V, {t, std::cos(t), std::sin(t), std::tan(t)}}, true},
        {{u"Time0_1_Packed", V, {s, std::cos(s), std::sin(s), std::tan(s)}}, true},
        {{u"Time0_2PI_Packed", V, {a, std::cos(a), std::sin(a), std::tan(a)}}, true},
    };
    const LuViewerFrameInputs in = FrameInputs();
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(c.semantic));
        // The kind can be asked for without any inputs, and it must agree with the kind of the
        // value computed below.
        EXPECT_EQ(c.kind, LuViewerFrameValueKind(c.semantic));
        EXPECT_EQ(c.needsTime, LuViewerSemanticNeedsTime(c.semantic));
        LuViewerValue value;
        ASSERT_TRUE(LuViewerFrameValue(c.semantic, in, value));
        ExpectValue(c, value);
    }
    // Per-pass semantics, names in another case and unknown names are no frame values.
    for (const char16_t *semantic : {u"PassIndex", u"View", u"viewportwidth", u"Time", u""}) {
        SCOPED_TRACE(Utf8(semantic));
        LuViewerValue value;
        EXPECT_FALSE(LuViewerFrameValue(semantic, in, value));
        // A refused semantic leaves the new value in its initial state, so the kind alone shows
        // that nothing was written.
        EXPECT_EQ(LU_VIEWER_VALUE_NONE, value.kind);
        EXPECT_EQ(LU_VIEWER_VALUE_NONE, LuViewerFrameValueKind(semantic));
        EXPECT_FALSE(LuViewerSemanticNeedsTime(semantic));
    }
}

// A period below 1 second divides Time0_1 by 1; Time0_2PI divides by the period itself. Without
// a period the angle is 0 or the time round the circle, as the viewer asks, never not-a-number.
TEST(LuViewerPredefinedTest, ShortAndZeroPeriods)
{
    const float kPi = 3.1415927f;
    struct Case
    {
        float t, period;
        bool angleWraps;
        float time01, angle;
    };
    // 0.25 of a 0.5 period is half a circle, pi, while Time0_1 divides by 1 and stays 0.25. For t
    // = 7 without a period the wrapped angle is 7 - 2 pi, about 0.717. A negative period is
    // treated like none.
    const Case cases[] = {
        {0.25f, 0.5f, false, 0.25f, kPi},
        {0.25f, 0.5f, true, 0.25f, kPi},
        {1.5f, 0.0f, false, 1.5f, 0.0f},
        {1.5f, 0.0f, true, 1.5f, 1.5f},
        {7.0f, 0.0f, true, 7.0f, 7.0f - 2.0f * kPi},
        {7.0f, -1.0f, false, 7.0f, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " " << c.period << " " << c.angleWraps);
        LuViewerFrameInputs in = FrameInputs();
        in.t = c.t;
        in.period = c.period;
        in.angleWrapsWithoutPeriod = c.angleWraps;
        LuViewerValue value;
        ASSERT_TRUE(LuViewerFrameValue(u"Time0_1", in, value));
        EXPECT_FLOAT_EQ(c.time01, value.v[0]);
        ASSERT_TRUE(LuViewerFrameValue(u"Time0_2PI", in, value));
        EXPECT_NEAR(c.angle, value.v[0], 1e-5f);
        // Dividing by a zero period would give infinity, whose cosine, sine and tangent are not
        // numbers. The derived and packed forms are checked for that as well, not just the angle.
        for (const char16_t *semantic : {u"CosTime0_2PI", u"SinTime0_2PI", u"TanTime0_2PI",
                                         u"Time0_2PI_Packed", u"Time0_1_Packed"}) {
            ASSERT_TRUE(LuViewerFrameValue(semantic, in, value));
            for (int i = 0; i < value.count; ++i)
                EXPECT_FALSE(std::isnan(value.v[i])) << Utf8(semantic);
        }
    }
}

// A zero viewport: inverses of 1, coordinates divided by 0 without failure; no random source:
// the random values are 0.
TEST(LuViewerPredefinedTest, ZeroViewportAndNoRandomSource)
{
    LuViewerFrameInputs in = FrameInputs();
    // The inverses fall back to 1, but the mouse fractions are really divided: 50 / 0 is positive
    // infinity in floating point.
    in.width = in.height = 0.0f;
    in.random = nullptr;
    const struct
    {
        const char16_t *semantic;
        float value;
    } cases[] = {
        {u"ViewportWidthInverse", 1.0f},     {u"ViewportHeightInverse", 1.0f},
        {u"MouseCoordinateXNDC", INFINITY},  {u"MouseCoordinateYNDC", INFINITY},
        {u"RandomFraction1PerEffect", 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Utf8(c.semantic));
        LuViewerValue value;
        ASSERT_TRUE(LuViewerFrameValue(c.semantic, in, value));
        // An exact comparison, because a tolerance check would subtract infinity from infinity and
        // fail.
        EXPECT_EQ(c.value, value.v[0]);
    }
    // Left as constructed, without a random source, so the per-pass random value must be 0 just
    // like the per-effect one.
    LuViewerPassInputs pass;
    LuViewerValue value;
    ASSERT_TRUE(LuViewerPassValue(u"RandomFraction1PerPass", pass, value));
    EXPECT_EQ(0.0f, value.v[0]);
}

// Supplies inputs for the per-pass semantics. The model stays unset, and the test that needs one
// adds it.
class LuViewerPassValueTest : public LuHostTest
{
protected:
    void SetUp() override
    {
        LuHostTest::SetUp();
        // A view that turns a quarter round y and moves, and a perspective projection: both
        // invertible, neither symmetric.
        const float view[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 10, -20, 30, 1};
        const float projection[16] = {1.2f, 0, 0,      0, 0, 2.4f, 0,       0,
                                      0,    0, 1.004f, 1, 0, 0,    -2.008f, 0};
        in.view = LuMatrix4x4(view);
        in.projection = LuMatrix4x4(projection);
        // The scalars all differ, so a semantic that reads the wrong field fails. The random
        // constant also differs from the 0.75 used for frames.
        in.passIndex = 3;
        in.fov = 60;
        in.nearPlane = 2;
        in.farPlane = 500;
        in.random = [] { return 0.5f; };
    }
    // Uses EXPECT checks because the ASSERT forms return without a value and cannot be used in a
    // function that returns a matrix.
    LuMatrix4x4 Matrix(const char16_t *semantic)
    {
        LuViewerValue value;
        EXPECT_TRUE(LuViewerPassValue(semantic, in, value));
        EXPECT_EQ(LU_VIEWER_VALUE_MATRIX, value.kind);
        return LuMatrix4x4(value.v);
    }
    // Compares all 16 elements in storage order, so a matrix that was not transposed fails at the
    // elements off the diagonal.
    static void ExpectMatrix(const LuMatrix4x4 &a, const LuMatrix4x4 &b)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(a.GetElements()[i], b.GetElements()[i], 1e-4f) << i;
    }

    LuViewerPassInputs in;
};

TEST_F(LuViewerPassValueTest, MatricesAreHandedOverTransposed)
{
    // View times projection in this order, as row vectors require: a point is multiplied by the
    // view first.
    LuMatrix4x4 v = in.view, p = in.projection, vp = v * p;
    // Both helpers take the matrix by value because Transpose and Inverse change it in place, and
    // v, p and vp are used again in later rows.
    auto transposed = [](LuMatrix4x4 m) {
        m.Transpose();
        return m;
    };
    auto inverted = [](LuMatrix4x4 m) {
        EXPECT_TRUE(m.Inverse());
        return m;
    };
    LuMatrix4x4 identity;
    identity.Identity();
    // World is the identity, so each World form equals the form without it. A plain semantic is
    // the transposed matrix, and one ending in Transpose is therefore the matrix as stored.
    // Inverting and transposing can be swapped, so the two orders used in the rows differ only by
    // rounding, which the 1e-4 tolerance covers.
    const struct
    {
        const char16_t *semantic;
        LuMatrix4x4 expected;
    } cases[] = {
        {u"World", identity},
        {u"WorldInverse", identity},
        {u"WorldTranspose", identity},
        {u"WorldInverseTranspose", identity},
        {u"View", transposed(v)},
        {u"WorldView", transposed(v)},
        {u"ViewTranspose", v},
        {u"WorldViewTranspose", v},
        {u"ViewInverse", transposed(inverted(v))},
        {u"WorldViewInverse", transposed(inverted(v))},
        {u"ViewInverseTranspose", inverted(v)},
        {u"WorldViewInverseTranspose", inverted(v)},
        {u"Projection", transposed(p)},
        {u"ProjectionTranspose", p},
        {u"ProjectionInverse", inverted(transposed(p))},
        {u"ProjectionInverseTranspose", transposed(inverted(transposed(p)))},
        {u"ViewProjection", transposed(vp)},
        {u"WorldViewProjection", transposed(vp)},
        {u"ViewProjectionTranspose", vp},
        {u"WorldViewProjectionTranspose", vp},
        {u"ViewProjectionInverse", inverted(transposed(vp))},
        {u"WorldViewProjectionInverse", inverted(transposed(vp))},
        {u"ViewProjectionInverseTranspose", transposed(inverted(transposed(vp)))},
        {u"WorldViewProjectionInverseTranspose", transposed(inverted(transposed(vp)))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Utf8(c.semantic));
        ExpectMatrix(c.expected, Matrix(c.semantic));
    }
    // The inverse of the handed-over view projection undoes it.
    ExpectMatrix(Matrix(u"ViewProjection") * Matrix(u"ViewProjectionInverse"), identity);
}

TEST_F(LuViewerPassValueTest, CameraVectorsAndScalars)
{
    // Only the upper three elements of a column are taken and the fourth is set to 1. Column 0 of
    // the view is (0, 0, -1, 10) and gives (0, 0, -1, 1); column 1 is (0, 1, 0, -20) and gives (0,
    // 1, 0, 1). The translation must not leak into the direction.
    const ValueCase cases[] = {
        // Columns 0 and 1 of V.
        {u"ViewSideVector", LU_VIEWER_VALUE_VECTOR, {0, 0, -1, 1}},
        {u"ViewUpVector", LU_VIEWER_VALUE_VECTOR, {0, 1, 0, 1}},
        {u"FOV", LU_VIEWER_VALUE_FLOAT, {60}},
        {u"NearClipPlane", LU_VIEWER_VALUE_FLOAT, {2}},
        {u"FarClipPlane", LU_VIEWER_VALUE_FLOAT, {500}},
        {u"PassIndex", LU_VIEWER_VALUE_FLOAT, {3}},
        {u"RandomFraction1PerPass", LU_VIEWER_VALUE_FLOAT, {0.5f}},
        {u"RandomFraction2PerPass", LU_VIEWER_VALUE_FLOAT, {0.5f}},
        {u"RandomFraction3PerPass", LU_VIEWER_VALUE_FLOAT, {0.5f}},
        {u"RandomFraction4PerPass", LU_VIEWER_VALUE_FLOAT, {0.5f}},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(Utf8(c.semantic));
        LuViewerValue value;
        ASSERT_TRUE(LuViewerPassValue(c.semantic, in, value));
        ExpectValue(c, value);
    }
    // Each viewer computes the view's position and direction itself; frame semantics and
    // unknown names are no pass values.
    for (const char16_t *semantic :
         {u"ViewPosition", u"ViewDirection", u"FPS", u"ViewportWidth", u"view", u""}) {
        SCOPED_TRACE(Utf8(semantic));
        LuViewerValue value;
        EXPECT_FALSE(LuViewerPassValue(semantic, in, value));
    }
}

TEST_F(LuViewerPassValueTest, ModelValuesNeedAModelWithBounds)
{
    const char16_t *const modelSemantics[] = {u"ModelCentroid",
                                              u"ModelBoundingBoxTopLeftCorner",
                                              u"ModelBoundingBoxCenter",
                                              u"ModelBoundingBoxBottomRightCorner",
                                              u"ModelBoundingSphereCenter",
                                              u"ModelBoundingSphereRadius"};
    // The model pointer has not been set yet, so each of these must be refused and not answered
    // with zeros.
    for (const char16_t *semantic : modelSemantics) {
        SCOPED_TRACE(Utf8(semantic));
        LuViewerValue value;
        EXPECT_FALSE(LuViewerPassValue(semantic, in, value)) << "no model";
    }
    LuMeshModelContainer container;
    LuMeshModel *mesh = container.CreateNewMeshModel();
    container.AddMeshModel(mesh);
    LuVertexArray *vertices = mesh->GetVertexArray();
    // The vertex count is set before the position elements are created, since the copies below
    // write to vertices 0 and 1.
    vertices->SetNumVertices(2, false);
    vertices->CreateVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    LuVertexElementArray *p =
        vertices->GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    // Two opposite corners, the minimum (-1, -2, -3) and the maximum (3, 4, 5), whose midpoint is
    // (1, 1, 1). Each copy is 12 bytes, three floats of 4 bytes.
    const float corners[2][3] = {{-1, -2, -3}, {3, 4, 5}};
    std::memcpy(p->GetBuffer(0), corners[0], 12);
    std::memcpy(p->GetBuffer(1), corners[1], 12);
    // Only vertices a primitive uses count for the bounds.
    mesh->SetPrimitiveType(LU_PRIMITIVE_LINE_LIST);
    // A line list takes two indices per line, so indices 0 and 1 make one line that uses both
    // corners.
    ASSERT_TRUE(mesh->SetNumIndices(2, false));
    mesh->GetIndices()[0] = 0;
    mesh->GetIndices()[1] = 1;
    // Marks both results as out of date, so they are worked out from the vertices just written and
    // not taken from an earlier state.
    container.SetBoundBoxDirty(true);
    container.SetCentroidDirty(true);
    in.model = &container;
    // Top left takes the smallest x with the largest y and z, (-1, 4, 5). Bottom right takes the
    // largest x with the smallest y and z, (3, -2, -3). With only two vertices the centroid falls
    // on the centre of the box.
    const ValueCase cases[] = {
        {u"ModelCentroid", LU_VIEWER_VALUE_DYNAMIC, {1, 1, 1}},
        {u"ModelBoundingBoxTopLeftCorner", LU_VIEWER_VALUE_DYNAMIC, {-1, 4, 5}},
        {u"ModelBoundingBoxBottomRightCorner", LU_VIEWER_VALUE_DYNAMIC, {3, -2, -3}},
        {u"ModelBoundingBoxCenter", LU_VIEWER_VALUE_DYNAMIC, {1, 1, 1}},
        {u"ModelBoundingSphereCenter", LU_VIEWER_VALUE_DYNAMIC, {1, 1, 1}},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(Utf8(c.semantic));
        LuViewerValue value;
        ASSERT_TRUE(LuViewerPassValue(c.semantic, in, value));
        ExpectValue(c, value);
    }
    LuViewerValue value;
    ASSERT_TRUE(LuViewerPassValue(u"ModelBoundingSphereRadius", in, value));
    EXPECT_EQ(LU_VIEWER_VALUE_FLOAT, value.kind);
    // Only required to be positive, so the test does not tie the sphere to one way of computing
    // its radius.
    EXPECT_GT(value.v[0], 0.0f);
}

using LuViewerWriteTest = LuHostTest;

// Dynamic variables get every element, laid out as one row or one column; nodes of another kind
// than the value's stay as they are.
TEST_F(LuViewerWriteTest, ValuesGoIntoTheirKindOfNode)
{
    LuViewerValue three;
    three.kind = LU_VIEWER_VALUE_DYNAMIC;
    three.count = 3;
    three.v[0] = 1, three.v[1] = 2, three.v[2] = 3;
    for (bool oneRow : {true, false}) {
        SCOPED_TRACE(oneRow);
        LuDynamicVariable table;
        // The table must have its shape before the write, which fills it along whichever dimension
        // has the three elements.
        ASSERT_TRUE(table.SetNumRows(oneRow ? 1 : 3));
        ASSERT_TRUE(table.SetNumColumns(oneRow ? 3 : 1));
        EXPECT_TRUE(LuViewerValueFits(&table, LU_VIEWER_VALUE_DYNAMIC));
        ASSERT_TRUE(LuViewerWriteValue(&table, three));
        // GetFloatData takes the row first, so the index moves along the columns of the single row
        // or down the rows of the single column.
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(float(i + 1),
                            oneRow ? table.GetFloatData(0, i) : table.GetFloatData(i, 0));
    }
    LuFloatVariable scalar;
    // A known value beforehand, so that the refused write of three elements can be shown to leave
    // the node untouched.
    scalar.SetValue(7.0f);
    EXPECT_FALSE(LuViewerWriteValue(&scalar, three));
    EXPECT_FLOAT_EQ(7.0f, scalar.GetValue());
    LuViewerValue one;
    one.kind = LU_VIEWER_VALUE_FLOAT;
    one.count = 1;
    one.v[0] = 4.0f;
    ASSERT_TRUE(LuViewerWriteValue(&scalar, one));
    EXPECT_FLOAT_EQ(4.0f, scalar.GetValue());
    LuVectorVariable vector;
    // A single float is not spread over a vector or, further down, a matrix: the kind has to match
    // the node exactly.
    EXPECT_FALSE(LuViewerWriteValue(&vector, one));
    LuViewerValue four;
    four.kind = LU_VIEWER_VALUE_VECTOR;
    four.count = 4;
    four.v[0] = 1, four.v[1] = 2, four.v[2] = 3, four.v[3] = 4;
    ASSERT_TRUE(LuViewerWriteValue(&vector, four));
    EXPECT_EQ(std::vector<float>({1, 2, 3, 4}),
              std::vector<float>(vector.GetData(), vector.GetData() + 4));
    LuMatrixVariable matrix;
    EXPECT_FALSE(LuViewerWriteValue(&matrix, one));
    EXPECT_FALSE(LuViewerWriteValue(nullptr, one));
    // A value that was never filled has kind none. It fits no node, so a failed lookup cannot
    // overwrite a variable with its contents.
    LuViewerValue none;
    EXPECT_FALSE(LuViewerWriteValue(&scalar, none));
    EXPECT_FALSE(LuViewerValueFits(&scalar, LU_VIEWER_VALUE_NONE));
}

} // namespace
