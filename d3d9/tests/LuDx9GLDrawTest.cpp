// Pixel tests of drawing through the fixed-function path: FVF 0x102 and 0x42, stage
// operations, depth, blending, culling, scissor, render-to-texture and multiple targets.
#include "LuDx9TestFixture.h"

namespace {

// Centre of pixel p of a 64-pixel axis in clip space (x right, y up).
float ClipX(int p)
{
    // Clip space is 2 units wide over 64 pixels, so a pixel is 1/32 wide and its centre lies half
    // a pixel in. ClipX(8) is 8.5 / 32 - 1 = -0.734375.
    return (float(p) + 0.5f) / 32.0f - 1.0f;
}
float ClipY(int p)
{
    // Mirrored against ClipX because row 0 is at the top, where y is 1. ClipY(16) is 1 - 16.5 / 32
    // = 0.484375.
    return 1.0f - (float(p) + 0.5f) / 32.0f;
}

// The quad the viewer draws render targets with: triangle list 0,1,2,2,3,0.
const LuDx9TexVertex kQuad[4] = {
    {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};
// The two triangles share the diagonal 0-2 and both run clockwise on screen, so they count as
// front faces together.
const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

// A full-target coloured quad at depth z as a triangle strip.
void ColorQuad(LuDx9ColorVertex quad[4], float z, uint32_t color, float left = -1.0f,
               float right = 1.0f, float top = 1.0f, float bottom = -1.0f)
{
    // Corner order is top left, top right, bottom left, bottom right. A strip then forms triangles
    // 0-1-2 and 1-2-3, which cover the rectangle without a gap.
    quad[0] = {left, top, z, color};
    quad[1] = {right, top, z, color};
    quad[2] = {left, bottom, z, color};
    quad[3] = {right, bottom, z, color};
}

} // namespace

class LuDx9GLDrawTest : public LuDx9GLTest
{
protected:
    // A managed 2D texture filled with 0xAARRGGBB texels, row by row.
    LuDx9Texture *MakeTexture(uint32_t width, uint32_t height, const uint32_t *texels)
    {
        // The caller owns the returned reference and must release it. Failures use EXPECT because
        // a GoogleTest ASSERT can only return from a function without a result.
        LuDx9Texture *texture = nullptr;
        EXPECT_EQ(m_device->CreateTexture(width, height, 1, 0, LU_D3DFMT_A8R8G8B8,
                                          LU_D3DPOOL_MANAGED, &texture),
                  LU_D3D_OK);
        LuD3DLockedRect locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), LU_D3D_OK);
        for (uint32_t y = 0; y < height; ++y) {
            // Rows are copied one at a time because Pitch, the distance between rows in the locked
            // memory, may be larger than the width * 4 bytes of a source row.
            std::memcpy(static_cast<uint8_t *>(locked.pBits) + size_t(y) * locked.Pitch,
                        texels + size_t(y) * width, width * 4);
        }
        EXPECT_EQ(texture->UnlockRect(0), LU_D3D_OK);
        return texture;
    }

    // Draws the viewer's preview quad from a managed vertex and index buffer.
    void DrawPreviewQuad()
    {
        // Opens its own scene, so it must not be called between BeginScene and EndScene. A failing
        // ASSERT leaves only this method; the calling test carries on.
        LuDx9VertexBuffer *vertices = nullptr;
        ASSERT_EQ(
            m_device->CreateVertexBuffer(sizeof(kQuad), 0, 0x102, LU_D3DPOOL_MANAGED, &vertices),
            LU_D3D_OK);
        void *data = nullptr;
        // A size of 0 locks the whole buffer.
        ASSERT_EQ(vertices->Lock(0, 0, &data, 0), LU_D3D_OK);
        std::memcpy(data, kQuad, sizeof(kQuad));
        ASSERT_EQ(vertices->Unlock(), LU_D3D_OK);
        LuDx9IndexBuffer *indices = nullptr;
        // INDEX16 has to match the uint16_t elements of kQuadIndices, since the bytes are copied
        // as they are.
        ASSERT_EQ(m_device->CreateIndexBuffer(sizeof(kQuadIndices), 0, LU_D3DFMT_INDEX16,
                                              LU_D3DPOOL_MANAGED, &indices),
                  LU_D3D_OK);
        ASSERT_EQ(indices->Lock(0, 0, &data, 0), LU_D3D_OK);
        std::memcpy(data, kQuadIndices, sizeof(kQuadIndices));
        ASSERT_EQ(indices->Unlock(), LU_D3D_OK);
        ASSERT_EQ(m_device->SetFVF(0x102), LU_D3D_OK);
        // The stride must equal the vertex struct that FVF 0x102 describes: a position followed by
        // one pair of texture coordinates.
        ASSERT_EQ(m_device->SetStreamSource(0, vertices, 0, sizeof(LuDx9TexVertex)), LU_D3D_OK);
        ASSERT_EQ(m_device->SetIndices(indices), LU_D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        // The arguments are base vertex 0, lowest index 0, 4 vertices, first index 0 and 2
        // triangles, which use all 6 indices.
        EXPECT_EQ(m_device->DrawIndexedPrimitive(LU_D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), LU_D3D_OK);
        ASSERT_EQ(m_device->EndScene(), LU_D3D_OK);
        // The buffers are unbound before the test drops its references, so later draws start
        // without them.
        m_device->SetStreamSource(0, nullptr, 0, 0);
        m_device->SetIndices(nullptr);
        vertices->Release();
        indices->Release();
    }

    void DrawColorStrip(const LuDx9ColorVertex quad[4])
    {
        // Needs a closed scene on entry, as BeginScene does not nest. The 4 vertices give 2
        // triangles, read straight from the caller's array without a vertex buffer.
        ASSERT_EQ(m_device->SetFVF(0x42), LU_D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        EXPECT_EQ(
            m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, quad, sizeof(LuDx9ColorVertex)),
            LU_D3D_OK);
        ASSERT_EQ(m_device->EndScene(), LU_D3D_OK);
    }

    void SelectDiffuse()
    {
        // Stage 0 passes the vertex colour and alpha on unchanged, so tests that use this can
        // expect exactly the colour they put in the vertices. A bound texture plays no part.
        m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_DIFFUSE);
        m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_DIFFUSE);
    }
};

