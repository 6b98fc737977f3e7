// The .x loader filling mesh containers from files written by the test, the loader's own
// steps on hand-made meshes, and the plug-in library loaded as the host loads it.
#include "LuXGeometryLoader.h"

#include "ILuPlugIn.h"
#include "LuMeshModelContainer.h"
#include "LuTestHost.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"
#include "LuXTestScene.h"

#include <cmath>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Most tests here build a tree of test objects, let LuXTestFile turn it into bytes, put those in a
// scratch file and hand its path to LoadGeometry, then check both the filled container and the
// messages in host.output. The helpers after the fixture pick a model by position and the floats
// of one vertex by channel. One test goes past the file and gives CopyMesh a mesh built in memory,
// and the last one takes its loader from the shared library. GoogleTest builds a new fixture for
// each test, so messages do not carry over between tests, but they do between the passes of a loop
// inside one.
class LuXGeometryLoaderTest : public ::testing::Test
{
protected:
    // Writes the bytes to a file of the scratch folder and returns its UTF-16 path.
    std::u16string WriteFile(const std::string &name, const std::string &bytes)
    {
        return LuUtf8ToUtf16(temp.Write(name, bytes));
    }

    // No test passes this object to the loader, yet the loader's messages are read from its
    // output, so it has to be alive while a load runs.
    LuTestHost host;
    LuTestTempDir temp;
};

// Steps through the top-level models only; children are reached through FirstChild. The index is
// not checked, so it has to be below GetNumModels().
LuMeshModel *Model(LuMeshModelContainer &container, int index)
{
    auto it = container.BeginModel();
    for (int i = 0; i < index; ++i)
        ++it;
    return *it;
}

// The model needs at least one child, as the iterator is read without a check.
LuMeshModel *FirstChild(LuMeshModel *model)
{
    return *model->BeginChildren();
}

// Usage, usage index and data type must all match for a channel to be found; otherwise the result
// is null, which the tests also use to ask whether a channel exists. The pointer is to the first
// float of the vertex, so a FLOAT2 channel allows only [0] and [1].
const float *Vertex(LuMeshModel *model, LuStreamChannelUsageType usage, int usageIndex,
                    LuStreamChannelDataType type, int vertex)
{
    LuVertexElementArray *array =
        model->GetVertexArray()->GetVertexElementArray(usage, usageIndex, type);
    return array ? reinterpret_cast<const float *>(array->GetBuffer(vertex)) : nullptr;
}

// Compares without a tolerance: a matrix that is the identity only up to rounding does not pass.
bool IsIdentity(const LuMatrix4x4 &m)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (m[r][c] != (r == c ? 1.0f : 0.0f))
                return false;
        }
    }
    return true;
}

} // namespace

