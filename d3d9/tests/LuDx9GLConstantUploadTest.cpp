// Shader constants reaching the programs when only what changed is sent: registers written
// while another program was drawn, registers written between the draws of one frame, a reset
// that clears every register, and the alpha test switching between a pair's programs.
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderObjects.h"
#include "LuDx9TestFixture.h"

#include <initializer_list>
#include <memory>

namespace {

// Transform fills c0 to c3 of the vertex registers and Tint is c4 of the pixel registers;
// SetTransform and SetTint write to these fixed numbers. Plain and Halved read the same register,
// so one write has to reach two programs.
const char kHlsl[] = R"(
float4x4 Transform : register(c0);
float4 Tint : register(c4);

float4 VertexMain(float4 pos : POSITION) : POSITION
{
    return mul(pos, Transform);
}

float4 Plain() : COLOR0
{
    return Tint;
}

float4 Halved() : COLOR0
{
    return Tint * 0.5;
}
)";

// Differs from every tint the tests draw, so a pixel of this colour was not covered or was
// dropped.
constexpr uint32_t kClearColor = 0xFF102030;

// Holds one vertex shader and two pixel shaders for the tests. A test writes constants before or
// inside a frame, draws between BeginFrame and EndFrame, and reads the target after the frame has
// ended.
class LuDx9GLConstantUploadTest : public LuDx9GLTest
{
protected:
    void SetUp() override
    {
        LuDx9GLTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // code below would go on to use the device.
        if (HasFatalFailure()) {
            return;
        }
        m_vertexShader = Vertex(Compile("VertexMain", "vs_2_0"));
        m_plain = Pixel(Compile("Plain", "ps_2_0"));
        m_halved = Pixel(Compile("Halved", "ps_2_0"));
        ASSERT_TRUE(m_vertexShader && m_plain && m_halved);
    }

    // GoogleTest runs this even when SetUp failed, so the device and each shader may still be
    // null. The shaders are unbound, then released, and the base is torn down last.
    void TearDown() override
    {
        if (m_device) {
            m_device->SetVertexShader(nullptr);
            m_device->SetPixelShader(nullptr);
        }
        for (LuDx9Unknown *shader :
             std::initializer_list<LuDx9Unknown *>{m_vertexShader, m_plain, m_halved}) {
            if (shader) {
                shader->Release();
            }
        }
        LuDx9GLTest::TearDown();
    }