// The four texels have different colours, so a flip or a swap of axes shows up. Column 8 has u =
// 8.5 / 64, about 0.13, inside texel 0; column 56 has about 0.88, inside texel 1. Rows work the
// same way.
TEST_F(LuDx9GLDrawTest, TexturedQuadKeepsTopLeftOrigin)
{
    const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    LuDx9Texture *texture = MakeTexture(2, 2, texels);
    SetPlainStates();
    m_device->SetTexture(0, texture);
    m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
    m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_TEXTURE);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    DrawPreviewQuad();
    const LuDx9Pixels pixels = ReadBackBuffer();
    EXPECT_COLOR(pixels.At(8, 8), 0xFFFF0000u);   // texel (0,0) at the top left
    EXPECT_COLOR(pixels.At(56, 8), 0xFF00FF00u);  // texel (1,0) at the top right
    EXPECT_COLOR(pixels.At(8, 56), 0xFF0000FFu);  // texel (0,1) at the bottom left
    EXPECT_COLOR(pixels.At(56, 56), 0xFFFFFFFFu); // texel (1,1)
    // The texture is taken off stage 0 before its reference is given up.
    m_device->SetTexture(0, nullptr);
    texture->Release();
}

// Each table row sets one combination of operation and arguments and gives the pixel it must
// produce. With a 1 x 1 texture and a constant factor the quad has a single colour, so one sampled
// pixel is enough.
TEST_F(LuDx9GLDrawTest, StageOperations)
{
    const uint32_t texel = 0x80402010; // A 0x80, R 0x40, G 0x20, B 0x10
    LuDx9Texture *texture = MakeTexture(1, 1, &texel);
    struct Case
    {
        const char *name;
        uint32_t colorOp, arg1, arg2;
        uint32_t stage1Op; // DISABLE, or ADD of CURRENT and TFACTOR in stage 1
        uint32_t expected;
    };
    // For modulate, red is 0x40 * 0x80 / 0xFF = 0x20; for add it is 0x40 + 0x80 = 0xC0. The last
    // row gives the same result as add, because stage 1 adds the factor to a CURRENT that holds
    // the texture colour.
    const Case cases[] = {
        {"select texture", LU_D3DTOP_SELECTARG1, LU_D3DTA_TEXTURE, LU_D3DTA_TFACTOR,
         LU_D3DTOP_DISABLE, 0x80402010},
        {"select factor", LU_D3DTOP_SELECTARG2, LU_D3DTA_TEXTURE, LU_D3DTA_TFACTOR,
         LU_D3DTOP_DISABLE, 0x80808080},
        {"modulate", LU_D3DTOP_MODULATE, LU_D3DTA_TEXTURE, LU_D3DTA_TFACTOR, LU_D3DTOP_DISABLE,
         0x80201008},
        {"add", LU_D3DTOP_ADD, LU_D3DTA_TEXTURE, LU_D3DTA_TFACTOR, LU_D3DTOP_DISABLE, 0x80C0A090},
        {"alpha replicate", LU_D3DTOP_SELECTARG1, LU_D3DTA_TEXTURE | LU_D3DTA_ALPHAREPLICATE,
         LU_D3DTA_TFACTOR, LU_D3DTOP_DISABLE, 0x80808080},
        {"diffuse is white without vertex colour", LU_D3DTOP_MODULATE, LU_D3DTA_TEXTURE,
         LU_D3DTA_DIFFUSE, LU_D3DTOP_DISABLE, 0x80402010},
        {"current then add in stage 1", LU_D3DTOP_SELECTARG1, LU_D3DTA_TEXTURE, LU_D3DTA_CURRENT,
         LU_D3DTOP_ADD, 0x80C0A090},
    };
    SetPlainStates();
    m_device->SetTexture(0, texture);
    // The factor's alpha is 0xFF, unlike the texel's 0x80, so a mix-up of the two alpha sources
    // would be visible.
    m_device->SetRenderState(LU_D3DRS_TEXTUREFACTOR, 0xFF808080);
    // Alpha comes from the texture in all cases, which is why each expected value starts with
    // 0x80, even where the colour is the factor.
    m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1);
    m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_TEXTURE);
    // These arguments can be set once: they only matter in the row that enables stage 1.
    m_device->SetTextureStageState(1, LU_D3DTSS_COLORARG1, LU_D3DTA_CURRENT);
    m_device->SetTextureStageState(1, LU_D3DTSS_COLORARG2, LU_D3DTA_TFACTOR);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, c.colorOp);
        m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, c.arg1);
        m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG2, c.arg2);
        // Written on every pass so that the row alone decides whether stage 1 runs; DISABLE ends
        // the chain after stage 0.
        m_device->SetTextureStageState(1, LU_D3DTSS_COLOROP, c.stage1Op);
        // Wipes the previous result, so a draw that does nothing cannot pass with the colour of
        // the row before.
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0, 1.0f, 0);
        DrawPreviewQuad();
        EXPECT_COLOR(ReadBackBuffer().At(20, 40), c.expected);
    }
    m_device->SetTexture(0, nullptr);
    texture->Release();
}

