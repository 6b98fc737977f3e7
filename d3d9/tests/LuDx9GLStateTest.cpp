// States on a device: the defaults the viewer captures and reads back, the ranges of state
// ids and samplers, and pixel tests of the states whose GL mapping is not one to one.
#include "LuDx9StateDefaults.h"
#include "LuDx9TestFixture.h"

// Sets device states and checks them in two ways: through the matching getters, or by drawing a
// quad and comparing single pixels of the back buffer. The pixel tests start from SetPlainStates,
// mostly add SelectDiffuse so the vertex colour reaches the output unchanged, then override the
// states under test. Those overrides come after the two helpers, so that a helper cannot undo
// them. The device keeps its states from one draw to the next, so later steps in a test build on
// what earlier ones left set.
class LuDx9GLStateTest : public LuDx9GLTest
{
protected:
    // Covers the full height between left and right, given in clip space: on the 64-pixel-wide
    // target, -1 to 0 is columns 0 to 31. It sets only the vertex format, so the states the caller
    // left decide the pixels. A failed ASSERT here leaves this helper but not the calling test.
    void DrawQuad(float left, float right, float z, uint32_t color)
    {
        // Strip order: top left, top right, bottom left, bottom right. The two triangles share the
        // edge from top right to bottom left.
        const LuDx9ColorVertex quad[4] = {
            {left, 1, z, color}, {right, 1, z, color}, {left, -1, z, color}, {right, -1, z, color}};
        // 0x42 is XYZ | DIFFUSE, the layout of the vertices above: three floats and a packed
        // colour.
        ASSERT_EQ(m_device->SetFVF(0x42), LU_D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        // An EXPECT rather than an ASSERT, so that a failed draw still reaches EndScene and does
        // not leave the scene open for the next call.
        EXPECT_EQ(
            m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, quad, sizeof(LuDx9ColorVertex)),
            LU_D3D_OK);
        ASSERT_EQ(m_device->EndScene(), LU_D3D_OK);
    }
    // Stage 0 multiplies by the texture by default; this makes it hand on the vertex colour alone.
    // Alpha has an operation of its own and is set too, because the alpha test and the blend
    // factors work on it.
    void SelectDiffuse()
    {
        m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_DIFFUSE);
        m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_DIFFUSE);
    }
};