TEST_F(LuXGeometryLoaderTest, LoadsTheSceneInEveryEncoding)
{
    for (const LuXTestEncodingCase &c : LuXTestEncodings()) {
        SCOPED_TRACE(c.name);
        const std::u16string path =
            WriteFile("scene.x", LuXTestFile::Write(LuXTestScene(), c.encoding));
        // Container and loader are new in each pass, so the counts below belong to this encoding
        // alone.
        LuMeshModelContainer container;
        LuXGeometryLoader loader;
        ASSERT_TRUE(loader.LoadGeometry(path.c_str(), &container));
        // The second mesh of Arm, which is left out, must not cause a message either.
        EXPECT_EQ(host.output, u"");

        // Root and the loose mesh at the top; Body and Arm below Root.
        ASSERT_EQ(container.GetNumModels(), 2);
        LuMeshModel *root = Model(container, 0);
        ASSERT_EQ(root->GetNumChildren(), 1);
        LuMeshModel *body = FirstChild(root);
        ASSERT_EQ(body->GetNumChildren(), 1);
        LuMeshModel *arm = FirstChild(body);
        EXPECT_EQ(root->GetVertexArray()->GetNumVertices(), 0);
        EXPECT_EQ(body->GetVertexArray()->GetNumVertices(), 0);

        // Only the first mesh of the arm, its faces in attribute-table order.
        ASSERT_EQ(arm->GetVertexArray()->GetNumVertices(), 7);
        ASSERT_EQ(arm->GetNumIndices(), 12);
        EXPECT_EQ(arm->GetPrimitiveType(), LU_PRIMITIVE_TRIANGLE_LIST);
        // The face with material 0 comes first although the file lists it second: 4, 5, 3. The two
        // faces with material 1 follow, the quad cut into (0, 1, 2) and (0, 2, 3), where corner 3
        // has become vertex 6 because its normal differs.
        const std::vector<unsigned> indices(arm->GetIndices(), arm->GetIndices() + 12);
        EXPECT_EQ(indices, (std::vector<unsigned>{4, 5, 3, 0, 1, 2, 0, 1, 2, 0, 2, 6}));

        // Every frame transform is baked in: (x, y, z) of the arm becomes
        // ((x, y + 5, z) turned about z) + (10, 0, 0) = (10 - y - 5, x, z).
        const float source[7][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 1}, {0, 1}};
        // Vertices 4, 5 and 6 repeat the corners 0, 2 and 3 with another normal. Vertex 5, for
        // example, starts at (1, 1), moves to (1, 6), turns to (-6, 1) and ends at (4, 1), which
        // is (5 - 1, 1).
        for (int v = 0; v < 7; ++v) {
            SCOPED_TRACE(v);
            const float *p = Vertex(arm, LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3, v);
            EXPECT_FLOAT_EQ(p[0], 5.0f - source[v][1]);
            EXPECT_FLOAT_EQ(p[1], source[v][0]);
            EXPECT_FLOAT_EQ(p[2], 0.0f);
            // Set 0 equals the position in the mesh and set 1 is (2x, 3y), so a split vertex that
            // lost or mixed up its copy of either set shows here.
            const float *t0 = Vertex(arm, LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2, v);
            const float *t1 = Vertex(arm, LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2, v);
            ASSERT_TRUE(t0 && t1);
            EXPECT_FLOAT_EQ(t0[0], source[v][0]);
            EXPECT_FLOAT_EQ(t1[1], 3 * source[v][1]);
            const float *n = Vertex(arm, LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3, v);
            // Both signs occur among the faces, and a turn about z leaves the z part as it was.
            EXPECT_FLOAT_EQ(std::fabs(n[2]), 1.0f);
            // The tangent ran along x in the arm's space and turns with the vertices.
            const float *t = Vertex(arm, LU_USAGE_TANGENT, 0, LU_DATA_TYPE_FLOAT3, v);
            ASSERT_TRUE(t);
            EXPECT_NEAR(t[0], 0.0f, 1e-5f);
            EXPECT_NEAR(std::fabs(t[1]), 1.0f, 1e-5f);
            EXPECT_TRUE(Vertex(arm, LU_USAGE_BINORMAL, 0, LU_DATA_TYPE_FLOAT3, v));
        }
        // The split vertices keep the normals of their faces.
        EXPECT_FLOAT_EQ(Vertex(arm, LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3, 3)[2], -1.0f);
        // Both vertices are the corner (0, 1): number 3 as used by the face with normal (0, 0,
        // -1), number 6 as used by the quad with (0, 0, 1).
        EXPECT_FLOAT_EQ(Vertex(arm, LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3, 6)[2], 1.0f);

        // Every model ends with identity transforms, world ones included.
        for (LuMeshModel *model : {root, body, arm, Model(container, 1)}) {
            EXPECT_TRUE(IsIdentity(model->GetLocalTM()));
            EXPECT_TRUE(IsIdentity(model->GetWorldTM()));
        }

        // The loose mesh had no normals: they are computed from its triangle.
        LuMeshModel *loose = Model(container, 1);
        // Its corners (0,0,0), (1,0,0) and (0,1,0), taken in this order, give the normal (0, 0,
        // 1).
        ASSERT_EQ(loose->GetVertexArray()->GetNumVertices(), 3);
        for (int v = 0; v < 3; ++v)
            EXPECT_FLOAT_EQ(Vertex(loose, LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3, v)[2], 1.0f);
        int vertices = 0;
        int primitives = 0;
        // The totals include nested models: 7 + 3 vertices, and 12 / 3 + 3 / 3 = 5 triangles,
        // although the arm lies two levels below Root.
        container.GetGeometryStatistics(vertices, primitives);
        EXPECT_EQ(vertices, 10);
        EXPECT_EQ(primitives, 5);
    }
}