// The lines run through pixel centres, so each one must light exactly one row or column; a shift
// would leave (40, 16) black or colour (40, 17).
TEST_F(LuDx9GLDrawTest, ColouredLineListThroughFvf42)
{
    SetPlainStates();
    SelectDiffuse();
    // A red horizontal line along row 16 and a green vertical line along column 8; the
    // colours are D3DCOLOR values (bytes B, G, R, A in memory).
    const LuDx9ColorVertex lines[4] = {{-1.0f, ClipY(16), 0, 0xFFFF0000},
                                       {1.0f, ClipY(16), 0, 0xFFFF0000},
                                       {ClipX(8), 1.0f, 0, 0xFF00FF00},
                                       {ClipX(8), -1.0f, 0, 0xFF00FF00}};
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(m_device->SetFVF(0x42), LU_D3D_OK);
    uint32_t fvf = 0;
    m_device->GetFVF(&fvf);
    EXPECT_EQ(fvf, 0x42u);
    ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
    // The count is in primitives, not vertices: 2 lines use the 4 vertices.
    EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_LINELIST, 2, lines, sizeof(LuDx9ColorVertex)),
              LU_D3D_OK);
    ASSERT_EQ(m_device->EndScene(), LU_D3D_OK);
    const LuDx9Pixels pixels = ReadBackBuffer();
    // The samples stay away from (8, 16), where the lines cross and the later green one covers the
    // red.
    EXPECT_COLOR(pixels.At(40, 16), 0xFFFF0000u);
    EXPECT_COLOR(pixels.At(8, 40), 0xFF00FF00u);
    EXPECT_COLOR(pixels.At(40, 40), 0xFF000000u);
    EXPECT_COLOR(pixels.At(40, 17), 0xFF000000u);
    // Stream 0 is unset after a draw from user memory.
    LuDx9VertexBuffer *stream = nullptr;
    // Stride starts at 1, so the 0 expected below must have been written by GetStreamSource.
    uint32_t offset = 1, stride = 1;
    m_device->GetStreamSource(0, &stream, &offset, &stride);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(stride, 0u);
}