// The values a new device reports, as the viewer captures them into its default state block
// (texture-stage states of stages 0-7, sampler states of samplers 0-15 and 257-260).
TEST_F(LuDx9GLStateTest, DefaultsReadBackFromTheDevice)
{
    // The id is a plain integer so that one struct serves both render states and sampler states;
    // each call casts it to the enum it needs.
    struct Case
    {
        uint32_t state, expected;
    };
    // Expected values are written out here instead of taken from LuDx9DefaultRenderState, so an
    // error in that table cannot confirm itself. 0x42800000 is the bit pattern of the float 64.0,
    // since float states travel as 32-bit integers.
    const Case renderStates[] = {
        {LU_D3DRS_ZENABLE, LU_D3DZB_TRUE},
        {LU_D3DRS_FILLMODE, LU_D3DFILL_SOLID},
        {LU_D3DRS_CULLMODE, LU_D3DCULL_CCW},
        {LU_D3DRS_ZFUNC, LU_D3DCMP_LESSEQUAL},
        {LU_D3DRS_LIGHTING, 1},
        {LU_D3DRS_ALPHABLENDENABLE, 0},
        {LU_D3DRS_SRCBLEND, LU_D3DBLEND_ONE},
        {LU_D3DRS_DESTBLEND, LU_D3DBLEND_ZERO},
        {LU_D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {LU_D3DRS_COLORWRITEENABLE, 0xF},
        {LU_D3DRS_STENCILMASK, 0xFFFFFFFF},
        {LU_D3DRS_POINTSIZE_MAX, 0x42800000},
        {LU_D3DRS_DIFFUSEMATERIALSOURCE, 1},
        {LU_D3DRS_BLENDOPALPHA, LU_D3DBLENDOP_ADD},
    };
    for (const Case &c : renderStates) {
        SCOPED_TRACE(c.state);
        // Starts as a value no case expects, so a getter that returns OK without writing fails the
        // comparison, even where the default is 0.
        uint32_t value = 0xDEADBEEF;
        ASSERT_EQ(m_device->GetRenderState(LuD3DRenderStateType(c.state), &value), LU_D3D_OK);
        EXPECT_EQ(value, c.expected);
    }
    // Every id the device stores reports the documented default.
    for (uint32_t state = 0; state < LU_DX9_RENDER_STATE_COUNT; ++state) {
        // Every index below the count has to be readable, including those that have no named
        // state.
        uint32_t value = 0;
        ASSERT_EQ(m_device->GetRenderState(LuD3DRenderStateType(state), &value), LU_D3D_OK);
        EXPECT_EQ(value, LuDx9DefaultRenderState(state, true)) << "render state " << state;
    }
    for (uint32_t stage = 0; stage < 8; ++stage) {
        uint32_t op = 0, index = 0;
        ASSERT_EQ(m_device->GetTextureStageState(stage, LU_D3DTSS_COLOROP, &op), LU_D3D_OK);
        ASSERT_EQ(m_device->GetTextureStageState(stage, LU_D3DTSS_TEXCOORDINDEX, &index),
                  LU_D3D_OK);
        // Only stage 0 starts out active, and each stage starts with the texture coordinate set of
        // its own number.
        EXPECT_EQ(op, stage == 0 ? uint32_t(LU_D3DTOP_MODULATE) : uint32_t(LU_D3DTOP_DISABLE));
        EXPECT_EQ(index, stage);
        for (uint32_t state = 0; state < LU_DX9_TEXTURE_STAGE_STATE_COUNT; ++state) {
            uint32_t value = 0;
            ASSERT_EQ(
                m_device->GetTextureStageState(stage, LuD3DTextureStageStateType(state), &value),
                LU_D3D_OK);
            EXPECT_EQ(value, LuDx9DefaultTextureStageState(stage, state))
                << "stage " << stage << " state " << state;
        }
    }
    // Samplers 0 to 15 belong to the pixel shader and 257 to 260 to the vertex shader. The ids
    // between them are not usable, so the list is built from two ranges.
    std::vector<uint32_t> samplers;
    for (uint32_t i = 0; i < 16; ++i) {
        samplers.push_back(i);
    }
    for (uint32_t i = 257; i <= 260; ++i) {
        samplers.push_back(i);
    }
    for (uint32_t sampler : samplers) {
        const Case samplerStates[] = {
            {LU_D3DSAMP_ADDRESSU, LU_D3DTADDRESS_WRAP},
            {LU_D3DSAMP_ADDRESSW, LU_D3DTADDRESS_WRAP},
            {LU_D3DSAMP_MAGFILTER, LU_D3DTEXF_POINT},
            {LU_D3DSAMP_MINFILTER, LU_D3DTEXF_POINT},
            {LU_D3DSAMP_MIPFILTER, LU_D3DTEXF_NONE},
            {LU_D3DSAMP_MAXANISOTROPY, 1},
            {LU_D3DSAMP_BORDERCOLOR, 0},
            {LU_D3DSAMP_SRGBTEXTURE, 0},
        };
        for (const Case &c : samplerStates) {
            uint32_t value = 0xDEADBEEF;
            ASSERT_EQ(m_device->GetSamplerState(sampler, LuD3DSamplerStateType(c.state), &value),
                      LU_D3D_OK);
            EXPECT_EQ(value, c.expected) << "sampler " << sampler << " state " << c.state;
        }
    }
}

// Checks both sides of each limit: the first id past a range must be refused, and the last one
// inside it must work.
TEST_F(LuDx9GLStateTest, StateIdsAndSamplersOutsideTheRanges)
{
    uint32_t value = 0;
    // The highest render state is LU_D3DRS_BLENDOPALPHA, 209, so 210 is the first id outside.
    EXPECT_EQ(m_device->SetRenderState(LuD3DRenderStateType(210), 1), LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->GetRenderState(LuD3DRenderStateType(210), &value), LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetTextureStageState(8, LU_D3DTSS_COLOROP, 1), LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->SetTextureStageState(0, LuD3DTextureStageStateType(33), 1),
              LU_D3DERR_INVALIDCALL);
    // One past the pixel samplers, the id just before the vertex samplers, and one past those.
    // SetTexture must refuse them even for a null texture, so the range check cannot be skipped
    // when unbinding.
    for (uint32_t sampler : {16u, 256u, 261u}) {
        EXPECT_EQ(m_device->SetSamplerState(sampler, LU_D3DSAMP_MINFILTER, 2),
                  LU_D3DERR_INVALIDCALL)
            << sampler;
        EXPECT_EQ(m_device->SetTexture(sampler, nullptr), LU_D3DERR_INVALIDCALL) << sampler;
    }
    // A Direct3D 8 sampler id kept among the stage states is stored and read back.
    ASSERT_EQ(m_device->SetTextureStageState(3, LuD3DTextureStageStateType(17), 2), LU_D3D_OK);
    ASSERT_EQ(m_device->GetTextureStageState(3, LuD3DTextureStageStateType(17), &value), LU_D3D_OK);
    EXPECT_EQ(value, 2u);
    ASSERT_EQ(m_device->SetSamplerState(259, LU_D3DSAMP_MAGFILTER, LU_D3DTEXF_LINEAR), LU_D3D_OK);
    ASSERT_EQ(m_device->GetSamplerState(259, LU_D3DSAMP_MAGFILTER, &value), LU_D3D_OK);
    EXPECT_EQ(value, uint32_t(LU_D3DTEXF_LINEAR));
    // Sampler 258 still has its default, which shows that writing 259 did not reach its neighbour.
    ASSERT_EQ(m_device->GetSamplerState(258, LU_D3DSAMP_MAGFILTER, &value), LU_D3D_OK);
    EXPECT_EQ(value, uint32_t(LU_D3DTEXF_POINT));
    // Transforms and shader constant registers read back; ranges are checked.
    const LuD3DMatrix scale = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}};
    ASSERT_EQ(m_device->SetTransform(LU_D3DTS_VIEW, &scale), LU_D3D_OK);
    LuD3DMatrix read;
    ASSERT_EQ(m_device->GetTransform(LU_D3DTS_VIEW, &read), LU_D3D_OK);
    EXPECT_EQ(read.m[1][1], 2.0f);
    // 1 lies just below LU_D3DTS_VIEW, which is 2, and names no transform.
    EXPECT_EQ(m_device->SetTransform(LuD3DTransformStateType(1), &scale), LU_D3DERR_INVALIDCALL);
    const float constants[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The count is in registers of four floats: 254 and 255 are the last two of 256, so this fits
    // exactly, while two registers from 255 would end at 257.
    ASSERT_EQ(m_device->SetPixelShaderConstantF(254, constants, 2), LU_D3D_OK);
    EXPECT_EQ(m_device->SetPixelShaderConstantF(255, constants, 2), LU_D3DERR_INVALIDCALL);
    float back[8] = {};
    ASSERT_EQ(m_device->GetPixelShaderConstantF(254, back, 2), LU_D3D_OK);
    // back[7] is the last component of register 255. Had the refused call above written its first
    // register anyway, this would read 4 instead of 8.
    EXPECT_EQ(back[7], 8.0f);
    const int32_t flags[2] = {1, 0};
    // There are 16 boolean registers: two from 15 run past the end, two from 14 just fit.
    EXPECT_EQ(m_device->SetVertexShaderConstantB(15, flags, 2), LU_D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->SetVertexShaderConstantB(14, flags, 2), LU_D3D_OK);
    // Reset brings every state back to its default.
    m_device->SetRenderState(LU_D3DRS_CULLMODE, LU_D3DCULL_NONE);
    // A copy, because the depth surface is switched off in it further down and the fixture's own
    // parameters should stay as they were.
    LuD3DPresentParameters parameters = m_parameters;
    ASSERT_EQ(m_device->Reset(&parameters), LU_D3D_OK);
    m_device->GetRenderState(LU_D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, uint32_t(LU_D3DCULL_CCW));
    m_device->GetSamplerState(259, LU_D3DSAMP_MAGFILTER, &value);
    EXPECT_EQ(value, uint32_t(LU_D3DTEXF_POINT));
    // Without an automatic depth surface Z buffering starts off.
    parameters.EnableAutoDepthStencil = 0;
    ASSERT_EQ(m_device->Reset(&parameters), LU_D3D_OK);
    m_device->GetRenderState(LU_D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, uint32_t(LU_D3DZB_FALSE));
    LuDx9Surface *depth = nullptr;
    EXPECT_EQ(m_device->GetDepthStencilSurface(&depth), LU_D3DERR_NOTFOUND);
}

