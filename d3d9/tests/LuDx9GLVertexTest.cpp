// Vertex input: every declaration type as a vertex colour, several streams, every primitive
// type, 16- and 32-bit indices with a base vertex, and draws that would read outside buffers.
#include "LuDx9TestFixture.h"

#include <initializer_list>

namespace {

// The object bytes of each value are appended in the machine's own byte order, with no padding
// between them. Callers name T explicitly: left to deduction, a list like {1, 0} would be int and
// add four bytes per value instead of two.
template <class T> void Append(std::vector<uint8_t> &bytes, std::initializer_list<T> values)
{
    for (T v : values) {
        const uint8_t *p = reinterpret_cast<const uint8_t *>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
}

} // namespace

// Fixture whose device shows the vertex colour unchanged, so that a pixel read back tells what the
// vertex input delivered. The helpers hand out buffers that the test has to release itself.
class LuDx9GLVertexTest : public LuDx9GLTest
{
protected:
    void SetUp() override
    {
        LuDx9GLTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // here before the device is used.
        if (HasFatalFailure()) {
            return;
        }
        SetPlainStates();
        // The clears in these tests touch only the colour target. With depth testing on, the
        // result would depend on depth values left by earlier draws.
        m_device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_FALSE);
        // Stage 0 passes the diffuse colour through for colour and for alpha. Alpha matters too,
        // because the declaration test compares all four channels of the pixel.
        m_device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_DIFFUSE);
        m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_DIFFUSE);
    }

    // Size is in bytes and must not exceed what data points to. The caller owns the returned
    // buffer and releases it after unbinding it from its stream.
    LuDx9VertexBuffer *MakeBuffer(const void *data, uint32_t size)
    {
        LuDx9VertexBuffer *buffer = nullptr;
        EXPECT_EQ(m_device->CreateVertexBuffer(size, LU_D3DUSAGE_WRITEONLY, 0, LU_D3DPOOL_MANAGED,
                                               &buffer),
                  LU_D3D_OK);
        void *bits = nullptr;
        // Offset 0 and size 0 lock the whole buffer.
        EXPECT_EQ(buffer->Lock(0, 0, &bits, 0), LU_D3D_OK);
        std::memcpy(bits, data, size);
        EXPECT_EQ(buffer->Unlock(), LU_D3D_OK);
        return buffer;
    }

    // Size is in bytes, not in indices: six indices take 12 bytes as 16-bit values and 24 as
    // 32-bit ones. The format has to match the width of the data, as the bytes are copied
    // unconverted. The caller releases the buffer.
    LuDx9IndexBuffer *MakeIndices(const void *data, uint32_t size, LuD3DFormat format)
    {
        LuDx9IndexBuffer *buffer = nullptr;
        EXPECT_EQ(m_device->CreateIndexBuffer(size, 0, format, LU_D3DPOOL_MANAGED, &buffer),
                  LU_D3D_OK);
        void *bits = nullptr;
        EXPECT_EQ(buffer->Lock(0, 0, &bits, 0), LU_D3D_OK);
        std::memcpy(bits, data, size);
        EXPECT_EQ(buffer->Unlock(), LU_D3D_OK);
        return buffer;
    }
};

