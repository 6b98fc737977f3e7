// Render states by number on Mesa: every number from 1 to 64 set and read back in its encoding,
// and the states that set one half of a pair keep the other half.
#include "LuPreviewGLExt.h"
#include "LuPreviewGLRenderState.h"
#include "LuPreviewGLTestFixture.h"

#include <cstring>

namespace {

// Gives a float the 32-bit form that float states travel in, so 0.25f becomes 0x3E800000.
// Comparing these patterns demands bit-exact equality, with no tolerance.
uint32_t Bits(float value)
{
    uint32_t bits;
    // Copying the bytes keeps the pattern without breaking the aliasing rules; a plain conversion
    // to uint32_t would turn 0.25f into 0.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Preloaded into the output variable, so a read that stores nothing can be told from one that
// stores 0.
const uint32_t kUntouched = 0xDEADBEEFu;

} // namespace

class LuPreviewGLRenderStateTest : public LuPreviewGLTest
{
protected:
    // The state calls act on the current GL context, so a window is opened and its context made
    // current before each test. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        LuPreviewGLTest::SetUp();
        ASSERT_NE(OpenWindow(AddEffect(u"States")), nullptr);
        ASSERT_TRUE(window->MakeWindowContextCurrent());
    }
    // Expects success even for a number that has no readable value; such a read shows up as
    // kUntouched coming back.
    uint32_t Get(int id)
    {
        uint32_t value = kUntouched;
        EXPECT_TRUE(LuGLGetRenderState(id, &value)) << id;
        return value;
    }
};