TEST_F(LuDx9GLStateTest, StencilMarksAndTests)
{
    SetPlainStates();
    SelectDiffuse();
    // With the depth test off, the stencil test alone decides which pixels are drawn.
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    // Stencil is cleared to 0, so the right half, which the first quad does not touch, differs
    // from the reference 1.
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    m_device->SetRenderState(LU_D3DRS_STENCILENABLE, 1);
    m_device->SetRenderState(LU_D3DRS_STENCILFUNC, LU_D3DCMP_ALWAYS);
    m_device->SetRenderState(LU_D3DRS_STENCILPASS, LU_D3DSTENCILOP_REPLACE);
    m_device->SetRenderState(LU_D3DRS_STENCILREF, 1);
    DrawQuad(-1.0f, 0.0f, 0.5f, 0xFF0000FF); // marks the left half
    // The second quad only tests. The reference is still 1, so EQUAL passes just where the first
    // quad wrote it.
    m_device->SetRenderState(LU_D3DRS_STENCILPASS, LU_D3DSTENCILOP_KEEP);
    m_device->SetRenderState(LU_D3DRS_STENCILFUNC, LU_D3DCMP_EQUAL);
    DrawQuad(-1.0f, 1.0f, 0.5f, 0xFF00FF00);
    const LuDx9Pixels pixels = ReadBackBuffer();
    // Column 10 was blue after the first quad and is green after the second, so both passed there.
    // Column 50 was never marked and keeps the black of the clear.
    EXPECT_COLOR(pixels.At(10, 10), 0xFF00FF00u);
    EXPECT_COLOR(pixels.At(50, 10), 0xFF000000u);
}