TEST_F(LuXGeometryLoaderTest, UnreadableFilesFailWithAMessage)
{
    // The cut falls inside a list of numbers. Header, template and the first object take 16 + 80 +
    // 34 = 130 bytes, and the float list of the material after them runs from byte 157 to 207, so
    // its stated count promises more data than the file has.
    const std::u16string truncated =
        WriteFile("cut.x", LuXTestFile::Write(LuXTestScene(), LU_XTEST_BINARY).substr(0, 200));
    const std::u16string missing = LuUtf8ToUtf16(temp.Path("missing.x"));
    for (const std::u16string &path : {truncated, missing}) {
        // Both paths report to the same host, and the check below wants the message at position 0.
        host.output.clear();
        LuMeshModelContainer container;
        LuXGeometryLoader loader;
        EXPECT_FALSE(loader.LoadGeometry(path.c_str(), &container));
        // A failed load leaves no partly read models behind.
        EXPECT_EQ(container.GetNumModels(), 0);
        // Only the start of the message is fixed; the reason after the colon differs between a cut
        // file and a missing one.
        EXPECT_EQ(host.output.find(u"X LOADER: ERROR: Unable to read '" + path + u"': "), 0u)
            << LuUtf16ToUtf8(host.output);
    }
}

TEST_F(LuXGeometryLoaderTest, AnEmptyMeshIsReportedAndTheLoadGoesOn)
{
    LuXTestObject empty{"Mesh", "Empty", {}, {}, {}};
    // No vertices and no faces.
    empty.D(0).D(0);
    LuXTestObject frame{"Frame", "Holder", {}, {}, {}};
    frame.Add(empty);
    const std::u16string path =
        WriteFile("empty.x", LuXTestFile::Write({frame, LuXTestTriangle("Next")}, LU_XTEST_TEXT));
    LuMeshModelContainer container;
    LuXGeometryLoader loader;
    ASSERT_TRUE(loader.LoadGeometry(path.c_str(), &container));
    // The warning names the file, not the mesh, and the load still returns true. The frame keeps
    // its model, only without indices, and the mesh after it is loaded as usual.
    EXPECT_EQ(host.output, u"WARNING: Errors encountered while loading mesh specified in '" + path +
                               u"' file\n");
    ASSERT_EQ(container.GetNumModels(), 2);
    EXPECT_EQ(Model(container, 0)->GetNumIndices(), 0);
    EXPECT_EQ(Model(container, 1)->GetNumIndices(), 3);
}

