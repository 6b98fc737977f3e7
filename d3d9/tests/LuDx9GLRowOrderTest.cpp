// Rows are counted from the top on every target, whichever way up GL stores it: the back
// buffer (kept bottom-up, as the window is) and texture targets (top-down, as they are
// sampled). Pixel positions and derivatives in shaders, a depth surface drawn with both kinds
// of target, and the copies, fills and locks that address the back buffer's rows.
#include "LuDx9Assembler.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderObjects.h"
#include "LuDx9TestFixture.h"

#include <algorithm>

namespace {

const uint32_t kBlue = 0xFF0000FF;
const uint32_t kYellow = 0xFFFFFF00;
const uint32_t kRed = 0xFFFF0000;
const uint32_t kGreen = 0xFF00FF00;

// The pixel shaders write VPOS / 64 to red and green, and ddy of a coordinate that grows by
// one over the target's height, times that height (c1.x), to blue: 1 when ddy points down.
const char kHlsl[] = R"(
float4 Scale : register(c1);
struct VOut
{
    float4 Pos : POSITION;
    float2 Tex : TEXCOORD0;
};
VOut Vs(float4 pos : POSITION, float2 tex : TEXCOORD0)
{
    VOut o;
    o.Pos = pos;
    o.Tex = tex;
    return o;
}
float4 Ps(float2 vpos : VPOS, float2 tex : TEXCOORD0) : COLOR0
{
    return float4(vpos / 64, ddy(tex.y) * Scale.x, 1);
}
)";

const char kPs30[] = "ps_3_0\n"
                     "def c0, 0.015625, 0.015625, 0, 1\n"
                     "dcl vPos.xy\n"
                     "dcl_texcoord v0.xy\n"
                     "mul r0.xy, vPos, c0\n"
                     "dsy r1, v0\n"
                     "mul r0.z, r1.y, c1.x\n"
                     "mov r0.w, c0.w\n"
                     "mov oC0, r0\n";

class LuDx9GLRowOrderTest : public LuDx9GLTest
{
protected:
    void TearDown() override
    {
        if (m_device) {
            m_device->SetVertexShader(nullptr);
            m_device->SetPixelShader(nullptr);
            m_device->SetTexture(0, nullptr);
        }
        LuDx9GLTest::TearDown();
    }

    LuDx9Surface *BackBuffer()
    {
        LuDx9Surface *surface = nullptr;
        EXPECT_EQ(m_device->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &surface), LU_D3D_OK);
        return surface;
    }

    // A render-target texture of edge x edge; its level 0 in *surface (a reference).
    LuDx9Texture *MakeTarget(uint32_t edge, LuDx9Surface **surface)
    {
        LuDx9Texture *texture = nullptr;
        EXPECT_EQ(m_device->CreateTexture(edge, edge, 1, LU_D3DUSAGE_RENDERTARGET,
                                          LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_DEFAULT, &texture),
                  LU_D3D_OK);
        if (texture) {
            EXPECT_EQ(texture->GetSurfaceLevel(0, surface), LU_D3D_OK);
        }
        return texture;
    }

    // A quad over the viewport at depth z, its texture coordinates 0..1 from the top left.
    void DrawQuad(float z, uint32_t color, float top = 1.0f, float bottom = -1.0f)
    {
        const LuDx9ColorVertex colored[4] = {
            {-1, top, z, color}, {1, top, z, color}, {-1, bottom, z, color}, {1, bottom, z, color}};
        const LuDx9TexVertex textured[4] = {
            {-1, top, z, 0, 0}, {1, top, z, 1, 0}, {-1, bottom, z, 0, 1}, {1, bottom, z, 1, 1}};
        const bool shaded = m_shaded;
        EXPECT_EQ(m_device->SetFVF(shaded ? 0x102 : 0x42), LU_D3D_OK);
        EXPECT_EQ(m_device->BeginScene(), LU_D3D_OK);
        if (shaded) {
            EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, textured,
                                                sizeof(LuDx9TexVertex)),
                      LU_D3D_OK);
        } else {
            EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, colored,
                                                sizeof(LuDx9ColorVertex)),
                      LU_D3D_OK);
        }
        EXPECT_EQ(m_device->EndScene(), LU_D3D_OK);
    }

    void SelectDiffuse()
    {
        SetPlainStates();
        m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_DIFFUSE);
        m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_DIFFUSE);
    }

    bool m_shaded = false;
};