TEST_F(LuDx9GLStateTest, AlphaTestDiscards)
{
    SetPlainStates();
    SelectDiffuse();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    struct Case
    {
        uint32_t func, reference, alpha;
        bool drawn;
    };
    // Most cases sit on or next to the reference: with GREATER and 0x80, alpha 0x81 passes and
    // 0x80 does not, while GREATEREQUAL lets 0x80 through. One step of 1/255 must therefore
    // survive the way through the shader.
    const Case cases[] = {
        {LU_D3DCMP_GREATER, 0x80, 0x81, true},      {LU_D3DCMP_GREATER, 0x80, 0x80, false},
        {LU_D3DCMP_GREATEREQUAL, 0x80, 0x80, true}, {LU_D3DCMP_LESS, 0x10, 0x20, false},
        {LU_D3DCMP_EQUAL, 0x40, 0x40, true},        {LU_D3DCMP_NEVER, 0, 0xFF, false},
        {LU_D3DCMP_ALWAYS, 0xFF, 0x00, true},
    };
    m_device->SetRenderState(LU_D3DRS_ALPHATESTENABLE, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.func << " " << c.reference << " " << c.alpha);
        m_device->SetRenderState(LU_D3DRS_ALPHAFUNC, c.func);
        m_device->SetRenderState(LU_D3DRS_ALPHAREF, c.reference);
        // Cleared for each case, or white left by an earlier one would pass for a drawn quad.
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        // The alpha goes into the top byte: 0x81 gives 0x81FFFFFF. The check then masks alpha out,
        // since the stored alpha differs from case to case, and asks only whether the pixel became
        // white.
        DrawQuad(-1.0f, 1.0f, 0.5f, (c.alpha << 24) | 0x00FFFFFF);
        EXPECT_EQ((ReadBackBuffer().At(30, 30) & 0x00FFFFFF) == 0x00FFFFFF, c.drawn);
    }
}

TEST_F(LuDx9GLStateTest, LightingWithoutLightsUsesAmbientAndMaterialSources)
{
    SetPlainStates();
    SelectDiffuse();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    m_device->SetRenderState(LU_D3DRS_LIGHTING, 1);
    // Blue, so that the black expected on the left can only come from the quad and not from the
    // clear.
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    // Default material sources: the colour is black, the alpha the vertex's.
    DrawQuad(-1.0f, 0.0f, 0.5f, 0x80FFFFFF);
    // Set between the two draws, so only the right half gets ambient light, with the vertex colour
    // as its ambient material.
    m_device->SetRenderState(LU_D3DRS_AMBIENT, 0xFF808080);
    m_device->SetRenderState(LU_D3DRS_AMBIENTMATERIALSOURCE, LU_D3DMCS_COLOR1);
    DrawQuad(0.0f, 1.0f, 0.5f, 0xFFFF8000);
    const LuDx9Pixels pixels = ReadBackBuffer();
    EXPECT_COLOR(pixels.At(10, 10), 0x80000000u);
    // Ambient 0x80 times the vertex colour FF, 80, 00: red 128 * 255 / 255 = 0x80, green 128 * 128
    // / 255 = 0x40, blue 0.
    EXPECT_COLOR(pixels.At(50, 10), 0xFF804000u);
}

