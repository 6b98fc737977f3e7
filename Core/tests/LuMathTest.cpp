/*
 * Fixes the numeric conventions of the angle, vector, matrix, bounding box and power-of-two
 * functions. Points are row vectors: the translation sits in the last matrix row, and in a product
 * the left factor acts first. Most transforms here start from an identity matrix and are built up
 * by calls whose order matters, since Scale and Rotate act after what the matrix already holds.
 * Results of arithmetic are mostly compared within a tolerance, while copied or preserved values
 * are compared exactly.
 */
#include "LuMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The tolerance is absolute and applies to each component separately; callers loosen it where
// rounding or the degree factor adds up.
void ExpectVec(const LuVector3D &v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

LuMatrix4x4 MakeIdentity()
{
    LuMatrix4x4 m;
    m.Identity();
    return m;
}

// The traced number is the flat element index, stored row by row: 6 means row 1, column 2.
void ExpectMatrixNear(const LuMatrix4x4 &a, const LuMatrix4x4 &b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(a.GetElements()[i], b.GetElements()[i], tolerance);
    }
}

} // namespace

TEST(LuAngle, ConvertsDegreesWithTheSystemFactor)
{
    // 3.1416 / 180, not pi / 180: 90 degrees is a few millionths above pi / 2.
    EXPECT_FLOAT_EQ(LU_DEGREES_TO_RADIANS, 3.1416f / 180.0f);
    // The two factors differ by about 4e-8, many float steps at this size, so they stay distinct
    // after rounding.
    EXPECT_NE(LU_DEGREES_TO_RADIANS, static_cast<float>(M_PI / 180.0));

    struct Case
    {
        float angle;
        LuAngleType type;
        float expected;
    };
    const Case cases[] = {
        {90.0f, LU_ANGLE_DEGREES, 1.5708f},          {180.0f, LU_ANGLE_DEGREES, 3.1416f},
        {-45.0f, LU_ANGLE_DEGREES, -0.7854f},        {1.25f, LU_ANGLE_RADIANS, 1.25f},
        {1.25f, static_cast<LuAngleType>(7), 1.25f}, // every unit but degrees is radians
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(LuAngleToRadians(c.angle, c.type), c.expected);
    }
    // 1.5708 against 1.5707963: the converted right angle must land above the true one, not merely
    // near it.
    EXPECT_GT(LuAngleToRadians(90.0f, LU_ANGLE_DEGREES), static_cast<float>(M_PI / 2.0));
}

TEST(LuVector3D, ProductsLengthAndNormalize)
{
    LuVector3D x(1, 0, 0), y(0, 1, 0);
    // The cross product is right-handed, and swapping the operands flips its sign.
    ExpectVec(x.CrossProduct(y), 0, 0, 1);
    ExpectVec(y.CrossProduct(x), 0, 0, -1);
    // 1*4 - 2*5 + 3*6 = 12.
    EXPECT_FLOAT_EQ(LuVector3D(1, 2, 3).DotProduct(LuVector3D(4, -5, 6)), 12.0f);

    struct Case
    {
        LuVector3D in;
        float length;
        LuVector3D out;
    };
    const Case cases[] = {
        {{3, 4, 0}, 5.0f, {0.6f, 0.8f, 0}},
        {{0, 0, -2}, 2.0f, {0, 0, -1}},
        {{0, 0, 0}, 0.0f, {0, 0, 0}}, // zero stays zero, no NaN
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        LuVector3D v = c.in;
        EXPECT_FLOAT_EQ(v.Magnitude(), c.length);
        // Normalize returns the length from before the division, so it must match Magnitude taken
        // just above on the unchanged vector.
        EXPECT_FLOAT_EQ(v.Normalize(), c.length);
        ExpectVec(v, c.out.x, c.out.y, c.out.z);
    }

    // Runs (2,4,6) through +, - and *: (3,5,7), then (3,3,7), then (6,6,14). Dividing by 4 gives
    // (1.5,1.5,3.5).
    LuVector3D v(2, 4, 6);
    v += LuVector3D(1, 1, 1);
    v -= LuVector3D(0, 2, 0);
    v *= 2.0f;
    ExpectVec(v, 6, 6, 14);
    v /= 4.0f;
    ExpectVec(v, 1.5f, 1.5f, 3.5f);
    // 2v - 3v leaves -v.
    ExpectVec((v + v) - v * 3.0f, -1.5f, -1.5f, -3.5f);
    ExpectVec(LuVector3D(1, 2, 3) / 2.0f, 0.5f, 1.0f, 1.5f);
}