TEST_F(LuXGeometryLoaderTest, AttributeRangesAreCopiedInTableOrder)
{
    // 20 faces over 22 vertices; the table lists faces 10 to 19 before faces 0 to 9.
    LuXMesh mesh;
    mesh.declaration = {{0, 0, 2, 0}};
    mesh.vertexSize = 12;
    mesh.numVertices = 22;
    mesh.vertices.resize(22 * 12);
    // The y value alternates between 0 and 1, so that no three neighbouring vertices lie on one
    // line and each face has a normal to compute.
    for (uint32_t v = 0; v < 22; ++v) {
        const float p[3] = {float(v), float(v % 2), 0.0f};
        std::memcpy(mesh.vertices.data() + v * 12, p, 12);
    }
    for (uint32_t f = 0; f < 20; ++f)
        mesh.indices.insert(mesh.indices.end(), {f, f + 1, f + 2});
    // The entries read as attribute, first face, number of faces.
    mesh.attributeTable = {{1, 10, 10}, {0, 0, 10}};
    LuMeshModel model;
    LuXGeometryLoader loader;
    ASSERT_TRUE(loader.CopyMesh(mesh, u"table.x", &model));
    ASSERT_EQ(model.GetNumIndices(), 60);
    // Face f is (f, f + 1, f + 2). The first 30 indices are faces 10 to 19, from 10 up to 19 + 2 =
    // 21; the other 30 are faces 0 to 9, from 0 up to 9 + 2 = 11.
    EXPECT_EQ(model.GetIndices()[0], 10u);
    EXPECT_EQ(model.GetIndices()[29], 21u);
    EXPECT_EQ(model.GetIndices()[30], 0u);
    EXPECT_EQ(model.GetIndices()[59], 11u);
    // No normals in the mesh: computed; no texture coordinates: tangents made but left zero.
    EXPECT_TRUE(Vertex(&model, LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3, 0));
    const float *tangent = Vertex(&model, LU_USAGE_TANGENT, 0, LU_DATA_TYPE_FLOAT3, 5);
    ASSERT_TRUE(tangent);
    EXPECT_EQ(tangent[0], 0.0f);

    // A range beyond the faces fails the copy.
    mesh.attributeTable = {{0, 15, 10}};
    LuMeshModel other;
    // The range asks for faces 15 to 24, but the mesh ends with face 19.
    EXPECT_FALSE(loader.CopyMesh(mesh, u"table.x", &other));
}

TEST_F(LuXGeometryLoaderTest, ChannelsFollowTheDeclaredTypes)
{
    // Texture coordinates as FLOAT4 (no channel) and vertex colours (packed D3DCOLOR).
    LuXTestObject mesh = LuXTestTriangle("Coloured");
    LuXTestObject colors{"MeshVertexColors", "", {}, {}, {}};
    // One colour, for vertex 2: red 1, green 0.5, blue 0, alpha 1.
    colors.D(1).D(2).F(1).F(0.5f).F(0).F(1);
    mesh.Add(colors);
    LuXTestObject decl{"DeclData", "", {}, {}, {}};
    // One element of four floats, then the number of DWORDs that follow: 3 vertices times 4 floats
    // is 12.
    decl.D(1).D(3).D(0).D(5).D(0).D(12);
    for (int i = 0; i < 12; ++i)
        decl.Bits(float(i));
    mesh.Add(decl);
    const std::u16string path = WriteFile("types.x", LuXTestFile::Write({mesh}, LU_XTEST_BINARY));
    LuMeshModelContainer container;
    LuXGeometryLoader loader;
    ASSERT_TRUE(loader.LoadGeometry(path.c_str(), &container));
    LuMeshModel *model = Model(container, 0);
    LuVertexArray *vertices = model->GetVertexArray();
    EXPECT_FALSE(vertices->GetVertexElementArray(LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT4));
    const LuVertexElementArray *color =
        vertices->GetVertexElementArray(LU_USAGE_COLOR, 0, LU_DATA_TYPE_D3DCOLOR);
    ASSERT_TRUE(color);
    uint32_t packed[3];
    std::memcpy(packed, color->GetBuffer(), 12);
    // A vertex without a colour in the file becomes opaque white. Vertex 2 is packed as alpha,
    // red, green, blue from the top byte down, with 0.5 * 255 = 127.5 rounded up to 0x80.
    EXPECT_EQ(packed[0], 0xFFFFFFFFu);
    EXPECT_EQ(packed[2], 0xFFFF8000u);
    const float *tangent = Vertex(model, LU_USAGE_TANGENT, 0, LU_DATA_TYPE_FLOAT3, 0);
    ASSERT_TRUE(tangent);
    // Without a usable texture coordinate channel the tangents exist but stay zero.
    EXPECT_EQ(tangent[0], 0.0f);
}