// The quads differ in colour and depth, so the colour left in a pixel tells which depth
// comparisons passed there. The order of draws and clears matters: each step relies on the depth
// left by the one before.
TEST_F(LuDx9GLDrawTest, DepthTestAndDepthClear)
{
    SetPlainStates();
    SelectDiffuse();
    LuDx9ColorVertex quad[4];
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ColorQuad(quad, 0.5f, 0xFFFF0000);
    DrawColorStrip(quad);
    ColorQuad(quad, 0.7f, 0xFF00FF00); // behind: hidden by LESSEQUAL
    DrawColorStrip(quad);
    ColorQuad(quad, 0.3f, 0xFF0000FF, -1.0f, 0.0f); // in front, left half
    DrawColorStrip(quad);
    const LuD3DRect top = {0, 0, kWidth, kHeight / 2};
    // Changes depth only, in the upper half; the red and blue drawn there stay visible.
    ASSERT_EQ(m_device->Clear(1, &top, LU_D3DCLEAR_ZBUFFER, 0, 0.0f, 0), LU_D3D_OK);
    // In the lower half 0.1 is nearer than the stored 0.5 and 0.3, so yellow covers both sides. In
    // the upper half 0.1 is behind 0, so blue stays on the left and red on the right.
    ColorQuad(quad, 0.1f, 0xFFFFFF00); // fails where depth was cleared to 0
    DrawColorStrip(quad);
    LuDx9Pixels pixels = ReadBackBuffer();
    EXPECT_COLOR(pixels.At(10, 10), 0xFF0000FFu);
    EXPECT_COLOR(pixels.At(50, 10), 0xFFFF0000u);
    EXPECT_COLOR(pixels.At(10, 50), 0xFFFFFF00u);
    EXPECT_COLOR(pixels.At(50, 50), 0xFFFFFF00u);

    // Without depth testing the farthest quad wins; with writes off the buffer keeps 0.1.
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    // Covers the upper half, where the stored depth is 0. With testing on, 0.9 would be rejected,
    // so cyan at (10, 10) proves that the test is off.
    ColorQuad(quad, 0.9f, 0xFF00FFFF, -1.0f, 1.0f, 1.0f, 0.0f);
    DrawColorStrip(quad);
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_TRUE);
    m_device->SetRenderState(LU_D3DRS_ZWRITEENABLE, 0);
    // Nearer than the stored 0.1, so magenta is drawn in the lower half, but its 0.05 must not be
    // stored.
    ColorQuad(quad, 0.05f, 0xFFFF00FF, -1.0f, 1.0f, 0.0f, -1.0f);
    DrawColorStrip(quad);
    m_device->SetRenderState(LU_D3DRS_ZWRITEENABLE, 1);
    // This draw reveals the stored depth: 0.08 passes against 0.1 but would fail against 0.05, and
    // (50, 50) would then stay magenta.
    ColorQuad(quad, 0.08f, 0xFFFFFFFF, -1.0f, 1.0f, 0.0f, -1.0f);
    DrawColorStrip(quad);
    pixels = ReadBackBuffer();
    EXPECT_COLOR(pixels.At(10, 10), 0xFF00FFFFu);
    EXPECT_COLOR(pixels.At(50, 50), 0xFFFFFFFFu);
}