TEST_F(LuDx9GLVertexTest, EveryDeclarationTypeAsVertexColour)
{
    // One vertex element type: the raw bytes of a single value and the colour, in red, green,
    // blue, alpha order, that the pixel should show. All four vertices get the same bytes, so
    // interpolation does not change the value.
    struct Case
    {
        const char *name;
        uint8_t type;
        std::vector<uint8_t> value;
        float expected[4];
        bool checkAlpha;
    };
    std::vector<Case> cases;
    // The value is taken by copy, which lets the scratch vector be cleared and refilled between
    // calls. At most four expected numbers fit.
    auto add = [&](const char *name, uint8_t type, std::vector<uint8_t> value,
                   std::initializer_list<float> expected, bool checkAlpha = true) {
        Case c{name, type, std::move(value), {}, checkAlpha};
        std::copy(expected.begin(), expected.end(), c.expected);
        cases.push_back(std::move(c));
    };
    std::vector<uint8_t> v;
    // Missing components read as 0 (y, z) and 1 (w), as Direct3D expands them.
    v.clear();
    Append<float>(v, {0.5f});
    add("FLOAT1", LU_D3DDECLTYPE_FLOAT1, v, {0.5f, 0, 0, 1});
    v.clear();
    Append<float>(v, {0.5f, 0.25f});
    add("FLOAT2", LU_D3DDECLTYPE_FLOAT2, v, {0.5f, 0.25f, 0, 1});
    v.clear();
    Append<float>(v, {0.5f, 0.25f, 0.75f});
    add("FLOAT3", LU_D3DDECLTYPE_FLOAT3, v, {0.5f, 0.25f, 0.75f, 1});
    v.clear();
    Append<float>(v, {0.1f, 0.2f, 0.3f, 0.4f});
    add("FLOAT4", LU_D3DDECLTYPE_FLOAT4, v, {0.1f, 0.2f, 0.3f, 0.4f});
    add("D3DCOLOR (bytes B, G, R, A)", LU_D3DDECLTYPE_D3DCOLOR, {0x10, 0x20, 0x30, 0x40},
        {0x30 / 255.0f, 0x20 / 255.0f, 0x10 / 255.0f, 0x40 / 255.0f});
    // This type is not normalised: a byte of 1 reads as 1.0. Larger values would all saturate to
    // full in the 8-bit target, so only 0 and 1 tell anything; the same holds for SHORT2, SHORT4
    // and UDEC3.
    add("UBYTE4", LU_D3DDECLTYPE_UBYTE4, {0, 1, 0, 1}, {0, 1, 0, 1});
    v.clear();
    Append<int16_t>(v, {1, 0});
    add("SHORT2", LU_D3DDECLTYPE_SHORT2, v, {1, 0, 0, 1});
    v.clear();
    Append<int16_t>(v, {0, 0, 1, 1});
    add("SHORT4", LU_D3DDECLTYPE_SHORT4, v, {0, 0, 1, 1});
    // The same colour as in the D3DCOLOR case, with its red and blue bytes exchanged, so confusing
    // the two layouts swaps those channels.
    add("UBYTE4N (bytes R, G, B, A)", LU_D3DDECLTYPE_UBYTE4N, {0x30, 0x20, 0x10, 0x40},
        {0x30 / 255.0f, 0x20 / 255.0f, 0x10 / 255.0f, 0x40 / 255.0f});
    v.clear();
    // 16384 / 32767 is about 0.5. The second value reads as about -0.5, and the colour target
    // clamps it to 0, hence the expected green of 0.
    Append<int16_t>(v, {16384, -16384});
    add("SHORT2N", LU_D3DDECLTYPE_SHORT2N, v, {0.5f, 0, 0, 1});
    v.clear();
    Append<int16_t>(v, {32767, 0, 16384, 32767});
    add("SHORT4N", LU_D3DDECLTYPE_SHORT4N, v, {1, 0, 0.5f, 1});
    v.clear();
    // 65535 maps to 1 and 32768 / 65535 to about 0.5. Read as signed numbers, both would be
    // negative and end up as 0.
    Append<uint16_t>(v, {65535, 32768});
    add("USHORT2N", LU_D3DDECLTYPE_USHORT2N, v, {1, 0.5f, 0, 1});
    v.clear();
    Append<uint16_t>(v, {0, 65535, 0, 32768});
    add("USHORT4N", LU_D3DDECLTYPE_USHORT4N, v, {0, 1, 0, 0.5f});
    // The packed types: x, y and z (their w differs from Direct3D's 1, see the layer notes).
    v.clear();
    // Three 10-bit fields, x in the lowest bits, then y and z. They are unsigned and not
    // normalised, so a field of 1 gives 1.0.
    Append<uint32_t>(v, {1u | (0u << 10) | (1u << 20)});
    add("UDEC3", LU_D3DDECLTYPE_UDEC3, v, {1, 0, 1, 0}, false);
    v.clear();
    // The signed, normalised variant: 511 is the largest 10-bit signed value and gives 1, while
    // 256 gives 256 / 511, about 0.501.
    Append<uint32_t>(v, {511u | (0u << 10) | (256u << 20)});
    add("DEC3N", LU_D3DDECLTYPE_DEC3N, v, {1, 0, 256 / 511.0f, 0}, false);
    v.clear();
    // As half floats, 0x3800 is 0.5 and 0x3400 is 0.25; 0x3C00 in the next case is 1.
    Append<uint16_t>(v, {0x3800, 0x3400});
    add("FLOAT16_2", LU_D3DDECLTYPE_FLOAT16_2, v, {0.5f, 0.25f, 0, 1});
    v.clear();
    Append<uint16_t>(v, {0x3C00, 0x0000, 0x3800, 0x3400});
    add("FLOAT16_4", LU_D3DDECLTYPE_FLOAT16_4, v, {1, 0, 0.5f, 0.25f});

    // Top left, top right, bottom left, bottom right: as a strip these two triangles cover the
    // whole target.
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The position takes 12 bytes and the value follows it, rounded up to a multiple of four.
        // FLOAT1 gives a stride of 16 and FLOAT4 one of 28.
        const uint16_t stride = uint16_t(12 + ((c.value.size() + 3) & ~size_t(3)));
        const LuD3DVertexElement9 elements[] = {
            {0, 0, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_POSITION, 0},
            {0, 12, c.type, 0, LU_D3DDECLUSAGE_COLOR, 0},
            LU_D3DDECL_END};
        LuDx9VertexDeclaration *declaration = nullptr;
        ASSERT_EQ(m_device->CreateVertexDeclaration(elements, &declaration), LU_D3D_OK);
        std::vector<uint8_t> vertices(size_t(stride) * 4, 0);
        for (int i = 0; i < 4; ++i) {
            const float position[3] = {corners[i][0], corners[i][1], 0.5f};
            std::memcpy(&vertices[size_t(i) * stride], position, 12);
            std::memcpy(&vertices[size_t(i) * stride + 12], c.value.data(), c.value.size());
        }
        ASSERT_EQ(m_device->SetVertexDeclaration(declaration), LU_D3D_OK);
        // The clear to 0 removes the colour of the previous case, so a draw that does nothing
        // cannot pass on old pixels.
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, vertices.data(), stride),
                  LU_D3D_OK);
        m_device->EndScene();
        const uint32_t pixel = ReadBackBuffer().At(32, 32);
        // The pixel is 0xAARRGGBB and is unpacked into the order of the expected values. The
        // tolerance of 0.01 allows about two and a half steps of an 8-bit channel.
        const float got[4] = {float((pixel >> 16) & 0xFF) / 255.0f,
                              float((pixel >> 8) & 0xFF) / 255.0f, float(pixel & 0xFF) / 255.0f,
                              float(pixel >> 24) / 255.0f};
        for (int i = 0; i < (c.checkAlpha ? 4 : 3); ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 0.01f) << "channel "
                                                      << "RGBA"[i];
        }
        // The declaration is unbound before its release, so the next case does not start with this
        // one still set.
        m_device->SetVertexDeclaration(nullptr);
        declaration->Release();
    }
}