TEST(LuMatrix4x4, TranslateAndTransformPointsAndVectors)
{
    LuMatrix4x4 m = MakeIdentity();
    m.Translate(1, 2, 3);
    ExpectVec(m.TransformPoint(LuVector3D(0, 0, 0)), 1, 2, 3);
    // Vectors are directions, so the translation does not move them.
    ExpectVec(m.TransformVector(LuVector3D(1, 0, 0)), 1, 0, 0);
    // Multiplying a 3D vector by a matrix treats it as a point, so the translation is added.
    ExpectVec(LuVector3D(1, 1, 1) * m, 2, 3, 4);

    // Translate adds to the translation row and touches nothing else.
    m.Scale(2, 2, 2);
    // Scale has already doubled the translation row from (1,2,3) to (2,4,6); adding 1 to each
    // gives (3,5,7), and the scale factor on the diagonal stays 2.
    m.Translate(1, 1, 1);
    ExpectVec(m.TransformPoint(LuVector3D(0, 0, 0)), 3, 5, 7);
    EXPECT_FLOAT_EQ(m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(m[3][3], 1.0f);

    // With w = 0 the translation drops out and only the scale acts; with w = 1, below, it counts
    // in full.
    LuVector4D w(1, 0, 0, 0);
    w *= m;
    EXPECT_FLOAT_EQ(w.x, 2.0f);
    EXPECT_FLOAT_EQ(w.w, 0.0f);
    LuVector4D p = LuVector4D(0, 0, 0, 1) * m;
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.z, 7.0f);
    EXPECT_FLOAT_EQ(p.w, 1.0f);
}

TEST(LuMatrix4x4, RotateAboutAxes)
{
    struct Case
    {
        LuVector3D axis;
        float angle;
        LuAngleType type;
        LuVector3D point;
        LuVector3D expected;
    };
    const float halfPi = static_cast<float>(M_PI / 2.0);
    // Positive angles turn x towards y about z, y towards z about x, and z towards x about y. A
    // turn of 120 degrees about (1,1,1) moves each axis onto the next.
    const Case cases[] = {
        {{0, 0, 1}, 90, LU_ANGLE_DEGREES, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 5}, 90, LU_ANGLE_DEGREES, {1, 0, 0}, {0, 1, 0}}, // axis is normalised
        {{1, 0, 0}, halfPi, LU_ANGLE_RADIANS, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, halfPi, LU_ANGLE_RADIANS, {0, 0, 1}, {1, 0, 0}},
        {{1, 1, 1}, 120, LU_ANGLE_DEGREES, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, 180, LU_ANGLE_DEGREES, {1, 2, 3}, {-1, -2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.axis.x << "," << c.axis.y << "," << c.axis.z << " " << c.angle);
        // A fresh identity for each case, because Rotate builds on the matrix's present contents.
        LuMatrix4x4 m = MakeIdentity();
        m.Rotate(c.axis.x, c.axis.y, c.axis.z, c.angle, c.type);
        // The default tolerance would be too tight. 180 degrees converts to 3.1416, about 7e-6 too
        // much, and with y = 2 that shifts x by about 1.5e-5.
        ExpectVec(m.TransformPoint(c.point), c.expected.x, c.expected.y, c.expected.z, 1e-4f);
    }

    // The system's degree factor shows: cos of the converted 90 degrees is slightly negative.
    LuMatrix4x4 m = MakeIdentity();
    m.Rotate(0, 0, 1, 90, LU_ANGLE_DEGREES);
    // (with pi / 180 it would be about -4e-8).
    EXPECT_NEAR(m[0][0], std::cos(1.5708f), 1e-6f);
    // The limit lies between the two outcomes: 3.1416 / 180 gives about -3.7e-6, the exact factor
    // only about -4e-8.
    EXPECT_LT(m[0][0], -1e-6f);
}