TEST_F(LuXGeometryLoaderTest, PlugInLibraryLoadsThroughItsEntryPoints)
{
    // RTLD_NOW makes an unresolved symbol fail here, where dlerror can name it, and not at a later
    // call.
    void *library = dlopen(LU_X_LOADER_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    auto init = reinterpret_cast<LuInitPlugInDLLProc>(dlsym(library, "LuInitPlugInDLL"));
    auto count = reinterpret_cast<LuGetNumPlugInsProc>(dlsym(library, "LuGetNumPlugIns"));
    auto get = reinterpret_cast<LuGetPlugInProc>(dlsym(library, "LuGetPlugIn"));
    auto release = reinterpret_cast<LuFreePlugInProc>(dlsym(library, "LuFreePlugIn"));
    auto uninit =
        reinterpret_cast<LuUninitializePlugInDLLProc>(dlsym(library, "LuUninitializePlugInDLL"));
    ASSERT_TRUE(init && count && get && release && uninit);
    // The library is initialised before it is asked for its plug-ins.
    ASSERT_TRUE(init());
    ASSERT_EQ(count(), 1);
    ILuPlugIn *plugIn = nullptr;
    get(0, &plugIn);
    ASSERT_TRUE(plugIn);
    EXPECT_TRUE(plugIn->Initialize());
    const LuPlugInInfo *info = plugIn->GetPlugInInfo();
    EXPECT_EQ(info->plugInType, LU_PLUGIN_TYPE_GEOMETRY_LOADER);
    EXPECT_EQ(info->majorVersion, 1);
    EXPECT_EQ(info->minorVersion, 6);
    EXPECT_EQ(std::u16string(info->name), u"DirectX X Geometry Loader");
    ASSERT_EQ(info->numNodeTypes, 1);
    EXPECT_EQ(std::u16string(info->nodeTypes[0].GetBuffer()), u"LuModelData");
    EXPECT_EQ(plugIn->MessageHandler(1, 0, 0, nullptr), 1);

    // The plug-in arrives as the general interface; the cast works only if library and test agree
    // on the type information of both interfaces.
    auto *loader = dynamic_cast<ILuGeometryLoaderPlugIn *>(plugIn);
    ASSERT_TRUE(loader);
    LuLinkedList<LuString<LuWChar>> descriptions;
    LuLinkedList<LuString<LuWChar>> patterns;
    loader->GetFileTypes(&descriptions, &patterns);
    ASSERT_EQ(descriptions.GetCount(), 1);
    EXPECT_EQ(std::u16string(descriptions.Begin()->GetBuffer()), u"DirectX X File (*.x)");
    EXPECT_EQ(std::u16string(patterns.Begin()->GetBuffer()), u"*.x");

    struct Case
    {
        const char *name;
        std::string bytes;
        bool accepted;
    };
    // The header alone is enough to be accepted, with no objects after it. The files of 2 and 0
    // bytes are shorter than the signature and must be turned down without an error.
    const std::vector<Case> cases = {{"text header", "xof 0303txt 0032", true},
                                     {"two letters", "xo", false},
                                     {"empty", "", false},
                                     {"other", "abc 0303txt 0032", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loader->CanLoadFile(WriteFile("probe.x", c.bytes).c_str()), c.accepted);
    }
    EXPECT_FALSE(loader->CanLoadFile(LuUtf8ToUtf16(temp.Path("none.x")).c_str()));

    const std::u16string path =
        WriteFile("scene.x", LuXTestFile::Write(LuXTestScene(), LU_XTEST_TZIP));
    LuMeshModelContainer container;
    EXPECT_TRUE(loader->LoadGeometry(path.c_str(), &container));
    EXPECT_EQ(container.GetNumModels(), 2);

    // Set-up is undone in reverse. The release and uninit pointers lead into the library, so
    // dlclose has to come last.
    release(plugIn);
    uninit();
    dlclose(library);
}
