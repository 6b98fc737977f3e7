// The VSK loader on files built by the test: the chunk walk, welding and tangent frames, the
// values written into the model, refused files with their messages, and the plug-in library.
#include "LuVSKLoader.h"

#include "ILuPlugIn.h"
#include "LuMeshModelContainer.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"
#include "LuVSKWelder.h"

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The four bytes of v in the byte order of the machine that runs the test.
std::string Int32(int32_t v)
{
    std::string out(4, '\0');
    std::memcpy(&out[0], &v, 4);
    return out;
}

// A chunk is a four-character id, the content's size and the content. The size leaves out the 8
// bytes of id and size: Chunk("NAME", "model") stores 5 and is 13 bytes long. The id must have at
// least four characters, which is why "VSK " ends in a blank.
std::string Chunk(const char *id, const std::string &content)
{
    return std::string(id, 4) + Int32(static_cast<int32_t>(content.size())) + content;
}

// The content of a TRIS chunk: the triangle count, then the triangles' raw memory. One triangle
// takes 96 bytes: 36 for positions, 36 for normals and 24 for texture coordinates.
std::string Triangles(const std::vector<LuVSKTriangle> &triangles)
{
    std::string out = Int32(static_cast<int32_t>(triangles.size()));
    out.append(reinterpret_cast<const char *>(triangles.data()), triangles.size() * 96);
    return out;
}

// A triangle with one normal for all corners.
LuVSKTriangle Triangle(const std::vector<float> &positions, const std::vector<float> &uv,
                       const float normal[3] = nullptr)
{
    static const float up[3] = {0, 0, 1};
    if (!normal)
        normal = up;
    // The copies below read fixed sizes, so positions must hold 9 floats and uv must hold 6.
    LuVSKTriangle t;
    std::memcpy(t.positions, positions.data(), 36);
    for (int k = 0; k < 3; ++k)
        std::memcpy(t.normals + k * 3, normal, 12);
    std::memcpy(t.texcoords, uv.data(), 24);
    return t;
}

// The unit quad as two triangles sharing the edge (1,0,0)-(0,1,0).
std::vector<LuVSKTriangle> Quad(bool mirrored)
{
    // Here u equals x and v equals y at each corner, so the tangent is (1, 0, 0) and the binormal
    // (0, 1, 0).
    const LuVSKTriangle first = Triangle({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1});
    // Mirrored: the second triangle's u runs the other way, so its tangents point along -x.
    const LuVSKTriangle second = mirrored
                                     ? Triangle({1, 0, 0, 1, 1, 0, 0, 1, 0}, {1, 0, 0, 1, 0, 1})
                                     : Triangle({1, 0, 0, 1, 1, 0, 0, 1, 0}, {1, 0, 1, 1, 0, 1});
    return {first, second};
}

// A complete file. HEAD stands before the VSK chunk and NAME before TRIS inside it, so the loader
// has to step over a foreign chunk at both levels.
std::string File(const std::vector<LuVSKTriangle> &triangles)
{
    return Chunk("HEAD", std::string(16, 'h')) +
           Chunk("VSK ", Chunk("NAME", "model") + Chunk("TRIS", Triangles(triangles)));
}

// The outcome of one load. ok has no value until LoadBytes sets it.
struct Load
{
    bool ok;
    std::string messages;
    LuMeshModelContainer container;
};

// Loads the bytes from memory and collects what the loader writes to its message stream, so that a
// test can compare the exact text.
void LoadBytes(const std::string &bytes, Load &load)
{
    std::ostringstream messages;
    load.ok = LuVSKLoader::LoadFromMemory(reinterpret_cast<const unsigned char *>(bytes.data()),
                                          bytes.size(), &load.container, messages);
    load.messages = messages.str();
}

// The first model of the container. The container must hold one, because the iterator is
// dereferenced without a check.
LuMeshModel *Model(LuMeshModelContainer &container)
{
    return *container.BeginModel();
}

// The floats of one vertex in a channel, or null when the model has no such channel. Callers check
// the pointer before they read through it.
const float *Channel(LuMeshModel *model, LuStreamChannelUsageType usage,
                     LuStreamChannelDataType type, int vertex)
{
    LuVertexElementArray *array = model->GetVertexArray()->GetVertexElementArray(usage, 0, type);
    return array ? reinterpret_cast<const float *>(array->GetBuffer(vertex)) : nullptr;
}

} // namespace