    std::vector<uint8_t> Compile(const char *entry, const char *profile)
    {
        std::vector<uint8_t> code;
        std::string messages;
        // The size is given as 0, so the source ends at its terminator. EXPECT is used because a
        // fatal assertion cannot stand in a function that returns a value.
        EXPECT_TRUE(
            LuDx9CompileShader(kHlsl, 0, nullptr, entry, profile, 0, &code, &messages, nullptr))
            << messages;
        return code;
    }
    // The result of the creation is not looked at: a failure leaves the pointer null, which SetUp
    // asserts on. The caller owns the shader and TearDown releases it.
    LuDx9VertexShader *Vertex(const std::vector<uint8_t> &code)
    {
        LuDx9VertexShader *shader = nullptr;
        m_device->CreateVertexShader(reinterpret_cast<const uint32_t *>(code.data()), &shader);
        return shader;
    }
    LuDx9PixelShader *Pixel(const std::vector<uint8_t> &code)
    {
        LuDx9PixelShader *shader = nullptr;
        m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(code.data()), &shader);
        return shader;
    }

    // The vertex transform moving the unit square [-1, 0] x [0, 1] (the top left quarter) by
    // (dx, dy) in clip space; column-major registers, as HLSL keeps a float4x4.
    void SetTransform(float dx, float dy)
    {
        // Each group of four is one register, and mul takes its dot product with the position.
        // With w = 1 the fourth value is added: x = -1 and dx = 1 give 0. The last register keeps
        // w at 1.
        const float columns[16] = {1, 0, 0, dx, 0, 1, 0, dy, 0, 0, 1, 0, 0, 0, 0, 1};
        ASSERT_EQ(m_device->SetVertexShaderConstantF(0, columns, 4), LU_D3D_OK);
    }
    // Turns an ARGB colour into the r, g, b, a order of the register: 0x40FF0000 becomes 1, 0, 0
    // and about 0.25.
    void SetTint(uint32_t color)
    {
        const float tint[4] = {float((color >> 16) & 0xFF) / 255.0f,
                               float((color >> 8) & 0xFF) / 255.0f, float(color & 0xFF) / 255.0f,
                               float((color >> 24) & 0xFF) / 255.0f};
        ASSERT_EQ(m_device->SetPixelShaderConstantF(4, tint, 1), LU_D3D_OK);
    }
    // Draws the top left quarter of the target with the pixel shader.
    void DrawQuarter(LuDx9PixelShader *pixel)
    {
        // Strip order: top left, top right, bottom left, bottom right. The vertex colours are not
        // read by the shaders, so the tint alone decides what is seen.
        const LuDx9ColorVertex quad[4] = {{-1, 1, 0.5f, 0xFFFFFFFF},
                                          {0, 1, 0.5f, 0xFFFFFFFF},
                                          {-1, 0, 0.5f, 0xFFFFFFFF},
                                          {0, 0, 0.5f, 0xFFFFFFFF}};
        ASSERT_EQ(m_device->SetFVF(0x42), LU_D3D_OK);
        // Both shaders are set for each draw, so a test changes programs by passing another pixel
        // shader. No constant is written here; a draw has to see what was written earlier.
        ASSERT_EQ(m_device->SetVertexShader(m_vertexShader), LU_D3D_OK);
        ASSERT_EQ(m_device->SetPixelShader(pixel), LU_D3D_OK);
        ASSERT_EQ(
            m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, quad, sizeof(LuDx9ColorVertex)),
            LU_D3D_OK);
    }
    void BeginFrame()
    {
        ASSERT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, kClearColor, 1.0f, 0), LU_D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        // Without culling and depth test neither winding nor z can hide the quarter. Set in every
        // frame because a device Reset returns render states to their defaults.
        m_device->SetRenderState(LU_D3DRS_CULLMODE, LU_D3DCULL_NONE);
        m_device->SetRenderState(LU_D3DRS_ZENABLE, 0);
    }
    void EndFrame() { ASSERT_EQ(m_device->EndScene(), LU_D3D_OK); }

    LuDx9VertexShader *m_vertexShader = nullptr;
    LuDx9PixelShader *m_plain = nullptr;
    LuDx9PixelShader *m_halved = nullptr;
};

} // namespace

TEST_F(LuDx9GLConstantUploadTest, EveryProgramSeesTheRegistersWrittenSinceItLastDrew)
{
    // One step per frame: what is written, which shader draws, the colour of the quarter.
    struct Step
    {
        const char *what;
        // As 0 means no write, a step cannot ask for a transparent black tint.
        uint32_t tint; // 0: leave the register as it is
        bool halved;
        uint32_t expected;
    };
    // The third step writes nothing, yet Plain must show the green written for Halved and not the
    // red it last drew with. In the fifth Halved must show half of the blue that was written while
    // Plain was in use.
    const Step steps[] = {
        {"first draw", 0xFFFF0000, false, 0xFFFF0000},
        {"the other program, new tint", 0xFF00FF00, true, 0x7F007F00},
        {"back to the first program, nothing written since", 0, false, 0xFF00FF00},
        {"the first program again, a new tint", 0xFF0000FF, false, 0xFF0000FF},
        {"the other program catches up with what was written meanwhile", 0, true, 0x7F00007F},
    };
    // Written once for all frames, so the transform must also hold when the pixel shader changes.
    SetTransform(0, 0);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        BeginFrame();
        if (step.tint) {
            SetTint(step.tint);
        }
        DrawQuarter(step.halved ? m_halved : m_plain);
        EndFrame();
        const LuDx9Pixels pixels = ReadBackBuffer();
        ASSERT_FALSE(pixels.data.empty());
        // Half of 255 is 127.5, which may be stored as 0x7F or 0x80, hence the tolerance of 2.
        EXPECT_PRED3([](uint32_t a, uint32_t e, int t) { return LuDx9ColorNear(a, e, t); },
                     pixels.At(16, 16), step.expected, 2)
            << LuDx9ColorText(pixels.At(16, 16));
        // This point lies in the bottom right quarter, which the unmoved quad does not cover.
        EXPECT_COLOR(pixels.At(48, 48), kClearColor);
    }
    // A register the programs do not read changes nothing they draw.
    const float unused[4] = {9, 9, 9, 9};
    ASSERT_EQ(m_device->SetPixelShaderConstantF(7, unused, 1), LU_D3D_OK);
    BeginFrame();
    DrawQuarter(m_plain);
    EndFrame();
    // Still the blue of the fourth step, the last tint written.
    EXPECT_COLOR(ReadBackBuffer().At(16, 16), 0xFF0000FFu);
}

