// Direct3D 9's rasterisation convention on the device: pixels are sampled at their integer
// positions, whichever vertex stage draws (fixed function with transformed or pretransformed
// vertices, HLSL, assembly). A gradient over a 4-pixel viewport tells the conventions apart: at
// pixel x Direct3D gives x / 4 of the way across, GL's pixel centres (x + 0.5) / 4.
#include "LuDx9Assembler.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderObjects.h"
#include "LuDx9TestFixture.h"

#include <cmath>

namespace {

const char kHlsl[] = R"(
float4 PassVs(float4 pos : POSITION, float4 color : COLOR0, out float4 oColor : COLOR0) : POSITION
{
    oColor = color;
    return pos;
}
float4 PassPs(float4 color : COLOR0) : COLOR0
{
    return color;
}
)";

const char kVs[] = "vs_1_1\n"
                   "dcl_position v0\n"
                   "dcl_color v1\n"
                   "mov oPos, v0\n"
                   "mov oD0, v1\n";
const char kPs[] = "ps_1_1\n"
                   "mov r0, v0\n";

struct PretransformedVertex
{
    float x, y, z, rhw;
    uint32_t color;
};

// Red grows to the right, green downwards: corners (0, 0), (255, 0), (0, 255), (255, 255).
const uint32_t kCorners[4] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00};

class LuDx9GLPixelCentreTest : public LuDx9GLTest
{
protected:
    enum PathType { FIXED_TRANSFORMED, FIXED_PRETRANSFORMED, HLSL, ASSEMBLY };

    LuDx9Pixels DrawGradient(PathType path)
    {
        SetPlainStates();
        m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
        // Clear fills the viewport: the whole target first, then the small viewport.
        EXPECT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), LU_D3D_OK);
        const LuD3DViewport9 viewport = {0, 0, 4, 4, 0.0f, 1.0f};
        EXPECT_EQ(m_device->SetViewport(&viewport), LU_D3D_OK);
        LuDx9VertexShader *vs = nullptr;
        LuDx9PixelShader *ps = nullptr;
        std::vector<uint8_t> vsCode, psCode;
        std::string msgs;
        if (path == HLSL) {
            EXPECT_TRUE(LuDx9CompileShader(kHlsl, 0, nullptr, "PassVs", "vs_2_0", 0, &vsCode, &msgs,
                                           nullptr))
                << msgs;
            EXPECT_TRUE(LuDx9CompileShader(kHlsl, 0, nullptr, "PassPs", "ps_2_0", 0, &psCode, &msgs,
                                           nullptr))
                << msgs;
        } else if (path == ASSEMBLY) {
            EXPECT_TRUE(LuDx9AssembleShader(kVs, 0, nullptr, 0, &vsCode, &msgs)) << msgs;
            EXPECT_TRUE(LuDx9AssembleShader(kPs, 0, nullptr, 0, &psCode, &msgs)) << msgs;
        }
        if (!vsCode.empty()) {
            EXPECT_EQ(m_device->CreateVertexShader(
                          reinterpret_cast<const uint32_t *>(vsCode.data()), &vs),
                      LU_D3D_OK);
            EXPECT_EQ(
                m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(psCode.data()), &ps),
                LU_D3D_OK);
            m_device->SetVertexShader(vs);
            m_device->SetPixelShader(ps);
        }
        EXPECT_EQ(m_device->BeginScene(), LU_D3D_OK);
        if (path == FIXED_PRETRANSFORMED) {
            // Pixel positions: the viewport's corners.
            const PretransformedVertex quad[4] = {{0, 0, 0.5f, 1, kCorners[0]},
                                                  {4, 0, 0.5f, 1, kCorners[1]},
                                                  {0, 4, 0.5f, 1, kCorners[2]},
                                                  {4, 4, 0.5f, 1, kCorners[3]}};
            EXPECT_EQ(m_device->SetFVF(0x44), LU_D3D_OK); // XYZRHW | DIFFUSE
            EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])),
                      LU_D3D_OK);
        } else {
            const LuDx9ColorVertex quad[4] = {{-1, 1, 0.5f, kCorners[0]},
                                              {1, 1, 0.5f, kCorners[1]},
                                              {-1, -1, 0.5f, kCorners[2]},
                                              {1, -1, 0.5f, kCorners[3]}};
            EXPECT_EQ(m_device->SetFVF(0x42), LU_D3D_OK); // XYZ | DIFFUSE
            EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])),
                      LU_D3D_OK);
        }
        EXPECT_EQ(m_device->EndScene(), LU_D3D_OK);
        m_device->SetVertexShader(nullptr);
        m_device->SetPixelShader(nullptr);
        if (vs)
            vs->Release();
        if (ps)
            ps->Release();
        return ReadBackBuffer();
    }
};

} // namespace

TEST_F(LuDx9GLPixelCentreTest, EveryVertexStageSamplesPixelsAtIntegerPositions)
{
    const struct
    {
        const char *name;
        PathType path;
    } cases[] = {{"fixed function", FIXED_TRANSFORMED},
                 {"fixed function, pretransformed", FIXED_PRETRANSFORMED},
                 {"HLSL", HLSL},
                 {"assembly", ASSEMBLY}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LuDx9Pixels pixels = DrawGradient(c.path);
        // Every pixel of the viewport is covered (the edges on whole pixels follow the
        // top-left rule), and nothing outside it.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const uint32_t red = uint32_t(std::lround(x * 255.0 / 4.0));
                const uint32_t green = uint32_t(std::lround(y * 255.0 / 4.0));
                EXPECT_COLOR(pixels.At(x, y), 0xFF000000u | red << 16 | green << 8);
            }
        }
        EXPECT_COLOR(pixels.At(4, 0), 0xFF0000FFu);
        EXPECT_COLOR(pixels.At(0, 4), 0xFF0000FFu);
    }
}