// Follows a plain quad through the whole load: no messages, one model, welded vertices, and the
// values of each channel.
TEST(LuVSKLoader, LoadsTheTrianglesPastOtherChunks)
{
    Load load;
    LoadBytes(File(Quad(false)), load);
    ASSERT_TRUE(load.ok) << load.messages;
    EXPECT_EQ(load.messages, "");
    ASSERT_EQ(load.container.GetNumModels(), 1);
    LuMeshModel *model = Model(load.container);

    // The shared corners weld: 4 vertices, 6 indices, numbered by first corner.
    ASSERT_EQ(model->GetVertexArray()->GetNumVertices(), 4);
    ASSERT_EQ(model->GetNumIndices(), 6);
    EXPECT_EQ(model->GetPrimitiveType(), LU_PRIMITIVE_TRIANGLE_LIST);
    // The second triangle's corners are (1,0,0), (1,1,0) and (0,1,0). The first and last are
    // already vertices 1 and 2 and only the middle one is new, which gives 1, 3, 2.
    const std::vector<unsigned> indices(model->GetIndices(), model->GetIndices() + 6);
    EXPECT_EQ(indices, (std::vector<unsigned>{0, 1, 2, 1, 3, 2}));

    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        const float *p = Channel(model, LU_USAGE_POSITION, LU_DATA_TYPE_FLOAT3, v);
        const float *uv = Channel(model, LU_USAGE_TEXCOORD, LU_DATA_TYPE_FLOAT2, v);
        const float *n = Channel(model, LU_USAGE_NORMAL, LU_DATA_TYPE_FLOAT3, v);
        const float *t = Channel(model, LU_USAGE_TANGENT, LU_DATA_TYPE_FLOAT3, v);
        const float *b = Channel(model, LU_USAGE_BINORMAL, LU_DATA_TYPE_FLOAT3, v);
        // Stops the test when a channel is missing, since the lines below read through these
        // pointers.
        ASSERT_TRUE(p && uv && n && t && b);
        // u = x, and v = y flipped to 1 - y.
        EXPECT_FLOAT_EQ(uv[0], p[0]);
        EXPECT_FLOAT_EQ(uv[1], 1.0f - p[1]);
        EXPECT_FLOAT_EQ(n[2], 1.0f);
        // u grows along x, v along y.
        EXPECT_NEAR(t[0], 1.0f, 1e-6f);
        EXPECT_NEAR(b[1], 1.0f, 1e-6f);
    }
}