uint32_t VposColor(int x, int y)
{
    const uint32_t r = uint32_t(float(x) / 64.0f * 255.0f + 0.5f);
    const uint32_t g = uint32_t(float(y) / 64.0f * 255.0f + 0.5f);
    return 0xFF0000FFu | (r << 16) | (g << 8);
}

} // namespace

TEST_F(LuDx9GLRowOrderTest, VposAndDdyCountRowsFromTheTopOnEveryTarget)
{
    std::vector<uint8_t> vsCode, hlslPsCode, asmPsCode;
    std::string messages;
    ASSERT_TRUE(
        LuDx9CompileShader(kHlsl, 0, nullptr, "Vs", "vs_3_0", 0, &vsCode, &messages, nullptr))
        << messages;
    ASSERT_TRUE(
        LuDx9CompileShader(kHlsl, 0, nullptr, "Ps", "ps_3_0", 0, &hlslPsCode, &messages, nullptr))
        << messages;
    ASSERT_TRUE(LuDx9AssembleShader(kPs30, 0, nullptr, 0, &asmPsCode, &messages)) << messages;
    LuDx9VertexShader *vs = nullptr;
    LuDx9PixelShader *pixelShaders[2] = {};
    ASSERT_EQ(m_device->CreateVertexShader(reinterpret_cast<const uint32_t *>(vsCode.data()), &vs),
              LU_D3D_OK);
    ASSERT_EQ(m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(hlslPsCode.data()),
                                          &pixelShaders[0]),
              LU_D3D_OK);
    ASSERT_EQ(m_device->CreatePixelShader(reinterpret_cast<const uint32_t *>(asmPsCode.data()),
                                          &pixelShaders[1]),
              LU_D3D_OK);
    LuDx9Surface *backBuffer = BackBuffer();
    LuDx9Surface *textureSurface = nullptr;
    LuDx9Texture *texture = MakeTarget(32, &textureSurface);
    ASSERT_TRUE(texture && backBuffer);
    SetPlainStates();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    m_device->SetVertexShader(vs);
    m_shaded = true;
    struct Case
    {
        const char *name;
        int pixelShader;
        LuDx9Surface *target;
    };
    const Case cases[] = {{"HLSL on the back buffer", 0, backBuffer},
                          {"HLSL on a texture target", 0, textureSurface},
                          {"assembly on the back buffer", 1, backBuffer},
                          {"assembly on a texture target", 1, textureSurface},
                          // After a texture target, the same programs on the back buffer again.
                          {"HLSL on the back buffer again", 0, backBuffer}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_device->SetRenderTarget(0, c.target), LU_D3D_OK);
        LuD3DSurfaceDesc desc;
        ASSERT_EQ(c.target->GetDesc(&desc), LU_D3D_OK);
        const int height = int(desc.Height);
        const float scale[4] = {float(height), 0, 0, 0};
        m_device->SetPixelShaderConstantF(1, scale, 1);
        m_device->SetPixelShader(pixelShaders[c.pixelShader]);
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0, 1.0f, 0);
        DrawQuad(0.5f, 0);
        const LuDx9Pixels pixels = ReadSurface(c.target);
        ASSERT_EQ(pixels.height, height);
        for (const int y : {0, 5, height - 1}) {
            for (const int x : {0, 17}) {
                EXPECT_COLOR(pixels.At(x, y), VposColor(x, y)) << x << "," << y;
            }
        }
    }
    m_device->SetPixelShader(nullptr);
    m_device->SetVertexShader(nullptr);
    for (LuDx9PixelShader *ps : pixelShaders) {
        ps->Release();
    }
    vs->Release();
    textureSurface->Release();
    texture->Release();
    backBuffer->Release();
}