TEST_F(LuDx9GLStateTest, TexturesOnVertexSamplersAndCachedPrograms)
{
    LuDx9Texture *texture = nullptr;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, LU_D3DFMT_R32F, LU_D3DPOOL_MANAGED, &texture),
              LU_D3D_OK);
    ASSERT_EQ(m_device->SetTexture(257, texture), LU_D3D_OK);
    LuDx9BaseTexture *bound = nullptr;
    ASSERT_EQ(m_device->GetTexture(257, &bound), LU_D3D_OK);
    EXPECT_EQ(bound, texture);
    // GetTexture handed out a reference of its own, which has to be given back.
    bound->Release();
    ASSERT_EQ(m_device->SetTexture(257, nullptr), LU_D3D_OK);
    // System-memory textures cannot be bound.
    LuDx9Texture *system = nullptr;
    ASSERT_EQ(
        m_device->CreateTexture(4, 4, 1, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_SYSTEMMEM, &system),
        LU_D3D_OK);
    EXPECT_EQ(m_device->SetTexture(0, system), LU_D3DERR_INVALIDCALL);
    system->Release();
    texture->Release();

    // The same state combination reuses its program.
    SetPlainStates();
    SelectDiffuse();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    DrawQuad(-1.0f, 1.0f, 0.5f, 0xFFFFFFFF);
    // Counted after a first draw, so the program for the plain combination already exists and only
    // new ones change the number.
    const size_t programs = m_device->GetFixedFunctionProgramCount();
    m_device->SetRenderState(LU_D3DRS_ALPHATESTENABLE, 1);
    m_device->SetRenderState(LU_D3DRS_ALPHAFUNC, LU_D3DCMP_GREATER);
    DrawQuad(-1.0f, 1.0f, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(m_device->GetFixedFunctionProgramCount(), programs + 1);
    // Only the enable goes back; LU_D3DRS_ALPHAFUNC stays at GREATER. The first program must be
    // found again all the same, so the count does not grow.
    m_device->SetRenderState(LU_D3DRS_ALPHATESTENABLE, 0);
    DrawQuad(-1.0f, 1.0f, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(m_device->GetFixedFunctionProgramCount(), programs + 1);
}

TEST_F(LuDx9GLStateTest, SpecularColourIsAddedWhenEnabled)
{
    // The vertex format fixes this order: position, diffuse, specular, 20 bytes in all. DrawQuad
    // cannot be used here, as its vertices carry no specular colour.
    struct Vertex
    {
        float x, y, z;
        uint32_t diffuse, specular;
    };
    const Vertex quad[4] = {{-1, 1, 0.5f, 0xFF400000, 0xFF000040},
                            {1, 1, 0.5f, 0xFF400000, 0xFF000040},
                            {-1, -1, 0.5f, 0xFF400000, 0xFF000040},
                            {1, -1, 0.5f, 0xFF400000, 0xFF000040}};
    SetPlainStates();
    SelectDiffuse();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    ASSERT_EQ(m_device->SetFVF(0xC2), LU_D3D_OK); // XYZ | DIFFUSE | SPECULAR
    // No clear is needed between the rounds, since each quad covers the whole target. Enabled, the
    // specular blue 0x40 is added to the diffuse red 0x40 after the stages.
    for (uint32_t enable = 0; enable < 2; ++enable) {
        m_device->SetRenderState(LU_D3DRS_SPECULARENABLE, enable);
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
        m_device->EndScene();
        EXPECT_COLOR(ReadBackBuffer().At(5, 5), enable ? 0xFF400040u : 0xFF400000u);
    }
    // The specular colour as a stage argument.
    m_device->SetRenderState(LU_D3DRS_SPECULARENABLE, 0);
    m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_ADD);
    // The complement of specular 00, 00, 40 is FF, FF, BF. Adding the diffuse 40, 00, 00 clamps
    // red at FF, which gives FFFFBF. COLORARG1 is still the diffuse colour from SelectDiffuse.
    m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG2, LU_D3DTA_SPECULAR | LU_D3DTA_COMPLEMENT);
    ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
    m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    m_device->EndScene();
    EXPECT_COLOR(ReadBackBuffer().At(5, 5), 0xFFFFFFBFu);
}