// Runs the welder alone on small triangle lists and checks the number of vertices, three vertex
// numbers per triangle, and tangents of unit length after averaging.
TEST(LuVSKLoader, WeldingTable)
{
    struct Case
    {
        const char *name;
        std::vector<LuVSKTriangle> triangles;
        int vertices;
    };
    const LuVSKTriangle base = Triangle({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1});
    // Only the x of the first corner moves, by half the tolerance of 1e-7 here and by twice the
    // tolerance in `apart`. The other two corners weld in both cases, so the counts are 3 and 4.
    LuVSKTriangle near = base;
    near.positions[0] = 5e-8f;
    LuVSKTriangle apart = base;
    apart.positions[0] = 2e-7f;
    const float down[3] = {0, 0, -1};
    const LuVSKTriangle flipped = Triangle({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1}, down);
    // In the mirrored quad the shared corners agree in position, normal and texture coordinate.
    // The second triangle's binormal comes out as (1, 0, 0) against (0, 1, 0) in the first; their
    // dot product 0 is below 0.3, so all 6 corners stay separate.
    const std::vector<Case> cases = {
        {"quad", Quad(false), 4},
        {"mirrored quad: opposite tangents stay apart", Quad(true), 6},
        {"the same triangle twice", {base, base}, 3},
        {"positions 5e-8 apart", {base, near}, 3},
        {"positions 2e-7 apart", {base, apart}, 4},
        {"other normals", {base, flipped}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuVSKWelder welder;
        ASSERT_TRUE(welder.Weld(c.triangles));
        EXPECT_EQ(static_cast<int>(welder.GetVertices().size()), c.vertices);
        EXPECT_EQ(welder.GetCornerVertices().size(), c.triangles.size() * 3);
        for (const LuVSKWeldVertex &v : welder.GetVertices()) {
            const double length =
                std::sqrt(v.tangent[0] * v.tangent[0] + v.tangent[1] * v.tangent[1] +
                          v.tangent[2] * v.tangent[2]);
            EXPECT_NEAR(length, 1.0, 1e-9);
        }
    }
}

// Checks the frame at all three corners of each triangle. The corners share one normal, so they
// must give the same frame.
TEST(LuVSKLoader, TangentFrames)
{
    struct Case
    {
        const char *name;
        LuVSKTriangle triangle;
        double tangent[3];
        double binormal[3];
    };
    // In the second case v is 1 at corners 0 and 2, so the tangent follows the edge between them,
    // and u grows from corner 0 to corner 2 along +y. In the third, v varies but u is 0
    // throughout, which selects the fixed axes.
    const std::vector<Case> cases = {
        {"u along x, v along y",
         Triangle({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1}),
         {1, 0, 0},
         {0, 1, 0}},
        {"u along y, v along -x",
         Triangle({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 1, 1}),
         {0, 1, 0},
         {-1, 0, 0}},
        {"no u at all",
         Triangle({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0.3f, 0, 0.7f, 0, 0.9f}),
         {1, 0, 0},
         {0, 0, 1}},
        {"a tilted plane keeps them orthogonal to the normal",
         Triangle({0, 0, 0, 1, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 0, 1}),
         {0.70710678, 0, 0.70710678},
         {0, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int corner = 0; corner < 3; ++corner) {
            double tangent[3];
            double binormal[3];
            LuVSKTriangle t = c.triangle;
            // The case is picked by the word "tilted" in its name, so renaming it would drop this
            // normal. With the default normal (0, 0, 1) the direction (1, 0, 1) would lose its z
            // part and give (1, 0, 0) instead.
            if (std::string(c.name).find("tilted") != std::string::npos) {
                const float n[3] = {-0.70710678f, 0, 0.70710678f};
                for (int k = 0; k < 3; ++k)
                    std::memcpy(t.normals + k * 3, n, 12);
            }
            LuVSKWelder::ComputeTangentFrame(t, corner, tangent, binormal);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(tangent[i], c.tangent[i], 1e-6) << corner << " " << i;
                EXPECT_NEAR(binormal[i], c.binormal[i], 1e-6) << corner << " " << i;
            }
        }
    }
}

// Each broken file must fail with exactly one message, so the table also fixes which check reports
// the fault.
TEST(LuVSKLoader, RefusedFilesAndTheirMessages)
{
    const std::string tris = Triangles(Quad(false));
    // States 3 triangles, or 288 bytes, in front of the 192 bytes of two.
    std::string countTooLarge = Int32(3) + tris.substr(4);
    // The sizes stored in both chunk headers stay as they were while the last 10 bytes of data are
    // cut off.
    std::string pastTheEnd = Chunk("VSK ", Chunk("TRIS", tris));
    pastTheEnd.resize(pastTheEnd.size() - 10);
    struct Case
    {
        const char *name;
        std::string bytes;
        const char *message;
    };
    // The huge count asks for 0x7FFFFFFF times 96 bytes, a product that does not fit in 32 bits.
    // The chunk size of -8 would cancel the 8 bytes of the header, so a walk that accepted it
    // would not move forward.
    const std::vector<Case> cases = {
        {"empty file", "", "Unable to read header\n"},
        {"no VSK chunk", Chunk("HEAD", "abcd") + Chunk("BODY", "efgh"), "Unable to read header\n"},
        {"short header", Chunk("HEAD", "abcd") + "VSK", "Unable to read header\n"},
        {"count 0", Chunk("VSK ", Chunk("TRIS", Int32(0))), "No triangles found in file\n"},
        {"negative count", Chunk("VSK ", Chunk("TRIS", Int32(-5))), "No triangles found in file\n"},
        {"no count", Chunk("VSK ", Chunk("TRIS", "")), "Unable to read number of triangles\n"},
        {"count beyond the chunk", Chunk("VSK ", Chunk("TRIS", countTooLarge)),
         "Unable to read triangles\n"},
        {"huge count", Chunk("VSK ", Chunk("TRIS", Int32(0x7FFFFFFF))),
         "Unable to read triangles\n"},
        {"TRIS past the end of the file", pastTheEnd, "Chunk size doesn't match file size\n"},
        {"chunk past the end of the file", std::string("HEAD") + Int32(1000) + "abc",
         "Chunk size doesn't match file size\n"},
        {"negative chunk size", std::string("HEAD") + Int32(-8) + Chunk("VSK ", ""),
         "Chunk size doesn't match file size\n"},
        {"sub-chunk past the end", Chunk("VSK ", std::string("NAME") + Int32(99)),
         "Chunk size doesn't match file size\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Load load;
        LoadBytes(c.bytes, load);
        EXPECT_FALSE(load.ok);
        EXPECT_EQ(load.messages, c.message);
        // The model made first stays, empty.
        ASSERT_EQ(load.container.GetNumModels(), 1);
        EXPECT_EQ(Model(load.container)->GetVertexArray()->GetNumVertices(), 0);
        EXPECT_EQ(Model(load.container)->GetNumIndices(), 0);
    }
}

// Cuts the 249-byte file at each length from 0 to 248. TRIS comes last and fills the file to its
// end, so even one lost byte must be noticed. A failure names the length and the loop goes on.
TEST(LuVSKLoader, EveryTruncationIsRefused)
{
    const std::string file = File(Quad(true));
    for (size_t length = 0; length < file.size(); ++length) {
        Load load;
        LoadBytes(file.substr(0, length), load);
        if (load.ok || load.messages.empty())
            ADD_FAILURE() << "a prefix of " << length << " bytes was not refused";
    }
}

// CanLoadMemory takes no message stream and answers only yes or no.
TEST(LuVSKLoader, CanLoadWalksSilently)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        bool accepted;
    };
    // "TRIS header only" has the same bytes as "no count" in the table of refused files. Finding
    // the TRIS chunk is enough to be accepted here, while loading it fails because the count
    // cannot be read.
    const std::vector<Case> cases = {
        {"complete file", File(Quad(false)), true},
        {"TRIS header only", Chunk("VSK ", std::string("TRIS") + Int32(0)), true},
        {"no VSK chunk", Chunk("HEAD", "abcd"), false},
        {"empty", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LuVSKLoader::CanLoadMemory(
                      reinterpret_cast<const unsigned char *>(c.bytes.data()), c.bytes.size()),
                  c.accepted);
    }
}