// Each half of the target gets its own blend mode over the same opaque blue, so neither draw
// disturbs the other's result.
TEST_F(LuDx9GLDrawTest, AlphaBlending)
{
    SetPlainStates();
    SelectDiffuse();
    LuDx9ColorVertex quad[4];
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    m_device->SetRenderState(LU_D3DRS_ALPHABLENDENABLE, 1);
    m_device->SetRenderState(LU_D3DRS_SRCBLEND, LU_D3DBLEND_SRCALPHA);
    m_device->SetRenderState(LU_D3DRS_DESTBLEND, LU_D3DBLEND_INVSRCALPHA);
    // The source weight is 0x80 / 0xFF, about 0.502. Red becomes 0x80, and the blue below keeps
    // the remaining 0.498, which is 0x7F.
    ColorQuad(quad, 0.5f, 0x80FF0000, -1.0f, 0.0f);
    DrawColorStrip(quad);
    // Additive blending on the right half.
    m_device->SetRenderState(LU_D3DRS_SRCBLEND, LU_D3DBLEND_ONE);
    m_device->SetRenderState(LU_D3DRS_DESTBLEND, LU_D3DBLEND_ONE);
    // With both factors ONE the channels are simply added: 0xFF0000FF + 0x00004000 = 0xFF0040FF.
    // The source alpha of 0 neither weakens the green nor changes the destination alpha.
    ColorQuad(quad, 0.5f, 0x00004000, 0.0f, 1.0f);
    DrawColorStrip(quad);
    const LuDx9Pixels pixels = ReadBackBuffer();
    // 0x80 / 255 of red over blue; destination alpha 1 * (1 - 0.5) + 0.5 * 0.5.
    EXPECT_PRED3([](uint32_t a, uint32_t e, int t) { return LuDx9ColorNear(a, e, t); },
                 pixels.At(10, 10), 0xBF80007Fu, 3);
    EXPECT_COLOR(pixels.At(50, 10), 0xFF0040FFu);
}

// Each cull mode is tried with both windings, because a mode must keep one winding as well as drop
// the other.
TEST_F(LuDx9GLDrawTest, CullModesWithClockwiseFrontFaces)
{
    // On screen (y down) the first triangle turns clockwise, the second counter-clockwise.
    const LuDx9ColorVertex clockwise[3] = {
        {-1, 1, 0, 0xFFFFFFFF}, {1, 1, 0, 0xFFFFFFFF}, {-1, -1, 0, 0xFFFFFFFF}};
    // Has the same corners with the last two swapped, so it covers the same pixels and only the
    // winding differs.
    const LuDx9ColorVertex counterClockwise[3] = {
        {-1, 1, 0, 0xFFFFFFFF}, {-1, -1, 0, 0xFFFFFFFF}, {1, 1, 0, 0xFFFFFFFF}};
    struct Case
    {
        uint32_t cull;
        bool clockwiseDrawn;
        bool counterClockwiseDrawn;
    };
    // The mode names the winding that is removed: CCW drops counter-clockwise triangles and keeps
    // clockwise ones.
    const Case cases[] = {
        {LU_D3DCULL_NONE, true, true}, {LU_D3DCULL_CCW, true, false}, {LU_D3DCULL_CW, false, true}};
    SetPlainStates();
    SelectDiffuse();
    ASSERT_EQ(m_device->SetFVF(0x42), LU_D3D_OK);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cull);
        m_device->SetRenderState(LU_D3DRS_CULLMODE, c.cull);
        for (int winding = 0; winding < 2; ++winding) {
            // Cleared before each draw, since a culled triangle would otherwise seem drawn through
            // the white left by the previous one.
            m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
            ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
            m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLELIST, 1,
                                      winding == 0 ? clockwise : counterClockwise,
                                      sizeof(LuDx9ColorVertex));
            m_device->EndScene();
            // Both triangles cover the upper left half of the target, so (8, 8) is inside either
            // one. It is white if the triangle was drawn and still black if it was culled.
            const bool drawn = ReadBackBuffer().At(8, 8) == 0xFFFFFFFFu;
            // The trace above names only the cull mode, so the message adds the winding.
            EXPECT_EQ(drawn, winding == 0 ? c.clockwiseDrawn : c.counterClockwiseDrawn)
                << (winding == 0 ? "clockwise" : "counter-clockwise");
        }
    }
}

// Compares pixels on both sides of the scissor edge, for a clear as well as for a draw.
TEST_F(LuDx9GLDrawTest, ScissorLimitsDrawing)
{
    SetPlainStates();
    SelectDiffuse();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    // Right and bottom are exclusive, so columns 0-31 and rows 0-15 can be written.
    const LuD3DRect scissor = {0, 0, 32, 16};
    ASSERT_EQ(m_device->SetScissorRect(&scissor), LU_D3D_OK);
    m_device->SetRenderState(LU_D3DRS_SCISSORTESTENABLE, 1);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0); // clipped as well
    m_device->SetRenderState(LU_D3DRS_SCISSORTESTENABLE, 0);
    // A snapshot before the draw. The clear was clipped too, so pixels outside the rectangle hold
    // whatever was there before, and the checks below compare with this picture instead of a fixed
    // colour.
    LuDx9Pixels pixels = ReadBackBuffer();
    m_device->SetRenderState(LU_D3DRS_SCISSORTESTENABLE, 1);
    LuDx9ColorVertex quad[4];
    ColorQuad(quad, 0.5f, 0xFF00FF00);
    DrawColorStrip(quad);
    const LuDx9Pixels drawn = ReadBackBuffer();
    EXPECT_COLOR(drawn.At(31, 15), 0xFF00FF00u);
    EXPECT_EQ(drawn.At(32, 15), pixels.At(32, 15));
    EXPECT_EQ(drawn.At(31, 16), pixels.At(31, 16));
}