TEST_F(LuDx9GLStateTest, BindingsSurviveObjectsThatComeAndGo)
{
    SetPlainStates();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
    m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_TEXTURE);
    struct Vertex
    {
        float x, y, z, u, v;
    };
    const Vertex quad[4] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}};
    const LuD3DVertexElement9 elements[] = {
        {0, 0, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_POSITION, 0},
        {0, 12, LU_D3DDECLTYPE_FLOAT2, 0, LU_D3DDECLUSAGE_TEXCOORD, 0},
        LU_D3DDECL_END};
    // Textures and declarations are replaced between draws; GL may hand out the old names.
    const uint32_t colors[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    // Each round uses a different colour, so a binding wrongly taken as unchanged shows up as the
    // colour of the round before.
    for (uint32_t color : colors) {
        SCOPED_TRACE(LuDx9ColorText(color));
        LuDx9Texture *texture = nullptr;
        ASSERT_EQ(
            m_device->CreateTexture(1, 1, 1, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED, &texture),
            LU_D3D_OK);
        LuD3DLockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        // A single texel of four bytes, so the pitch plays no part.
        std::memcpy(locked.pBits, &color, 4);
        texture->UnlockRect(0);
        LuDx9VertexDeclaration *declaration = nullptr;
        ASSERT_EQ(m_device->CreateVertexDeclaration(elements, &declaration), LU_D3D_OK);
        m_device->SetTexture(0, texture);
        m_device->SetVertexDeclaration(declaration);
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)),
                  LU_D3D_OK);
        m_device->EndScene();
        EXPECT_COLOR(ReadBackBuffer().At(32, 32), color);
        // Both are unbound and released before the next round creates its own, which is what
        // allows a name to be used again.
        m_device->SetTexture(0, nullptr);
        m_device->SetVertexDeclaration(nullptr);
        texture->Release();
        declaration->Release();
    }
}