// Uses the built library as a host would: opens it, finds its exported functions, initialises it,
// takes the plug-in, loads a file from disk and shuts everything down.
TEST(LuVSKLoader, PlugInLibraryLoadsFiles)
{
    LuTestTempDir temp;
    void *library = dlopen(LU_VSK_LOADER_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    auto init = reinterpret_cast<LuInitPlugInDLLProc>(dlsym(library, "LuInitPlugInDLL"));
    auto get = reinterpret_cast<LuGetPlugInProc>(dlsym(library, "LuGetPlugIn"));
    auto release = reinterpret_cast<LuFreePlugInProc>(dlsym(library, "LuFreePlugIn"));
    auto uninit =
        reinterpret_cast<LuUninitializePlugInDLLProc>(dlsym(library, "LuUninitializePlugInDLL"));
    // All five exports are checked before the first one is called.
    ASSERT_TRUE(init && get && release && uninit && dlsym(library, "LuGetNumPlugIns"));
    ASSERT_TRUE(init());
    // Starts as null so that the assertion below notices when the call stores nothing.
    ILuPlugIn *plugIn = nullptr;
    get(0, &plugIn);
    ASSERT_TRUE(plugIn);
    const LuPlugInInfo *info = plugIn->GetPlugInInfo();
    EXPECT_EQ(info->plugInType, LU_PLUGIN_TYPE_GEOMETRY_LOADER);
    EXPECT_EQ(info->numNodeTypes, 0);
    EXPECT_EQ(info->minorVersion, 6);
    EXPECT_EQ(std::u16string(info->name), u"VSK Loader");

    // GetPlugInInfo only states the type; the cast shows that the object really has the geometry
    // loader's interface.
    auto *loader = dynamic_cast<ILuGeometryLoaderPlugIn *>(plugIn);
    ASSERT_TRUE(loader);
    LuLinkedList<LuString<LuWChar>> descriptions;
    LuLinkedList<LuString<LuWChar>> patterns;
    loader->GetFileTypes(&descriptions, &patterns);
    EXPECT_EQ(std::u16string(descriptions.Begin()->GetBuffer()), u"Vaskel File (*.VSK)");
    EXPECT_EQ(std::u16string(patterns.Begin()->GetBuffer()), u"*.vsk");

    const std::u16string path = LuUtf8ToUtf16(temp.Write("quad.vsk", File(Quad(false))));
    EXPECT_TRUE(loader->CanLoadFile(path.c_str()));
    LuMeshModelContainer container;
    EXPECT_TRUE(loader->LoadGeometry(path.c_str(), &container));
    ASSERT_EQ(container.GetNumModels(), 1);
    EXPECT_EQ((*container.BeginModel())->GetVertexArray()->GetNumVertices(), 4);

    const std::u16string missing = LuUtf8ToUtf16(temp.Path("missing.vsk"));
    EXPECT_FALSE(loader->CanLoadFile(missing.c_str()));
    LuMeshModelContainer none;
    EXPECT_FALSE(loader->LoadGeometry(missing.c_str(), &none));
    // As with the refused files in memory, a load that fails leaves one model in the container.
    EXPECT_EQ(none.GetNumModels(), 1);

    // The plug-in's code lives in the library, so the plug-in is released first, then the library
    // is uninitialised, and it is closed last.
    release(plugIn);
    uninit();
    dlclose(library);
}