// Fills a texture as a render target, samples it in the back buffer, and then checks that the
// smaller mip levels followed the change to level 0.
TEST_F(LuDx9GLDrawTest, RenderToTextureThenSampleIt)
{
    LuDx9Texture *target = nullptr;
    // A level count of 0 asks for the full chain; with AUTOGENMIPMAP the smaller levels are filled
    // by the device.
    ASSERT_EQ(m_device->CreateTexture(32, 32, 0,
                                      LU_D3DUSAGE_RENDERTARGET | LU_D3DUSAGE_AUTOGENMIPMAP,
                                      LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_DEFAULT, &target),
              LU_D3D_OK);
    EXPECT_EQ(target->GetLevelCount(), 1u); // generated levels are not visible
    LuDx9Surface *surface = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), LU_D3D_OK);
    ASSERT_EQ(m_device->SetRenderTarget(0, surface), LU_D3D_OK);
    LuD3DViewport9 viewport;
    m_device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 32u); // the viewport follows the new target
    // This pass only clears colour, so it runs without a depth surface.
    ASSERT_EQ(m_device->SetDepthStencilSurface(nullptr), LU_D3D_OK);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    const LuD3DRect top = {0, 0, 32, 16};
    // Rows 0-15 become red and rows 16-31 stay green. The uneven picture exposes a texture that is
    // sampled upside down.
    m_device->Clear(1, &top, LU_D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    // Gives up only the reference from GetSurfaceLevel; the level itself belongs to the texture.
    surface->Release();

    LuDx9Surface *backBuffer = nullptr;
    m_device->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    // The texture has to stop being the render target before it is sampled, because reading a
    // texture while drawing into it gives undefined results.
    ASSERT_EQ(m_device->SetRenderTarget(0, backBuffer), LU_D3D_OK);
    backBuffer->Release();
    SetPlainStates();
    m_device->SetTexture(0, target);
    m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0, 1.0f, 0);
    DrawPreviewQuad();
    LuDx9Pixels pixels = ReadBackBuffer();
    EXPECT_COLOR(pixels.At(32, 8), 0xFFFF0000u); // the top half of the target stays on top
    EXPECT_COLOR(pixels.At(32, 56), 0xFF00FF00u);

    // A 4 x 4 pixel quad samples a small mip level, which was generated from level 0.
    m_device->SetSamplerState(0, LU_D3DSAMP_MIPFILTER, LU_D3DTEXF_POINT);
    m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
    // The quad is 4 / 32 of a clip unit wide, which is 4 pixels, and spans all 32 texels in u.
    // That is 8 texels per pixel, so log2(8) = 3 selects level 3, 4 x 4 texels large. The v range
    // 0.75-1 falls in its bottom row, made from level 0 rows 24-31, which are all green.
    const LuDx9TexVertex small[4] = {{-1, 1, 0, 0, 0.75f},
                                     {-1 + 4 / 32.0f, 1, 0, 1, 0.75f},
                                     {-1, 1 - 4 / 32.0f, 0, 0, 1},
                                     {-1 + 4 / 32.0f, 1 - 4 / 32.0f, 0, 1, 1}};
    m_device->SetFVF(0x102);
    ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
    m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, small, sizeof(LuDx9TexVertex));
    m_device->EndScene();
    pixels = ReadBackBuffer();
    // The tolerance is wide, 40, because OpenGL leaves the filter that builds mip levels to the
    // implementation.
    EXPECT_PRED2([](uint32_t a, uint32_t e) { return LuDx9ColorNear(a, e, 40); }, pixels.At(1, 1),
                 0xFF00FF00u);
    m_device->SetTexture(0, nullptr);
    target->Release();
}