// The device is released first, while its texture and buffer are still bound to it and held by the
// test.
TEST_F(LuDx9GLStateTest, ResourcesMayOutliveTheirDevice)
{
    LuD3DPresentParameters parameters = m_parameters;
    LuDx9Device *device = nullptr;
    ASSERT_EQ(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, &m_target,
                                  LU_D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
              LU_D3D_OK);
    LuDx9Texture *texture = nullptr;
    // Zero levels asks for the full mip chain: 4, 2 and 1 texels, which is the level count of 3
    // checked below.
    ASSERT_EQ(device->CreateTexture(4, 4, 0, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED, &texture),
              LU_D3D_OK);
    LuDx9VertexBuffer *buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, LU_D3DPOOL_MANAGED, &buffer), LU_D3D_OK);
    device->SetTexture(0, texture);
    device->SetStreamSource(0, buffer, 0, 16);
    // Zero although two resources are alive: they hold no counted reference to the device. They
    // must then report no device instead of keeping a stale pointer.
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(texture->GetDevice(), nullptr);
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    void *data = nullptr;
    // A managed buffer can still be locked without its device.
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), LU_D3D_OK);
    EXPECT_EQ(buffer->Unlock(), LU_D3D_OK);
    // Zero here and for the buffer shows that the device gave up whatever its bindings held.
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(LuDx9GLStateTest, BlendStatesMapOntoGL)
{
    SetPlainStates();
    SelectDiffuse();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    m_device->SetRenderState(LU_D3DRS_ALPHABLENDENABLE, 1);
    m_device->SetRenderState(LU_D3DRS_BLENDFACTOR, 0x80808080);
    // Source 0x80C08000 (alpha 0.5) over destination 0xFF404040.
    struct Case
    {
        const char *name;
        uint32_t src, dest, op;
        uint32_t separate, srcAlpha, destAlpha;
        uint32_t writeMask;
        uint32_t expected;
    };
    // For "source alpha", red is 192 * 0.502 + 64 * 0.498 = 128, or 0x80. BOTHINVSRCALPHA replaces
    // the destination factor too, so the ONE beside it is ignored: blue is 64 * 0.502 = 0x20, not
    // 0x40. Subtraction clamps at 0, as in alpha 0x80 - 0xFF. Where separate is 0, the alpha
    // factors are unused and the colour factors apply to alpha as well.
    const Case cases[] = {
        {"one zero", LU_D3DBLEND_ONE, LU_D3DBLEND_ZERO, LU_D3DBLENDOP_ADD, 0, 0, 0, 0xF,
         0x80C08000},
        {"source alpha", LU_D3DBLEND_SRCALPHA, LU_D3DBLEND_INVSRCALPHA, LU_D3DBLENDOP_ADD, 0, 0, 0,
         0xF, 0xBF806020},
        {"both inverse source alpha", LU_D3DBLEND_BOTHINVSRCALPHA, LU_D3DBLEND_ONE,
         LU_D3DBLENDOP_ADD, 0, 0, 0, 0xF, 0xC0806020},
        {"blend factor", LU_D3DBLEND_BLENDFACTOR, LU_D3DBLEND_INVBLENDFACTOR, LU_D3DBLENDOP_ADD, 0,
         0, 0, 0xF, 0xBF806020},
        {"subtract", LU_D3DBLEND_ONE, LU_D3DBLEND_ONE, LU_D3DBLENDOP_SUBTRACT, 0, 0, 0, 0xF,
         0x00804000},
        {"reverse subtract", LU_D3DBLEND_ONE, LU_D3DBLEND_ONE, LU_D3DBLENDOP_REVSUBTRACT, 0, 0, 0,
         0xF, 0x7F000040},
        {"min", LU_D3DBLEND_ONE, LU_D3DBLEND_ONE, LU_D3DBLENDOP_MIN, 0, 0, 0, 0xF, 0x80404000},
        {"max", LU_D3DBLEND_ONE, LU_D3DBLEND_ONE, LU_D3DBLENDOP_MAX, 0, 0, 0, 0xF, 0xFFC08040},
        {"separate alpha", LU_D3DBLEND_ONE, LU_D3DBLEND_ZERO, LU_D3DBLENDOP_ADD, 1,
         LU_D3DBLEND_ZERO, LU_D3DBLEND_ONE, 0xF, 0xFFC08000},
        {"red writes only", LU_D3DBLEND_ONE, LU_D3DBLEND_ZERO, LU_D3DBLENDOP_ADD, 0, 0, 0, 0x1,
         0xFFC04040},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets all seven states, so none inherits a factor or a write mask from the one
        // before.
        m_device->SetRenderState(LU_D3DRS_SRCBLEND, c.src);
        m_device->SetRenderState(LU_D3DRS_DESTBLEND, c.dest);
        m_device->SetRenderState(LU_D3DRS_BLENDOP, c.op);
        m_device->SetRenderState(LU_D3DRS_SEPARATEALPHABLENDENABLE, c.separate);
        m_device->SetRenderState(LU_D3DRS_SRCBLENDALPHA, c.srcAlpha);
        m_device->SetRenderState(LU_D3DRS_DESTBLENDALPHA, c.destAlpha);
        m_device->SetRenderState(LU_D3DRS_COLORWRITEENABLE, c.writeMask);
        // Blending reads the destination, so it is renewed for each case. The write mask is
        // already set here, and the clear must ignore it: in "red writes only", a masked clear
        // would leave the previous case's green 0x80 and blue 0x00 instead of 0x40.
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0);
        DrawQuad(-1.0f, 1.0f, 0.5f, 0x80C08000);
        EXPECT_COLOR(ReadBackBuffer().At(32, 32), c.expected);
    }
}

TEST_F(LuDx9GLStateTest, WireframeDrawsEdgesOnly)
{
    SetPlainStates();
    SelectDiffuse();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    m_device->SetRenderState(LU_D3DRS_FILLMODE, LU_D3DFILL_WIREFRAME);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // (-1 + 8.5 / 32 + 1) * 32 = 8.5, half a pixel into column 8, which keeps the edge away from
    // the border between two columns.
    const float l = -1.0f + 8.5f / 32, r = -1.0f + 56.5f / 32; // columns 8 and 56
    DrawQuad(l, r, 0.5f, 0xFFFFFFFF);
    const LuDx9Pixels pixels = ReadBackBuffer();
    EXPECT_COLOR(pixels.At(8, 32), 0xFFFFFFFFu);
    // Inside the quad and clear of the edge the two triangles share: that one runs from the top
    // right to the bottom left and crosses row 40 near column 26, six columns away.
    EXPECT_COLOR(pixels.At(20, 40), 0xFF000000u);
}