TEST(LuMatrix4x4, ProductOrderAppliesLeftFirst)
{
    // Scale then translate versus translate then scale.
    LuMatrix4x4 scale = MakeIdentity();
    scale.Scale(2, 2, 2);
    LuMatrix4x4 move = MakeIdentity();
    move.Translate(1, 0, 0);

    // Scale first: 1 * 2 + 1 = 3. Move first: (1 + 1) * 2 = 4.
    ExpectVec((scale * move).TransformPoint(LuVector3D(1, 0, 0)), 3, 0, 0);
    ExpectVec((move * scale).TransformPoint(LuVector3D(1, 0, 0)), 4, 0, 0);

    // Scale, Rotate and *= append after what the matrix already holds.
    LuMatrix4x4 m = move;
    m.Scale(2, 2, 2);
    ExpectMatrixNear(m, move * scale);
    m = move;
    m *= scale;
    ExpectMatrixNear(m, move * scale);
    m = move;
    // The origin is first moved to (1,0,0), and the quarter turn then carries it to (0,1,0). Were
    // the rotation applied first, the result would be (1,0,0).
    m.Rotate(0, 0, 1, static_cast<float>(M_PI / 2.0), LU_ANGLE_RADIANS);
    ExpectVec(m.TransformPoint(LuVector3D(0, 0, 0)), 0, 1, 0); // moved, then rotated

    // Element (r, c) = sum over k of a(r, k) b(k, c).
    float av[16], bv[16];
    // Fills a with 1 to 16 and b with 16 down to 1, so a mix-up of rows and columns changes the
    // sums. All results are small whole numbers, which floats hold exactly.
    for (int i = 0; i < 16; ++i) {
        av[i] = static_cast<float>(i + 1);
        bv[i] = static_cast<float>(16 - i);
    }
    LuMatrix4x4 product = LuMatrix4x4(av) * LuMatrix4x4(bv);
    EXPECT_FLOAT_EQ(product[0][0], 1 * 16 + 2 * 12 + 3 * 8 + 4 * 4);
    // Row 2 of a is 9, 10, 11, 12 and column 1 of b is 15, 11, 7, 3, which gives 358.
    EXPECT_FLOAT_EQ(product[2][1], 9 * 15 + 10 * 11 + 11 * 7 + 12 * 3);
}

TEST(LuMatrix4x4, InverseOfRegularMatrices)
{
    LuMatrix4x4 diag = MakeIdentity();
    diag.Scale(2, 4, 8);
    ASSERT_TRUE(diag.Inverse());
    LuMatrix4x4 expected = MakeIdentity();
    expected.Scale(0.5f, 0.25f, 0.125f);
    ExpectMatrixNear(diag, expected);

    // A general transform: the inverse undoes it and the product is the identity.
    LuMatrix4x4 m = MakeIdentity();
    // An uneven scale ahead of the rotation means the inverse is not just the transposed rotation,
    // so a shortcut for rigid transforms would fail here.
    m.Scale(1, 3, 0.5f);
    m.Rotate(1, 2, 3, 33, LU_ANGLE_DEGREES);
    m.Translate(5, -7, 2);
    // Inverse works in place, so a copy keeps the original for the products below.
    LuMatrix4x4 inverse = m;
    ASSERT_TRUE(inverse.Inverse());
    ExpectMatrixNear(m * inverse, MakeIdentity(), 1e-5f);
    ExpectMatrixNear(inverse * m, MakeIdentity(), 1e-5f);
    ExpectVec(inverse.TransformPoint(m.TransformPoint(LuVector3D(1, 2, 3))), 1, 2, 3, 1e-4f);

    // A full non-affine matrix.
    const float values[16] = {2, 1, 0, 3, 0, 1, 4, 1, 1, 0, 1, 2, 5, 2, 1, 1};
    // The last column is (3,1,2,1) instead of (0,0,0,1), so an inverse that handles only affine
    // transforms would not pass.
    LuMatrix4x4 full(values);
    LuMatrix4x4 fullInverse = full;
    ASSERT_TRUE(fullInverse.Inverse());
    ExpectMatrixNear(full * fullInverse, MakeIdentity(), 1e-5f);
}