TEST_F(LuDx9GLVertexTest, DeclarationsAreValidated)
{
    LuDx9VertexDeclaration *declaration = nullptr;
    // The offsets differ, but usage and usage index are the same in both elements, which makes the
    // position ambiguous.
    const LuD3DVertexElement9 duplicate[] = {
        {0, 0, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_POSITION, 0},
        {0, 12, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_POSITION, 0},
        LU_D3DDECL_END};
    EXPECT_EQ(m_device->CreateVertexDeclaration(duplicate, &declaration), LU_D3DERR_INVALIDCALL);
    const LuD3DVertexElement9 badType[] = {{0, 0, 42, 0, LU_D3DDECLUSAGE_POSITION, 0},
                                           LU_D3DDECL_END};
    EXPECT_EQ(m_device->CreateVertexDeclaration(badType, &declaration), LU_D3DERR_INVALIDCALL);
    // Offset 2 is not a multiple of four.
    const LuD3DVertexElement9 unaligned[] = {
        {0, 2, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_POSITION, 0}, LU_D3DDECL_END};
    EXPECT_EQ(m_device->CreateVertexDeclaration(unaligned, &declaration), LU_D3DERR_INVALIDCALL);
    // Streams are numbered from 0 to 15, so 16 is the first one out of range.
    const LuD3DVertexElement9 badStream[] = {
        {16, 0, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_POSITION, 0}, LU_D3DDECL_END};
    EXPECT_EQ(m_device->CreateVertexDeclaration(badStream, &declaration), LU_D3DERR_INVALIDCALL);
    // None of the refused calls may have written to the output pointer.
    EXPECT_EQ(declaration, nullptr);
    // Two streams of two and three channels: six records with the end marker.
    const LuD3DVertexElement9 twoStreams[] = {
        {0, 0, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_POSITION, 0},
        {0, 12, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_NORMAL, 0},
        {1, 0, LU_D3DDECLTYPE_FLOAT2, 0, LU_D3DDECLUSAGE_TEXCOORD, 0},
        {1, 8, LU_D3DDECLTYPE_D3DCOLOR, 0, LU_D3DDECLUSAGE_COLOR, 0},
        {1, 12, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_TANGENT, 0},
        LU_D3DDECL_END};
    ASSERT_EQ(m_device->CreateVertexDeclaration(twoStreams, &declaration), LU_D3D_OK);
    LuD3DVertexElement9 back[8];
    uint32_t count = 0;
    // Called without an array, it reports only the number of records; the second call fills the
    // array, which has to hold at least that many. Record 3 is the colour at offset 8 of stream 1,
    // and record 5 is the end marker with stream 0xFF.
    ASSERT_EQ(declaration->GetDeclaration(nullptr, &count), LU_D3D_OK);
    EXPECT_EQ(count, 6u);
    ASSERT_EQ(declaration->GetDeclaration(back, &count), LU_D3D_OK);
    EXPECT_EQ(back[3].Offset, 8);
    EXPECT_EQ(back[5].Stream, 0xFF);
    declaration->Release();
}