// A depth surface keeps Direct3D's rows whether it is drawn with the back buffer or with a
// texture target, of its own size or smaller, without a clear in between; also a depth
// surface taller than the back buffer.
TEST_F(LuDx9GLRowOrderTest, DepthKeepsItsRowsBetweenTheBackBufferAndTextureTargets)
{
    LuDx9Surface *backBuffer = BackBuffer();
    LuDx9Surface *autoDepth = nullptr;
    ASSERT_EQ(m_device->GetDepthStencilSurface(&autoDepth), LU_D3D_OK);
    struct Case
    {
        uint32_t depthEdge; // 0: the automatic depth surface, of the back buffer's size
        uint32_t edge;      // the texture target's
    };
    for (const Case &c : {Case{0, uint32_t(kWidth)}, Case{0, 32}, Case{96, 96}}) {
        SCOPED_TRACE(testing::Message() << c.depthEdge << " " << c.edge);
        const uint32_t edge = c.edge;
        LuDx9Surface *depth = nullptr;
        if (c.depthEdge) {
            ASSERT_EQ(m_device->CreateDepthStencilSurface(c.depthEdge, c.depthEdge, LU_D3DFMT_D24S8,
                                                          LU_D3DMULTISAMPLE_NONE, 0, 0, &depth),
                      LU_D3D_OK);
        }
        ASSERT_EQ(m_device->SetDepthStencilSurface(depth ? depth : autoDepth), LU_D3D_OK);
        LuDx9Surface *textureSurface = nullptr;
        LuDx9Texture *texture = MakeTarget(edge, &textureSurface);
        ASSERT_TRUE(texture);
        ASSERT_EQ(m_device->SetRenderTarget(0, backBuffer), LU_D3D_OK);
        SelectDiffuse();
        // The top quarter of the picture lies in front at z 0.2.
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER, kBlue, 1.0f, 0);
        DrawQuad(0.2f, kYellow, 1.0f, 0.5f);
        ASSERT_EQ(m_device->SetRenderTarget(0, textureSurface), LU_D3D_OK);
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, kBlue, 1.0f, 0);
        DrawQuad(0.5f, kGreen);
        const LuDx9Pixels drawn = ReadSurface(textureSurface);
        // Rows 0..15 are hidden behind the back buffer's quad, as Direct3D pairs the rows.
        EXPECT_COLOR(drawn.At(3, 0), kBlue);
        EXPECT_COLOR(drawn.At(3, 15), kBlue);
        EXPECT_COLOR(drawn.At(3, 16), kGreen);
        // (Rows below the back buffer's were never cleared.)
        EXPECT_COLOR(drawn.At(3, int(std::min<uint32_t>(edge, kHeight)) - 1), kGreen);
        // And back on the back buffer, the depth is still where it was drawn.
        ASSERT_EQ(m_device->SetRenderTarget(0, backBuffer), LU_D3D_OK);
        DrawQuad(0.5f, kRed);
        const LuDx9Pixels back = ReadBackBuffer();
        EXPECT_COLOR(back.At(3, 15), kYellow);
        EXPECT_COLOR(back.At(3, 16), kRed);
        EXPECT_COLOR(back.At(3, kHeight - 1), kRed);
        m_device->SetDepthStencilSurface(autoDepth);
        if (depth) {
            depth->Release();
        }
        textureSurface->Release();
        texture->Release();
    }
    autoDepth->Release();
    backBuffer->Release();
}