// Binds four targets at once, checks which of them a clear and a draw reach, then unbinds them and
// copies one into the back buffer.
TEST_F(LuDx9GLDrawTest, MultipleRenderTargets)
{
    LuD3DCaps9 caps;
    m_device->GetDeviceCaps(&caps);
    // The array and the loops below are sized for four targets, so another limit ends the test
    // here.
    ASSERT_EQ(caps.NumSimultaneousRTs, 4u);
    LuDx9Surface *targets[4] = {};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(m_device->CreateRenderTarget(kWidth, kHeight, LU_D3DFMT_A8R8G8B8,
                                               LU_D3DMULTISAMPLE_NONE, 0, 0, &targets[i]),
                  LU_D3D_OK);
        ASSERT_EQ(m_device->SetRenderTarget(uint32_t(i), targets[i]), LU_D3D_OK);
    }
    // Slots run from 0 to 3, so 4 is the first invalid index.
    EXPECT_EQ(m_device->SetRenderTarget(4, targets[0]), LU_D3DERR_INVALIDCALL);
    // Slot 0 must always have a target; null is only accepted for the others, as the unbinding
    // loop further down uses it.
    EXPECT_EQ(m_device->SetRenderTarget(0, nullptr), LU_D3DERR_INVALIDCALL);
    // Clear reaches every target; fixed-function drawing only the first.
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET | LU_D3DCLEAR_ZBUFFER, 0xFF204060, 1.0f, 0);
    SetPlainStates();
    SelectDiffuse();
    LuDx9ColorVertex quad[4];
    ColorQuad(quad, 0.5f, 0xFFFF8000);
    DrawColorStrip(quad);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_COLOR(ReadSurface(targets[i]).At(10, 10), i == 0 ? 0xFFFF8000u : 0xFF204060u);
    }
    LuDx9Surface *bound = nullptr;
    // GetRenderTarget returns the same surface with an added reference, hence the Release after
    // the comparison.
    ASSERT_EQ(m_device->GetRenderTarget(2, &bound), LU_D3D_OK);
    EXPECT_EQ(bound, targets[2]);
    bound->Release();
    // Stops at slot 1 because slot 0 cannot be emptied; it is given the back buffer further down
    // instead.
    for (int i = 3; i >= 1; --i) {
        m_device->SetRenderTarget(uint32_t(i), nullptr);
    }
    // An empty slot is reported as NOTFOUND, which keeps it apart from an invalid index.
    EXPECT_EQ(m_device->GetRenderTarget(1, &bound), LU_D3DERR_NOTFOUND);
    // StretchRect copies the first target into the back buffer, scaled into a corner.
    LuDx9Surface *backBuffer = nullptr;
    m_device->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    m_device->SetRenderTarget(0, backBuffer);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The null source rectangle means the whole surface, so 64 x 64 pixels shrink to 16 x 16.
    // Pixel (15, 15) is the last one copied, and (16, 16) must keep the black of the clear.
    const LuD3DRect corner = {0, 0, 16, 16};
    ASSERT_EQ(m_device->StretchRect(targets[0], nullptr, backBuffer, &corner, LU_D3DTEXF_NONE),
              LU_D3D_OK);
    const LuDx9Pixels pixels = ReadSurface(backBuffer);
    EXPECT_COLOR(pixels.At(15, 15), 0xFFFF8000u);
    EXPECT_COLOR(pixels.At(16, 16), 0xFF000000u);
    backBuffer->Release();
    // By now the device has been moved off all four surfaces, so these are the test's own
    // references from creation.
    for (LuDx9Surface *target : targets) {
        target->Release();
    }
}