TEST_F(LuDx9GLVertexTest, TwoStreamsFeedOneVertex)
{
    const float positions[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
    // Colour stream with a leading pad: offsets and strides of their own.
    const uint32_t colors[8] = {0, 0xFF0080FF, 0, 0xFF0080FF, 0, 0xFF0080FF, 0, 0xFF0080FF};
    const LuD3DVertexElement9 elements[] = {
        {0, 0, LU_D3DDECLTYPE_FLOAT3, 0, LU_D3DDECLUSAGE_POSITION, 0},
        {1, 4, LU_D3DDECLTYPE_D3DCOLOR, 0, LU_D3DDECLUSAGE_COLOR, 0},
        LU_D3DDECL_END};
    LuDx9VertexDeclaration *declaration = nullptr;
    ASSERT_EQ(m_device->CreateVertexDeclaration(elements, &declaration), LU_D3D_OK);
    LuDx9VertexBuffer *positionBuffer = MakeBuffer(positions, sizeof(positions));
    LuDx9VertexBuffer *colorBuffer = MakeBuffer(colors, sizeof(colors));
    m_device->SetVertexDeclaration(declaration);
    // Only stream 0 is bound at first, although the declaration also reads stream 1; the first
    // draw below depends on that.
    m_device->SetStreamSource(0, positionBuffer, 0, 12);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0, 1.0f, 0);
    ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
    // Stream 1 is still unset: refused rather than read from nowhere.
    EXPECT_EQ(m_device->DrawPrimitive(LU_D3DPT_TRIANGLESTRIP, 0, 2), LU_D3DERR_INVALIDCALL);
    // With offset 4 in the declaration and a stride of 8, vertex i reads colors[2 * i + 1].
    // Ignoring either number would pick up some of the zero pads, and the pixel would not have the
    // expected colour.
    m_device->SetStreamSource(1, colorBuffer, 0, 8);
    EXPECT_EQ(m_device->DrawPrimitive(LU_D3DPT_TRIANGLESTRIP, 0, 2), LU_D3D_OK);
    // Past the end of the buffers.
    EXPECT_EQ(m_device->DrawPrimitive(LU_D3DPT_TRIANGLESTRIP, 1, 2), LU_D3DERR_INVALIDCALL);
    // A draw from user memory cannot use a second stream.
    EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, positions, 12),
              LU_D3DERR_INVALIDCALL);
    m_device->EndScene();
    // One draw in the scene was accepted; its colour has to be there after the refused ones around
    // it.
    EXPECT_COLOR(ReadBackBuffer().At(32, 32), 0xFF0080FFu);
    // Both streams and the declaration are unbound before the objects are released.
    m_device->SetStreamSource(0, nullptr, 0, 0);
    m_device->SetStreamSource(1, nullptr, 0, 0);
    m_device->SetVertexDeclaration(nullptr);
    positionBuffer->Release();
    colorBuffer->Release();
    declaration->Release();
}