TEST(LuMatrix4x4, InverseOfSingularMatrixKeepsTheMatrix)
{
    const float zero[16] = {0};
    const float dependent[16] = {1, 2, 3, 4, 2, 4, 6, 8,
                                 0, 1, 0, 1, 3, 1, 4, 1};                    // row 1 = 2 x row 0
    const float flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 7, 8, 9, 1}; // scale z by 0
    const float *cases[] = {zero, dependent, flat};
    for (const float *values : cases) {
        SCOPED_TRACE(values[0]);
        LuMatrix4x4 m(values);
        // On failure the matrix must be left as it was. The exact comparison below would expose a
        // partly written result.
        EXPECT_FALSE(m.Inverse());
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m.GetElements()[i], values[i]) << i;
    }
}

TEST(LuMatrix4x4, EntriesTransposeAndCopies)
{
    float values[16];
    // Each element equals its flat index, so the entry at row r, column c must read 4r + c.
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<float>(i);
    LuMatrix4x4 m(values);
    EXPECT_FLOAT_EQ(m[1][2], 6.0f); // row 1, column 2

    float out[16];
    m.CopyTo(out);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], values[i]);
    // Writes the transposed elements to the array and leaves the matrix itself alone, so m can
    // still serve as the reference.
    m.CopyToTranspose(out);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(out[c * 4 + r], m[r][c]);

    // Transpose changes the matrix in place, hence the copy.
    LuMatrix4x4 t = m;
    t.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t[r][c], m[c][r]);

    // A single float fills all sixteen entries; the array overload further down copies them row by
    // row.
    t.SetEntries(2.5f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(t.GetElements()[i], 2.5f);
    t.SetEntries(values);
    EXPECT_EQ(t[3][3], 15.0f);
    t = t; // self-assignment keeps the values
    EXPECT_EQ(t[2][1], 9.0f);
}

