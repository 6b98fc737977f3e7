// .x files as other exporters write them, put together token by token from the format's
// definition (not through any writer of ours): binary and compressed binary bodies without
// templates, strings closed by a 2-byte separator token, a DeclData block with stored tangents.
#include "LuMeshModelContainer.h"
#include "LuTestHost.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"
#include "LuXGeometryLoader.h"

#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Token codes of the binary encoding.
enum : uint16_t {
    kName = 1,
    kString = 2,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kComma = 19,
    kSemicolon = 20,
};

std::string Word(uint16_t v)
{
    return std::string{char(v & 0xFF), char(v >> 8)};
}
std::string DWord(uint32_t v)
{
    return Word(static_cast<uint16_t>(v & 0xFFFF)) + Word(static_cast<uint16_t>(v >> 16));
}
std::string Name(const std::string &name)
{
    return Word(kName) + DWord(static_cast<uint32_t>(name.size())) + name;
}
std::string Integers(std::initializer_list<uint32_t> values)
{
    std::string out = Word(kIntegerList) + DWord(static_cast<uint32_t>(values.size()));
    for (uint32_t v : values)
        out += DWord(v);
    return out;
}
std::string Floats(std::initializer_list<float> values)
{
    std::string out = Word(kFloatList) + DWord(static_cast<uint32_t>(values.size()));
    for (float v : values) {
        char bytes[4];
        std::memcpy(bytes, &v, 4);
        out.append(bytes, 4);
    }
    return out;
}
// A string member: its length, its characters, then the separator that closes it as a token
// of its own (2 bytes). padding adds two zero bytes after it, as a separator stored in 4 bytes.
std::string String(const std::string &text, uint16_t separator, bool padding = false)
{
    return Word(kString) + DWord(static_cast<uint32_t>(text.size())) + text + Word(separator) +
           (padding ? Word(0) : std::string());
}
std::string Object(const std::string &type, const std::string &name, const std::string &members)
{
    return Name(type) + (name.empty() ? std::string() : Name(name)) + Word(kOpenBrace) + members +
           Word(kCloseBrace);
}

// A frame moved by (0, 0, 5) holding a quad with normals, texture coordinates, one textured
// material and stored tangents (usage 6) in a DeclData block.
std::string QuadBody(uint16_t separator, bool padding = false)
{
    const std::string material =
        Object("Material", "Wall",
               Floats({1, 1, 1, 1, 10, 0, 0, 0, 0, 0, 0}) +
                   Object("TextureFilename", "", String("wall.png", separator, padding)));
    const std::string mesh = Object(
        "Mesh", "Quad",
        Integers({4}) + Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}) +
            Integers({2, 3, 0, 1, 2, 3, 0, 2, 3}) +
            Object("MeshNormals", "",
                   Integers({1}) + Floats({0, 0, -1}) + Integers({2, 3, 0, 0, 0, 3, 0, 0, 0})) +
            Object("MeshTextureCoords", "", Integers({4}) + Floats({0, 1, 1, 1, 1, 0, 0, 0})) +
            Object("MeshMaterialList", "", Integers({1, 2, 0, 0}) + material) +
            Object("DeclData", "",
                   Integers({1, 2, 0, 6, 0, 12, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0,
                             0, 0x3F800000, 0, 0})));
    return Object("Frame", "Root",
                  Object("FrameTransformMatrix", "",
                         Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1})) +
                      mesh);
}

// The compressed form: the expanded size (with the 16-byte header), then one block of raw
// deflate data behind its sizes and the "CK" signature.
std::string Compressed(const std::string &body)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&stream, body.size()) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef *>(&packed[0]);
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(packed.size() - stream.avail_out);
    deflateEnd(&stream);
    return DWord(static_cast<uint32_t>(body.size() + 16)) +
           Word(static_cast<uint16_t>(body.size())) +
           Word(static_cast<uint16_t>(packed.size() + 2)) + "CK" + packed;
}

} // namespace

TEST(LuXForeignFile, BinaryAndCompressedFilesOfAnotherExporterLoad)
{
    LuTestHost host;
    LuTestTempDir temp;
    struct Case
    {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"binary, ';' after the string", "xof 0303bin 0032" + QuadBody(kSemicolon)},
        {"binary, ',' after the string", "xof 0303bin 0032" + QuadBody(kComma)},
        {"compressed binary", "xof 0303bzip0032" + Compressed(QuadBody(kSemicolon))},
        {"a separator padded to 4 bytes", "xof 0303bin 0032" + QuadBody(kSemicolon, true)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.output.clear();
        const std::u16string path = LuUtf8ToUtf16(temp.Write("quad.x", c.bytes));
        LuMeshModelContainer container;
        LuXGeometryLoader loader;
        ASSERT_TRUE(loader.LoadGeometry(path.c_str(), &container)) << LuUtf16ToUtf8(host.output);
        EXPECT_EQ(host.output, u"");
        ASSERT_EQ(container.GetNumModels(), 1);
        LuMeshModel *quad = *container.BeginModel();
        ASSERT_EQ(quad->GetVertexArray()->GetNumVertices(), 4);
        ASSERT_EQ(quad->GetNumIndices(), 6);
        const std::vector<unsigned> indices(quad->GetIndices(), quad->GetIndices() + 6);
        EXPECT_EQ(indices, (std::vector<unsigned>{0, 1, 2, 0, 2, 3}));
        LuVertexArray *vertices = quad->GetVertexArray();
        const float *p = reinterpret_cast<const float *>(
            vertices->GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3)
                ->GetBuffer(2));
        EXPECT_EQ((std::vector<float>{p[0], p[1], p[2]}), (std::vector<float>{1, 1, 5}));
        const float *uv = reinterpret_cast<const float *>(
            vertices->GetVertexElementArray(LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2)
                ->GetBuffer(1));
        EXPECT_EQ((std::vector<float>{uv[0], uv[1]}), (std::vector<float>{1, 1}));
        // The stored tangents gave way to computed ones: along +u, which runs along +x.
        const float *t = reinterpret_cast<const float *>(
            vertices->GetVertexElementArray(LU_USAGE_TANGENT, 0, LU_DATA_TYPE_FLOAT3)
                ->GetBuffer(0));
        EXPECT_NEAR(t[0], 1.0f, 1e-5f);
        EXPECT_NEAR(t[1], 0.0f, 1e-5f);
        ASSERT_NE(vertices->GetVertexElementArray(LU_USAGE_BINORMAL, 0, LU_DATA_TYPE_FLOAT3),
                  nullptr);
    }
}

TEST(LuXForeignFile, AStringWithoutItsSeparatorIsRefused)
{
    LuTestHost host;
    LuTestTempDir temp;
    std::string body = QuadBody(kSemicolon);
    const std::string closed = "wall.png" + Word(kSemicolon);
    body.replace(body.find(closed), closed.size(), "wall.png" + Word(kCloseBrace));
    const std::u16string path = LuUtf8ToUtf16(temp.Write("open.x", "xof 0303bin 0032" + body));
    LuMeshModelContainer container;
    LuXGeometryLoader loader;
    EXPECT_FALSE(loader.LoadGeometry(path.c_str(), &container));
    EXPECT_NE(host.output.find(u"not ended by a separator"), std::u16string::npos)
        << LuUtf16ToUtf8(host.output);
}