TEST_F(LuDx9GLVertexTest, EveryPrimitiveType)
{
    // Six vertices along the top-left area; each type covers a known set of sample pixels.
    const float x0 = -1.0f + 4.5f / 32, x1 = -1.0f + 40.5f / 32; // columns 4 and 40
    const float y0 = 1.0f - 4.5f / 32, y1 = 1.0f - 40.5f / 32;   // rows 4 and 40
    // The first four vertices are the corners in the order top left, top right, bottom left,
    // bottom right.
    const LuDx9ColorVertex v[6] = {{x0, y0, 0, 0xFFFFFFFF}, {x1, y0, 0, 0xFFFFFFFF},
                                   {x0, y1, 0, 0xFFFFFFFF}, {x1, y1, 0, 0xFFFFFFFF},
                                   {x0, y0, 0, 0xFFFFFFFF}, {x1, y1, 0, 0xFFFFFFFF}};
    struct Case
    {
        LuD3DPrimitiveType type;
        uint32_t count;
        int x, y;   // a pixel drawn
        int ex, ey; // a pixel left empty
    };
    // Each pair of pixels is chosen to expose a wrong assembly. For the fan, (10, 36) lies outside
    // the first triangle and is reached only by the second one, made of vertices 0, 2 and 3. The
    // two fan triangles wind in opposite directions, so this case needs culling to be off.
    const Case cases[] = {
        {LU_D3DPT_POINTLIST, 4, 40, 40, 20, 4},
        {LU_D3DPT_LINELIST, 2, 20, 4, 40, 20},   // top edge, not the right edge
        {LU_D3DPT_LINESTRIP, 3, 20, 40, 40, 20}, // top, diagonal, bottom; not the right edge
        {LU_D3DPT_TRIANGLELIST, 1, 10, 10, 36, 36},
        {LU_D3DPT_TRIANGLESTRIP, 2, 36, 36, 50, 50},
        {LU_D3DPT_TRIANGLEFAN, 2, 10, 36, 50, 10},
    };
    // 0x42 is XYZ | DIFFUSE, a position to be transformed followed by a colour.
    ASSERT_EQ(m_device->SetFVF(0x42), LU_D3D_OK);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // Clearing for each case keeps the pixels of one primitive type from satisfying the check
        // of the next.
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        EXPECT_EQ(m_device->DrawPrimitiveUP(c.type, c.count, v, sizeof(LuDx9ColorVertex)),
                  LU_D3D_OK);
        m_device->EndScene();
        const LuDx9Pixels pixels = ReadBackBuffer();
        EXPECT_COLOR(pixels.At(c.x, c.y), 0xFFFFFFFFu);
        EXPECT_COLOR(pixels.At(c.ex, c.ey), 0xFF000000u);
    }
    ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
    // The valid types end with the triangle fan at 6, so 7 is the first value past them. The call
    // is made inside a scene, so that a missing scene cannot be the reason for the refusal.
    EXPECT_EQ(m_device->DrawPrimitiveUP(LuD3DPrimitiveType(7), 1, v, sizeof(LuDx9ColorVertex)),
              LU_D3DERR_INVALIDCALL);
    m_device->EndScene();
}