TEST_F(LuDx9GLRowOrderTest, CopiesFillsAndPresentsOfTheBackBufferKeepTheTopRowFirst)
{
    // Yellow over the top four rows, blue below.
    const LuD3DRect topRows = {0, 0, kWidth, 4};
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, kBlue, 1.0f, 0);
    m_device->Clear(1, &topRows, LU_D3DCLEAR_TARGET, kYellow, 1.0f, 0);
    LuDx9Surface *backBuffer = BackBuffer();
    LuDx9Surface *textureSurface = nullptr;
    LuDx9Texture *texture = MakeTarget(32, &textureSurface);
    ASSERT_TRUE(texture && backBuffer);

    // The top-left quarter of the back buffer into the whole texture target, and the texture
    // back into the bottom-left quarter.
    const LuD3DRect topLeft = {0, 0, 32, 32};
    const LuD3DRect bottomLeft = {0, 32, 32, 64};
    ASSERT_EQ(m_device->StretchRect(backBuffer, &topLeft, textureSurface, nullptr, LU_D3DTEXF_NONE),
              LU_D3D_OK);
    const LuDx9Pixels copied = ReadSurface(textureSurface);
    EXPECT_COLOR(copied.At(5, 3), kYellow);
    EXPECT_COLOR(copied.At(5, 4), kBlue);
    EXPECT_COLOR(copied.At(5, 31), kBlue);
    ASSERT_EQ(
        m_device->StretchRect(textureSurface, nullptr, backBuffer, &bottomLeft, LU_D3DTEXF_NONE),
        LU_D3D_OK);
    // A fill of the back buffer's top-right corner.
    const LuD3DRect corner = {56, 0, 64, 2};
    ASSERT_EQ(m_device->ColorFill(backBuffer, &corner, kRed), LU_D3D_OK);
    LuDx9Pixels pixels = ReadBackBuffer();
    EXPECT_COLOR(pixels.At(5, 31), kBlue);
    EXPECT_COLOR(pixels.At(5, 32), kYellow);
    EXPECT_COLOR(pixels.At(5, 35), kYellow);
    EXPECT_COLOR(pixels.At(5, 36), kBlue);
    EXPECT_COLOR(pixels.At(40, 32), kBlue); // right of the copy
    EXPECT_COLOR(pixels.At(63, 0), kRed);
    EXPECT_COLOR(pixels.At(63, 1), kRed);
    EXPECT_COLOR(pixels.At(63, 2), kYellow);
    EXPECT_COLOR(pixels.At(55, 0), kYellow);

    // Presenting the top-left quarter into the window's bottom-right quarter.
    const LuD3DRect bottomRight = {32, 32, 64, 64};
    ASSERT_EQ(m_device->Present(&topLeft, &bottomRight, nullptr, nullptr), LU_D3D_OK);
    std::vector<uint32_t> shown;
    ASSERT_TRUE(m_target.ReadPresented(shown));
    EXPECT_COLOR(shown[size_t(32) * kWidth + 40] | 0xFF000000u, kYellow);
    EXPECT_COLOR(shown[size_t(35) * kWidth + 40] | 0xFF000000u, kYellow);
    EXPECT_COLOR(shown[size_t(36) * kWidth + 40] | 0xFF000000u, kBlue);
    EXPECT_COLOR(shown[size_t(63) * kWidth + 40] | 0xFF000000u, kBlue);
    textureSurface->Release();
    texture->Release();
    backBuffer->Release();
}

TEST_F(LuDx9GLRowOrderTest, LockedBackBufferRowsRunFromTheTop)
{
    m_parameters.Flags |= LU_D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    ASSERT_EQ(m_device->Reset(&m_parameters), LU_D3D_OK);
    const LuD3DRect topRows = {0, 0, kWidth, 4};
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, kBlue, 1.0f, 0);
    m_device->Clear(1, &topRows, LU_D3DCLEAR_TARGET, kYellow, 1.0f, 0);
    LuDx9Surface *backBuffer = BackBuffer();
    ASSERT_TRUE(backBuffer);
    LuD3DLockedRect locked;
    ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, LU_D3DLOCK_READONLY), LU_D3D_OK);
    const auto row = [&](int y) {
        return reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(locked.pBits) +
                                                  size_t(y) * locked.Pitch);
    };
    EXPECT_COLOR(row(0)[7], kYellow);
    EXPECT_COLOR(row(3)[7], kYellow);
    EXPECT_COLOR(row(4)[7], kBlue);
    EXPECT_COLOR(row(kHeight - 1)[7], kBlue);
    ASSERT_EQ(backBuffer->UnlockRect(), LU_D3D_OK);

    // Writing the bottom two rows through a lock of just those rows.
    const LuD3DRect bottomRows = {0, kHeight - 2, kWidth, kHeight};
    ASSERT_EQ(backBuffer->LockRect(&locked, &bottomRows, 0), LU_D3D_OK);
    for (int y = 0; y < 2; ++y) {
        uint32_t *pixels = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) +
                                                        size_t(y) * locked.Pitch);
        std::fill(pixels, pixels + kWidth, kRed);
    }
    ASSERT_EQ(backBuffer->UnlockRect(), LU_D3D_OK);
    const LuDx9Pixels pixels = ReadBackBuffer();
    EXPECT_COLOR(pixels.At(7, 0), kYellow);
    EXPECT_COLOR(pixels.At(7, kHeight - 3), kBlue);
    EXPECT_COLOR(pixels.At(7, kHeight - 2), kRed);
    EXPECT_COLOR(pixels.At(7, kHeight - 1), kRed);
    backBuffer->Release();
}