// Red goes in the top byte and alpha in the lowest. 0.5 * 255 is 127.5, which truncates to 0x7F,
// where rounding would give 0x80.
TEST(LuGLColorPackingTest, ColoursPackRedFirstAndTruncate)
{
    const float color[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    EXPECT_EQ(LuGLPackColor(color), 0xFF7F00FFu);
    float back[4];
    LuGLUnpackColor(0x336699CCu, back);
    EXPECT_FLOAT_EQ(back[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(back[3], 0xCC / 255.0f);
    EXPECT_EQ(LuGLPackColor(back), 0x336699CCu);
    struct Factor
    {
        uint32_t state;
        unsigned int gl;
    };
    // Each pair is checked in both directions. Beyond the table, state 16 falls back to GL_ZERO,
    // and a GL value that is no blend factor maps to 0, which stays distinct from state 1 for
    // GL_ZERO.
    for (const Factor &f :
         {Factor{1, GL_ZERO}, Factor{2, GL_ONE}, Factor{8, GL_ONE_MINUS_SRC_ALPHA},
          Factor{11, GL_CONSTANT_COLOR_EXT}, Factor{15, GL_SRC_ALPHA_SATURATE}}) {
        EXPECT_EQ(LuGLBlendFactorFromState(f.state), f.gl);
        EXPECT_EQ(LuGLStateFromBlendFactor(f.gl), f.state);
    }
    EXPECT_EQ(LuGLBlendFactorFromState(16), unsigned(GL_ZERO));
    EXPECT_EQ(LuGLStateFromBlendFactor(GL_FUNC_ADD_EXT), 0u);
}

TEST_F(LuPreviewGLRenderStateTest, EveryStateNumberRoundTripsInItsEncoding)
{
    struct Case
    {
        int id;
        uint32_t value;
        // Differs from value where the setter normalises its input: 5 for state 9 reads back as 1.
        uint32_t readBack; // kUntouched: the number is not read
    };
    // The cases share one context and run in order, so earlier entries matter: 9 for state 52
    // reads back as 3 only because the entry before it set 3.
    const Case cases[] = {
        {1, 0x336699CCu, 0x336699CCu},
        {2, 0x33669900u, 0x336699FFu}, // secondary colours have no alpha: it reads as 1
        {3, 7, kUntouched},
        {4, 0x11223344u, 0x11223344u},
        {5, Bits(0.25f), Bits(0.25f)},
        {6, 1, 1},
        {6, 2, 2},
        {7, 2, 2},
        {7, 1, 1},
        {8, 2, 2},
        {8, 4, 4},
        {8, 3, 3},
        {8, 1, 1},
        {9, 0, 0},
        {9, 5, 1},
        {10, 1, kUntouched},
        {13, 1, kUntouched},
        {14, Bits(0.25f), Bits(0.25f)},
        {15, Bits(0.75f), Bits(0.75f)},
        {16, 1, kUntouched},
        {17, 0x80402010u, 0x80402010u},
        {18, Bits(0.5f), Bits(0.5f)},
        {19, Bits(2.0f), Bits(2.0f)},
        {20, Bits(50.0f), Bits(50.0f)},
        {21, 3, 3},
        {21, 4, 4},
        {21, 2, 2},
        {21, 7, 1},
        {22, Bits(4.0f), Bits(4.0f)},
        {25, 1, 1},
        {25, 0x100, 1}, // any value that is not 0 is true, whatever its low byte
        {25, 0, 0},
        {26, Bits(2.0f), Bits(2.0f)},
        {27, 1, 1},
        {28, 2, 2},
        {29, 1, 1},
        {28, 3, 3},
        {30, 1, 1},
        {31, Bits(1.5f), Bits(1.5f)},
        {32, Bits(2.5f), Bits(2.5f)},
        {33, 1, 1},
        {34, 1, 1},
        {35, 1, 1},
        {36, 1, 1},
        {37, 20, 20},
        {38, 3, 3},
        {39, 4, 4},
        {40, 30, 30},
        {41, 1, 1},
        {42, 5, 5},
        {43, Bits(0.5f), Bits(0.5f)},
        {44, 0, 0},
        {45, 7, 7},
        {46, 1, 1},
        {47, 0x10203040u, 0x10203040u},
        {48, 7, 7},
        {49, 8, 8},
        {50, 2, 2},
        {51, 1, 1},
        {52, 4, 4},
        {52, 3, 3},
        {52, 9, 3}, // not an equation: nothing changes
        {53, 5, 5},
        {53, 15, 15},
        {54, 0, 0},
        {55, 1, 1},
        {56, 1, 1},
        {57, 6, 6},
        {58, 0x0F, 0x0F},
        {59, 3, 3},
        {60, GL_INCR, GL_INCR},
        {61, GL_DECR, GL_DECR},
        {62, GL_INVERT, GL_INVERT},
        {63, 0x3C, 0x3C},
        {64, 7, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.id) + " value " + LuHex(c.value));
        EXPECT_TRUE(LuGLSetRenderState(c.id, c.value));
        EXPECT_EQ(Get(c.id), c.readBack);
    }
    // The point-size range is read, never set.
    float range[2] = {};
    // The range depends on the GL implementation, so the expected limits are queried instead of
    // written down. State 23 is the lower limit and 24 the upper.
    window->GetWindowContext()->GL().glGetFloatv(GL_POINT_SIZE_RANGE, range);
    EXPECT_TRUE(LuGLSetRenderState(23, Bits(99.0f)));
    EXPECT_EQ(Get(23), Bits(range[0]));
    EXPECT_EQ(Get(24), Bits(range[1]));
    // Numbers outside 1 to 64 set and read nothing.
    for (int id : {0, 65, -1}) {
        EXPECT_TRUE(LuGLSetRenderState(id, 1));
        EXPECT_EQ(Get(id), kUntouched);
    }
}

TEST_F(LuPreviewGLRenderStateTest, HalfOfAPairChangesAndTheOtherHalfStays)
{
    // Blend factors: the source RGB factor alone.
    ASSERT_TRUE(LuGLSetRenderState(49, 3));
    // The neighbours get distinct values before 48 is set, so a factor that is lost or swapped
    // when 48 changes shows in the reads below.
    ASSERT_TRUE(LuGLSetRenderState(50, 9));
    ASSERT_TRUE(LuGLSetRenderState(51, 10));
    ASSERT_TRUE(LuGLSetRenderState(48, 7));
    EXPECT_EQ(Get(48), 7u);
    EXPECT_EQ(Get(49), 3u);
    EXPECT_EQ(Get(50), 9u);
    EXPECT_EQ(Get(51), 10u);
    // The scissor box: x alone.
    const LuGLEntryPoints &gl = window->GetWindowContext()->GL();
    // Set directly through GL as x, y, width, height. Changing state 38 to 9 must leave the box at
    // 9, 2, 30, 40, with the height read through 37.
    gl.glScissor(1, 2, 30, 40);
    ASSERT_TRUE(LuGLSetRenderState(38, 9));
    EXPECT_EQ(Get(37), 40u);
    EXPECT_EQ(Get(38), 9u);
    EXPECT_EQ(Get(39), 2u);
    EXPECT_EQ(Get(40), 30u);
    // Depth range, alpha test, polygon offset and stencil function keep their other parts.
    ASSERT_TRUE(LuGLSetRenderState(15, Bits(0.5f)));
    // In each group the part to be preserved is set first and its partner afterwards, since GL
    // takes the parts together in one call.
    ASSERT_TRUE(LuGLSetRenderState(14, Bits(0.125f)));
    EXPECT_EQ(Get(15), Bits(0.5f));
    ASSERT_TRUE(LuGLSetRenderState(43, Bits(0.25f)));
    ASSERT_TRUE(LuGLSetRenderState(42, 3));
    EXPECT_EQ(Get(43), Bits(0.25f));
    ASSERT_TRUE(LuGLSetRenderState(32, Bits(4.0f)));
    ASSERT_TRUE(LuGLSetRenderState(31, Bits(-1.0f)));
    EXPECT_EQ(Get(32), Bits(4.0f));
    ASSERT_TRUE(LuGLSetRenderState(59, 5));
    ASSERT_TRUE(LuGLSetRenderState(58, 0x7));
    ASSERT_TRUE(LuGLSetRenderState(57, 2));
    EXPECT_EQ(Get(59), 5u);
    EXPECT_EQ(Get(58), 7u);
    ASSERT_TRUE(LuGLSetRenderState(61, GL_REPLACE));
    ASSERT_TRUE(LuGLSetRenderState(60, GL_ZERO));
    EXPECT_EQ(Get(61), unsigned(GL_REPLACE));
    // This test never sets 62, so it still holds GL_KEEP, GL's initial stencil operation, after
    // both 61 and 60 have changed.
    EXPECT_EQ(Get(62), unsigned(GL_KEEP));
}

TEST_F(LuPreviewGLRenderStateTest, AValueGLRefusesIsReportedAsAFailedState)
{
    // A stencil operation that is no GL operation: GL refuses it, the drain reports it.
    EXPECT_FALSE(LuGLSetRenderState(60, 0x1234));
    EXPECT_NE(Log().find(u"GL error \"GL_INVALID_ENUM\" detected."), std::u16string::npos)
        << LuTestText(Log());
    // A valid value succeeds straight afterwards, which shows that the earlier error was consumed
    // and is not blamed on the next call.
    EXPECT_TRUE(LuGLSetRenderState(60, GL_KEEP));
}