// The target is read once, after all four draws. If they shared the last transform, three quarters
// would keep the clear colour; if they shared the last tint, all would be yellow.
TEST_F(LuDx9GLConstantUploadTest, TransformsWrittenBetweenTheDrawsOfAFrameEachReachTheirDraw)
{
    SetTint(0xFFFFFFFF);
    BeginFrame();
    // The same quarter moved to each of the four quarters in turn, with a tint per draw.
    const struct
    {
        float dx, dy;
        uint32_t tint;
        // The pixel to read in the moved quarter. Clip space y points up and pixel rows count
        // down, so dy = -1 goes with y = 48.
        int x, y;
    } kDraws[] = {{0, 0, 0xFFFF0000, 16, 16},
                  {1, 0, 0xFF00FF00, 48, 16},
                  {0, -1, 0xFF0000FF, 16, 48},
                  {1, -1, 0xFFFFFF00, 48, 48}};
    for (const auto &draw : kDraws) {
        SetTransform(draw.dx, draw.dy);
        SetTint(draw.tint);
        DrawQuarter(m_plain);
    }
    EndFrame();
    const LuDx9Pixels pixels = ReadBackBuffer();
    ASSERT_FALSE(pixels.data.empty());
    for (const auto &draw : kDraws) {
        SCOPED_TRACE(testing::Message() << "quarter at " << draw.x << ", " << draw.y);
        EXPECT_COLOR(pixels.At(draw.x, draw.y), draw.tint);
    }
}

TEST_F(LuDx9GLConstantUploadTest, ResetClearsTheRegistersOfEveryProgram)
{
    SetTransform(0, 0);
    SetTint(0xFFFF0000);
    BeginFrame();
    DrawQuarter(m_plain);
    EndFrame();
    // Shows that the quarter is drawn before the reset, so that its absence afterwards means
    // something.
    EXPECT_COLOR(ReadBackBuffer().At(16, 16), 0xFFFF0000u);
    ASSERT_EQ(m_device->Reset(&m_parameters), LU_D3D_OK);
    // Every register is 0 now: the transform collapses the quarter to nothing.
    BeginFrame();
    DrawQuarter(m_plain);
    EndFrame();
    EXPECT_COLOR(ReadBackBuffer().At(16, 16), kClearColor);
    // Only the transform is written again. The quarter then covers the pixel with the cleared
    // tint: 0 instead of the clear colour shows that it was drawn, and that the red is gone.
    SetTransform(0, 0);
    BeginFrame();
    DrawQuarter(m_plain);
    EndFrame();
    EXPECT_COLOR(ReadBackBuffer().At(16, 16), 0x00000000u);
}

TEST_F(LuDx9GLConstantUploadTest, AlphaTestSwitchesOnAndOffBetweenDraws)
{
    SetTransform(0, 0);
    // 0x40 is not greater than 0x80 and is dropped, while 0xFF passes. Both steps with the test
    // off use the faint alpha, so a test wrongly left on would show as the clear colour.
    const struct
    {
        const char *what;
        bool enabled;
        uint32_t tint;
        uint32_t expected;
    } kSteps[] = {
        {"off: a faint pixel is drawn", false, 0x40FF0000, 0x40FF0000},
        {"on, greater than 0x80: the faint pixel is dropped", true, 0x40FF0000, kClearColor},
        {"on: an opaque pixel passes", true, 0xFF00FF00, 0xFF00FF00},
        {"off again: the faint pixel is drawn", false, 0x400000FF, 0x400000FF},
    };
    // Function and reference are set once; the steps switch only the enable state, and the
    // reference must still apply when the test comes on.
    m_device->SetRenderState(LU_D3DRS_ALPHAFUNC, LU_D3DCMP_GREATER);
    m_device->SetRenderState(LU_D3DRS_ALPHAREF, 0x80);
    for (const auto &step : kSteps) {
        SCOPED_TRACE(step.what);
        m_device->SetRenderState(LU_D3DRS_ALPHATESTENABLE, step.enabled ? 1 : 0);
        SetTint(step.tint);
        BeginFrame();
        DrawQuarter(m_plain);
        EndFrame();
        EXPECT_COLOR(ReadBackBuffer().At(16, 16), step.expected);
    }
}