TEST(LuBoundBox, GrowsMergesAndTransforms)
{
    LuBoundBox box;
    EXPECT_TRUE(box.IsEmpty());
    ExpectVec(box.GetRange(), 0, 0, 0);

    // The first point sets both corners instead of being merged with whatever an empty box holds.
    box.Union(LuVector3D(1, 2, 3));
    EXPECT_FALSE(box.IsEmpty());
    ExpectVec(box.GetMin(), 1, 2, 3);
    ExpectVec(box.GetMax(), 1, 2, 3);

    // Only the sides the point passes move: min x drops to -1 and max y rises to 5. The centre is
    // then ((-1+1)/2, (2+5)/2, 3).
    box.Union(LuVector3D(-1, 5, 3));
    ExpectVec(box.GetMin(), -1, 2, 3);
    ExpectVec(box.GetMax(), 1, 5, 3);
    ExpectVec(box.GetCenter(), 0, 3.5f, 3);
    ExpectVec(box.GetRange(), 2, 3, 0);

    // Merging uses the other box's corners.
    LuBoundBox other(LuVector3D(0, 0, 10), LuVector3D(0.5f, 1, 11));
    // Here min y drops to 0 and max z rises to 11; the other sides already enclose the second box.
    box.Union(other);
    ExpectVec(box.GetMin(), -1, 0, 3);
    ExpectVec(box.GetMax(), 1, 5, 11);

    // An empty box takes the other's corners.
    LuBoundBox empty;
    empty.Union(other);
    EXPECT_FALSE(empty.IsEmpty());
    ExpectVec(empty.GetMin(), 0, 0, 10);
    ExpectVec(empty.GetMax(), 0.5f, 1, 11);

    // SetEmpty does not touch the corners, and an empty range reads zero.
    empty.SetEmpty(true);
    ExpectVec(empty.GetMax(), 0.5f, 1, 11);
    ExpectVec(empty.GetRange(), 0, 0, 0);

    LuVector3D corners[8];
    LuBoundBox unit(LuVector3D(0, 0, 0), LuVector3D(1, 2, 3));
    unit.GetCornerVertices(corners);
    // The corners go around the low z face and then around the high z face in the same order. This
    // is not binary counting: index 2 is (1,2,0) and index 3 is (0,2,0).
    const LuVector3D expected[8] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0},
                                    {0, 0, 3}, {1, 0, 3}, {1, 2, 3}, {0, 2, 3}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectVec(corners[i], expected[i].x, expected[i].y, expected[i].z);
    }

    // A rotated box is the box around the rotated corners.
    LuMatrix4x4 m = MakeIdentity();
    // The quarter turn maps (x, y) to (-y, x), so x spans -2 to 0 and y spans 0 to 1. Moving by 10
    // makes x span 8 to 10, with the lower bound coming from the old maximum y.
    m.Rotate(0, 0, 1, static_cast<float>(M_PI / 2.0), LU_ANGLE_RADIANS);
    m.Translate(10, 0, 0);
    LuBoundBox turned = unit * m;
    EXPECT_FALSE(turned.IsEmpty());
    ExpectVec(turned.GetMin(), 8, 0, 0);
    ExpectVec(turned.GetMax(), 10, 1, 3);
}

TEST(LuPow2, PowerOfTwoTests)
{
    struct Case
    {
        int n;
        bool pow2;
        int ceiling;
    };
    // Zero passes as a power of two, and values below 1 round up to 1. The last row, 1 << 30, is
    // the largest power of two a 32-bit int can hold.
    const Case cases[] = {
        {-7, false, 1},
        {0, true, 1},
        {1, true, 1},
        {2, true, 2},
        {3, false, 4},
        {5, false, 8},
        {6, false, 8},
        {8, true, 8},
        {64, true, 64},
        {65, false, 128},
        {1000, false, 1024},
        {1024, true, 1024},
        {(1 << 30) - 1, false, 1 << 30},
        {1 << 30, true, 1 << 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(LuIsNumberPow2(c.n), c.pow2);
        EXPECT_EQ(LuGetCeilingPow2(c.n), c.ceiling);
    }
    EXPECT_TRUE(LuIsNumberPow2(std::numeric_limits<int>::min())); // a single bit

    struct RealCase
    {
        double x;
        double ceiling;
    };
    // The real versions never answer below 1, so 0.5 and -2 both give 1. An exact power stays put,
    // while anything just above it, such as 2.0001, goes on to the next.
    const RealCase realCases[] = {{3, 4}, {1.5, 2},    {0.5, 1},     {1, 1},        {-2, 1},
                                  {2, 2}, {2.0001, 4}, {1000, 1024}, {1e6, 1048576}};
    for (const RealCase &c : realCases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(LuGetCeilingPow2(c.x), c.ceiling);
        // Powers of two this small are exact in float, so the float overload can be compared
        // without a tolerance.
        EXPECT_EQ(LuGetCeilingPow2(static_cast<float>(c.x)), static_cast<float>(c.ceiling));
    }
    // Values without a finite answer end rather than loop.
    EXPECT_TRUE(std::isinf(LuGetCeilingPow2(std::numeric_limits<double>::infinity())));
    // NaN gives 1, the same lowest answer as 0.5 or -2.
    EXPECT_EQ(LuGetCeilingPow2(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}