TEST_F(LuDx9GLDrawTest, PointSampledQuadCopiesEveryPixel)
{
    // A texture of the target's size drawn over the whole viewport with point sampling is an
    // exact copy: texel centres land on pixel centres.
    std::vector<uint32_t> texels(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Red grows with the column and green with the row, so every texel is different and
            // any shift, flip or scaling gives mismatches. The largest value is 63 * 4 = 252,
            // which still fits into 8 bits.
            texels[size_t(y) * kWidth + x] =
                LuD3DColorArgb(0xFF, uint32_t(x * 4), uint32_t(y * 4), uint32_t((x ^ y) * 4));
        }
    }
    LuDx9Texture *texture = MakeTexture(kWidth, kHeight, texels.data());
    SetPlainStates();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    m_device->SetTexture(0, texture);
    m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
    // Clamping keeps coordinates at the border from wrapping round to the opposite edge.
    m_device->SetSamplerState(0, LU_D3DSAMP_ADDRESSU, LU_D3DTADDRESS_CLAMP);
    m_device->SetSamplerState(0, LU_D3DSAMP_ADDRESSV, LU_D3DTADDRESS_CLAMP);
    // No clear is needed: depth testing is off and the quad covers the whole target. Pixel 0 has u
    // = 0.5 / 64, which is the centre of texel 0.
    DrawPreviewQuad();
    const LuDx9Pixels pixels = ReadBackBuffer();
    int mismatches = 0;
    for (size_t i = 0; i < texels.size(); ++i) {
        // Compares exactly, without tolerance, and counts the differences so that a failure gives
        // one message and not thousands.
        mismatches += pixels.data[i] != texels[i];
    }
    EXPECT_EQ(mismatches, 0);
    m_device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(LuDx9GLDrawTest, ViewportPlacesDrawingFromTheTopLeft)
{
    SetPlainStates();
    SelectDiffuse();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The top-right quadrant; the quad's upper half is red, its lower half green.
    const LuD3DViewport9 viewport = {32, 0, 32, 32, 0.0f, 1.0f};
    // Clip space now maps onto columns 32-63 and rows 0-31, so a quad's left edge at x = -1 starts
    // at column 32.
    ASSERT_EQ(m_device->SetViewport(&viewport), LU_D3D_OK);
    LuDx9ColorVertex quad[4];
    // y from 1 to 0 is the upper half of the viewport, rows 0-15; the green quad fills rows 16-31.
    // Measuring the viewport from the bottom, or flipping its content, would change the samples.
    ColorQuad(quad, 0.5f, 0xFFFF0000, -1.0f, 1.0f, 1.0f, 0.0f);
    DrawColorStrip(quad);
    ColorQuad(quad, 0.5f, 0xFF00FF00, -1.0f, 1.0f, 0.0f, -1.0f);
    DrawColorStrip(quad);
    const LuDx9Pixels pixels = ReadBackBuffer();
    EXPECT_COLOR(pixels.At(40, 4), 0xFFFF0000u);
    EXPECT_COLOR(pixels.At(40, 28), 0xFF00FF00u);
    EXPECT_COLOR(pixels.At(20, 4), 0xFF000000u);
    EXPECT_COLOR(pixels.At(40, 40), 0xFF000000u);
    // 40 + 32 = 72 goes past the 64 columns of the target, and such a viewport is refused rather
    // than cut to fit.
    const LuD3DViewport9 outside = {40, 0, 32, 32, 0.0f, 1.0f};
    EXPECT_EQ(m_device->SetViewport(&outside), LU_D3DERR_INVALIDCALL);
}

// World scales x and view moves it, two steps that give different results when swapped, so the
// covered columns reveal the order of multiplication.
TEST_F(LuDx9GLDrawTest, RowVectorTransformsApplyWorldThenViewThenProjection)
{
    SetPlainStates();
    SelectDiffuse();
    m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
    // v' = v * World * View * Projection, translations in the fourth row.
    const LuD3DMatrix world = {{{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // In the right order x = 1 becomes 1 * 0.5 + 0.5 = 1. With view before world it would be (1 +
    // 0.5) * 0.5 = 0.75, and the quad would cover columns 24-55: (28, 32) would turn white and
    // (62, 46) black.
    const LuD3DMatrix view = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.5f, 0, 0, 1}}};
    // Halves y only, which marks the projection's share of the result apart from the other two
    // matrices, which change only x.
    const LuD3DMatrix projection = {{{1, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    m_device->SetTransform(LU_D3DTS_WORLD, &world);
    m_device->SetTransform(LU_D3DTS_VIEW, &view);
    m_device->SetTransform(LU_D3DTS_PROJECTION, &projection);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    LuDx9ColorVertex quad[4];
    ColorQuad(quad, 0.5f, 0xFFFFFFFF);
    DrawColorStrip(quad);
    // x: -1..1 scaled to -0.5..0.5, then moved to 0..1 (columns 32-63); y: rows 16-47.
    const LuDx9Pixels pixels = ReadBackBuffer();
    // These two samples lie one pixel inside opposite corners of the expected area; the black ones
    // below lie just outside its left, top and bottom edges.
    EXPECT_COLOR(pixels.At(33, 17), 0xFFFFFFFFu);
    EXPECT_COLOR(pixels.At(62, 46), 0xFFFFFFFFu);
    EXPECT_COLOR(pixels.At(28, 32), 0xFF000000u);
    EXPECT_COLOR(pixels.At(40, 14), 0xFF000000u);
    EXPECT_COLOR(pixels.At(40, 49), 0xFF000000u);
}