TEST_F(LuDx9GLVertexTest, IndexedDrawsWith16And32BitIndicesAndABaseVertex)
{
    // Two quads in one buffer: the left one red, the right one green.
    const LuDx9ColorVertex vertices[8] = {{-1, 1, 0, 0xFFFF0000},  {0, 1, 0, 0xFFFF0000},
                                          {-1, -1, 0, 0xFFFF0000}, {0, -1, 0, 0xFFFF0000},
                                          {0, 1, 0, 0xFF00FF00},   {1, 1, 0, 0xFF00FF00},
                                          {0, -1, 0, 0xFF00FF00},  {1, -1, 0, 0xFF00FF00}};
    // Both arrays hold the same two triangles of one quad. The indices only go from 0 to 3, so the
    // right quad is reached through the base vertex alone.
    const uint16_t indices16[6] = {0, 1, 2, 1, 3, 2};
    const uint32_t indices32[6] = {0, 1, 2, 1, 3, 2};
    LuDx9VertexBuffer *buffer = MakeBuffer(vertices, sizeof(vertices));
    m_device->SetFVF(0x42);
    m_device->SetStreamSource(0, buffer, 0, sizeof(LuDx9ColorVertex));
    for (LuD3DFormat format : {LU_D3DFMT_INDEX16, LU_D3DFMT_INDEX32}) {
        SCOPED_TRACE(format);
        LuDx9IndexBuffer *indices = format == LU_D3DFMT_INDEX16
                                        ? MakeIndices(indices16, sizeof(indices16), format)
                                        : MakeIndices(indices32, sizeof(indices32), format);
        m_device->SetIndices(indices);
        m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
        // Base vertex 4 turns indices 0 to 3 into vertices 4 to 7.
        EXPECT_EQ(m_device->DrawIndexedPrimitive(LU_D3DPT_TRIANGLELIST, 4, 0, 4, 0, 2), LU_D3D_OK);
        // Indices or vertices beyond the buffers are refused.
        EXPECT_EQ(m_device->DrawIndexedPrimitive(LU_D3DPT_TRIANGLELIST, 5, 0, 4, 0, 2),
                  LU_D3DERR_INVALIDCALL);
        // Starting at index 3, two triangles need indices 3 to 8, but the buffer ends at 5.
        EXPECT_EQ(m_device->DrawIndexedPrimitive(LU_D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2),
                  LU_D3DERR_INVALIDCALL);
        m_device->EndScene();
        const LuDx9Pixels pixels = ReadBackBuffer();
        // The target was cleared to black, so black on the left shows that the base vertex was not
        // ignored; without it the red quad would be there.
        EXPECT_COLOR(pixels.At(48, 32), 0xFF00FF00u); // base vertex 4: the right quad
        EXPECT_COLOR(pixels.At(16, 32), 0xFF000000u);
        m_device->SetIndices(nullptr);
        indices->Release();
    }
    m_device->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
    // From user memory, with an index outside the vertices handed in.
    const uint16_t bad[6] = {0, 1, 2, 1, 3, 9};
    ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
    // Here the vertex count of 4 covers just the red quad, and this call has no base vertex. The
    // vertex format set before the loop still applies.
    EXPECT_EQ(m_device->DrawIndexedPrimitiveUP(LU_D3DPT_TRIANGLELIST, 0, 4, 2, indices16,
                                               LU_D3DFMT_INDEX16, vertices,
                                               sizeof(LuDx9ColorVertex)),
              LU_D3D_OK);
    // Index 9 is outside the four vertices announced by the call.
    EXPECT_EQ(m_device->DrawIndexedPrimitiveUP(LU_D3DPT_TRIANGLELIST, 0, 4, 2, bad,
                                               LU_D3DFMT_INDEX16, vertices,
                                               sizeof(LuDx9ColorVertex)),
              LU_D3DERR_INVALIDCALL);
    m_device->EndScene();
    // The loop left this pixel black, so the red comes from the accepted draw, and the refused one
    // has not disturbed it.
    EXPECT_COLOR(ReadBackBuffer().At(16, 32), 0xFFFF0000u);
}

TEST_F(LuDx9GLVertexTest, PretransformedVerticesAreInPixels)
{
    // The position is given directly in pixels, and rhw is the reciprocal of w; 1 means no
    // perspective.
    struct Vertex
    {
        float x, y, z, rhw;
        uint32_t color;
    };
    // A square from pixel (10, 20) to (30, 40), top-left origin, in a viewport that starts
    // at (0, 0): the transforms do not apply.
    const Vertex quad[4] = {{10, 20, 0.5f, 1, 0xFF00FF00},
                            {30, 20, 0.5f, 1, 0xFF00FF00},
                            {10, 40, 0.5f, 1, 0xFF00FF00},
                            {30, 40, 0.5f, 1, 0xFF00FF00}};
    // If the world transform were applied, the square would shrink to x from 1 to 3 and y from 2
    // to 4, and both green checks below would fail.
    const LuD3DMatrix squash = {{{0.1f, 0, 0, 0}, {0, 0.1f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    m_device->SetTransform(LU_D3DTS_WORLD, &squash);
    m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(m_device->SetFVF(0x44), LU_D3D_OK); // XYZRHW | DIFFUSE
    ASSERT_EQ(m_device->BeginScene(), LU_D3D_OK);
    EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)),
              LU_D3D_OK);
    m_device->EndScene();
    const LuDx9Pixels pixels = ReadBackBuffer();
    // Left and top edges belong to the square, right and bottom edges do not: columns 10 to 29 and
    // rows 20 to 39 are filled. The checks take both extreme corners and the first pixel beyond
    // the left, right and bottom edges, so a shift by one pixel is noticed.
    EXPECT_COLOR(pixels.At(10, 20), 0xFF00FF00u);
    EXPECT_COLOR(pixels.At(29, 39), 0xFF00FF00u);
    EXPECT_COLOR(pixels.At(9, 20), 0xFF000000u);
    EXPECT_COLOR(pixels.At(30, 39), 0xFF000000u);
    EXPECT_COLOR(pixels.At(20, 40), 0xFF000000u);
}
