// Texture shaders (tx_1_0): the function is evaluated at every texel centre of a 2D level, a
// cube face or a volume slice, and read back as RGBA floats, rows from the top.
#include "LuDx9TextureShader.h"

#include "LuDx9HlslCompiler.h"
#include "LuDx9TestContext.h"

#include <gtest/gtest.h>

namespace {

// Each texture function returns its own inputs, so the position and texel size it was given can be
// read straight from the filled floats. The entry points are compiled from this one source, turned
// into a shader object, filled into a reused vector and compared with values worked out by hand.
// Both tests make their GL context before anything else. Sizes, faces and slices out of range, and
// a pixel shader, are expected to be refused.
const char kFunctions[] = R"(
float4 Scale = {1, 1, 1, 1};
float4 Plane(float2 pos : POSITION, float2 psize : PSIZE) : COLOR
{
    return float4(pos.x, pos.y, psize.x, psize.y) * Scale;
}
float4 Space(float3 pos : POSITION, float3 psize : PSIZE) : COLOR
{
    return float4(pos, psize.z);
}
float4 Direction(float3 pos : POSITION, float3 psize : PSIZE) : COLOR
{
    return float4(pos, psize.x);
}
)";

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value. A
// failure is recorded and the null pointer goes back, so callers assert on it before use.
std::unique_ptr<LuDx9TextureShader> Make(const char *entry)
{
    std::vector<uint8_t> code;
    std::string msgs;
    EXPECT_TRUE(
        LuDx9CompileShader(kFunctions, 0, nullptr, entry, "tx_1_0", 0, &code, &msgs, nullptr))
        << msgs;
    std::string err;
    std::unique_ptr<LuDx9TextureShader> t =
        LuDx9TextureShader::Create(code.data(), code.size(), &err);
    EXPECT_TRUE(t) << err;
    return t;
}

// Four floats per texel, row by row: in a level 4 wide, texel (3, 1) starts at (1 * 4 + 3) * 4 =
// 28.
void ExpectTexel(const std::vector<float> &rgba, unsigned width, unsigned x, unsigned y,
                 std::vector<float> want)
{
    for (unsigned c = 0; c < 4; ++c)
        EXPECT_NEAR(rgba[(y * width + x) * 4 + c], want[c], 1e-5)
            << "texel " << x << "," << y << " channel " << c;
}

} // namespace

TEST(LuDx9TextureShader, FillsLevelsFacesAndSlices)
{
    LuDx9TestContext ctx;
    ASSERT_TRUE(ctx.Valid()) << ctx.Error();
    std::vector<float> out;

    std::unique_ptr<LuDx9TextureShader> plane = Make("Plane");
    ASSERT_TRUE(plane);
    ASSERT_TRUE(plane->Fill2D(4, 2, &out));
    ASSERT_EQ(out.size(), 4u * 2 * 4);
    ExpectTexel(out, 4, 0, 0, {0.125f, 0.25f, 0.25f, 0.5f});
    ExpectTexel(out, 4, 3, 1, {0.875f, 0.75f, 0.25f, 0.5f});
    // Constants reach the function through its table and registers.
    const float scale[4] = {2, 3, 4, 5};
    ASSERT_TRUE(plane->ConstantTable()->SetVector(
        &plane->Registers(), plane->ConstantTable()->GetConstantByName(nullptr, "Scale"), scale));
    ASSERT_TRUE(plane->Fill2D(4, 2, &out));
    // The centre is 1.5 / 4 = 0.375 and 0.5 / 2 = 0.25, the texel size 0.25 by 0.5; times Scale
    // that gives 0.75, 0.75, 1, 2.5.
    ExpectTexel(out, 4, 1, 0, {0.75f, 0.75f, 1.0f, 2.5f});

    std::unique_ptr<LuDx9TextureShader> space = Make("Space");
    ASSERT_TRUE(space);
    ASSERT_TRUE(space->FillVolumeSlice(2, 2, 4, 1, &out));
    // Slice 1 of 4 has its centre at z = 1.5 / 4 = 0.375 and is 1 / 4 deep. Slices count from 0,
    // so slice 4 below is out of range.
    ExpectTexel(out, 2, 1, 0, {0.75f, 0.25f, 0.375f, 0.25f});
    EXPECT_FALSE(space->FillVolumeSlice(2, 2, 4, 4, &out));

    std::unique_ptr<LuDx9TextureShader> dir = Make("Direction");
    ASSERT_TRUE(dir);
    // Texel (0, 0) of an edge-2 face is at s = t = -0.5.
    const std::vector<float> faces[6] = {{1, 0.5f, 0.5f, 1},   {-1, 0.5f, -0.5f, 1},
                                         {-0.5f, 1, -0.5f, 1}, {-0.5f, -1, 0.5f, 1},
                                         {-0.5f, 0.5f, 1, 1},  {0.5f, 0.5f, -1, 1}};
    for (unsigned f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(dir->FillCubeFace(2, f, &out));
        // A face spans -1 to 1, so with edge 2 a texel is 2 / 2 = 1 wide, which is the fourth
        // channel.
        ExpectTexel(out, 2, 0, 0, faces[f]);
    }
    EXPECT_FALSE(dir->FillCubeFace(2, 6, &out));
    EXPECT_FALSE(dir->Fill2D(0, 4, &out));
    EXPECT_FALSE(dir->Fill2D(LuDx9TextureShader::kMaxEdge + 1, 1, &out));
}

TEST(LuDx9TextureShader, RefusesOtherTargets)
{
    LuDx9TestContext ctx;
    ASSERT_TRUE(ctx.Valid()) << ctx.Error();
    std::vector<uint8_t> code;
    std::string msgs;
    ASSERT_TRUE(LuDx9CompileShader("float4 Main() : COLOR0 { return 1; }", 0, nullptr, "Main",
                                   "ps_2_0", 0, &code, &msgs, nullptr));
    std::string err;
    EXPECT_FALSE(LuDx9TextureShader::Create(code.data(), code.size(), &err));
    EXPECT_EQ(err, "not a texture shader (tx_1_0)");
}
