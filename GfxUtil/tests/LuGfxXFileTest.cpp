/*
 * Builds mesh models in memory, saves them as .x text and checks what was written, or that no file
 * appeared. Mesh sets the vertex count and indices, and Channel then fills vertex data, relying on
 * that count. Finished models go into Container(), which belongs to m_model, and Save writes
 * m_model to the temporary folder and returns the file's text.
 */
#include "LuGfxXFile.h"

#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuTestHost.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::u16string U(const std::string &text)
{
    return LuUtf8ToUtf16(text);
}

// Writes one float channel of a mesh (the array is created as needed).
void Channel(LuMeshModel *mesh, LuStreamChannelUsageType usage, int index,
             LuStreamChannelDataType type, std::initializer_list<float> values)
{
    LuVertexArray *vertices = mesh->GetVertexArray();
    // A failed ASSERT here leaves only this function; the calling test runs on and is marked as
    // failed.
    ASSERT_TRUE(vertices->CreateVertexElementArray(usage, index, type));
    LuVertexElementArray *array = vertices->GetVertexElementArray(usage, index, type);
    // Floats per vertex, taken from the stride, so one loop serves two-float and three-float
    // channels.
    const int floats = array->GetStridePerVertex() / int(sizeof(float));
    ASSERT_EQ(int(values.size()), floats * vertices->GetNumVertices());
    int i = 0;
    for (float value : values) {
        // With three floats per vertex, value 7 goes to vertex 7 / 3 = 2, component 7 % 3 = 1.
        reinterpret_cast<float *>(array->GetBuffer(i / floats))[i % floats] = value;
        ++i;
    }
}

// The model is allocated here and handed to the container by the tests, which never delete it.
LuMeshModel *Mesh(int vertices, std::initializer_list<unsigned int> indices)
{
    LuMeshModel *mesh = new LuMeshModel;
    mesh->GetVertexArray()->SetNumVertices(vertices, false);
    mesh->SetPrimitiveType(LU_PRIMITIVE_TRIANGLE_LIST);
    mesh->SetNumIndices(int(indices.size()), false);
    int i = 0;
    for (unsigned int index : indices) {
        mesh->GetIndices()[i++] = index;
    }
    return mesh;
}

class LuGfxXFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(m_dir.IsValid());
        ASSERT_TRUE(m_model.CreateMeshModelContainer());
    }
    LuMeshModelContainer *Container() { return m_model.GetMeshContainer(); }
    std::string Save(const std::string &name, bool expected = true)
    {
        const std::string path = m_dir.Path(name);
        // The result is checked without stopping, so the file is read back in either case.
        EXPECT_EQ(LuGfxSaveToXFile(U(path).c_str(), &m_model), expected);
        return LuTestTempDir::Read(path);
    }

    LuTestTempDir m_dir;
    LuTestHost m_host;
    LuModelData m_model{u"Box Model", u""};
};

} // namespace

// A quad with normals and two texture-coordinate sets, a child without geometry and a second
// top-level model whose three-float texture coordinates are not a .x channel.
TEST_F(LuGfxXFile, WritesFramesMeshesAndBothTextureSets)
{
    // Two triangles that share the diagonal from vertex 0 to vertex 2.
    LuMeshModel *quad = Mesh(4, {0, 1, 2, 0, 2, 3});
    Channel(quad, LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    Channel(quad, LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3,
            {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1});
    // Set 1 is created before set 0, so the order of creation differs from the order of the
    // indices.
    Channel(quad, LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2, {0.5f, 0.5f, 1, 0.5f, 1, 1, 0.25f, 0});
    Channel(quad, LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2, {0, 1, 1, 1, 1, 0, 0, 0});
    // The last row of a .x frame matrix is the translation, here (2, 3, 4).
    quad->GetLocalTM()[3][0] = 2;
    quad->GetLocalTM()[3][1] = 3;
    quad->GetLocalTM()[3][2] = 4;
    ASSERT_TRUE(quad->AddChild(new LuMeshModel));
    ASSERT_TRUE(Container()->AddMeshModel(quad));

    LuMeshModel *triangle = Mesh(3, {0, 1, 2});
    Channel(triangle, LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    Channel(triangle, LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT3, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    for (int i = 0; i < 3; ++i) {
        triangle->GetLocalTM()[i][i] = 2;
    }
    ASSERT_TRUE(Container()->AddMeshModel(triangle));

    const std::string written = Save("model.x");
    const std::string golden =
        LuTestTempDir::Read(std::string(LU_GFX_TEST_DATA_DIR) + "/two_uv_mesh.x");
    // Without this check, an empty reference and an empty result would count as equal.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(written, golden);
    // Nothing but the file itself is left in the folder (the temporary file it went through is
    // gone).
    size_t files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(m_dir.Path("")))
        files += entry.path().filename() == "model.x" ? 0 : 1;
    EXPECT_EQ(files, 0u);
}

// Indices of meshes with more vertices than 16 bits can number are written whole, however few
// triangles there are.
TEST_F(LuGfxXFile, LargeIndicesAreNotCut)
{
    // More than 65536 vertices: cut to 16 bits, index 69999 would become 4463.
    const int count = 70000;
    LuMeshModel *mesh = Mesh(count, {0, 35000, 69999});
    // The positions are not filled in, because only the face list is examined.
    ASSERT_TRUE(mesh->GetVertexArray()->CreateVertexElementArray(LU_USAGE_POSITION, 0,
                                                                 LU_DATA_TYPE_FLOAT3));
    ASSERT_TRUE(Container()->AddMeshModel(mesh));
    const std::string written = Save("large.x");
    // One face, then its three indices in full.
    EXPECT_NE(written.find("\n  1;\n  3;0,35000,69999;;\n"), std::string::npos);
}

TEST_F(LuGfxXFile, NothingToWriteLeavesNoFile)
{
    // The container holds no model yet, so saving must fail.
    Save("empty.x", false);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("empty.x")));

    // Primitives without vertices cannot form a mesh: the frame and its subtree are left out.
    LuMeshModel *broken = Mesh(0, {0, 1, 2});
    // An empty child would be written as a frame if it stood alone, so the failed save shows that
    // it is dropped with its parent.
    ASSERT_TRUE(broken->AddChild(new LuMeshModel));
    ASSERT_TRUE(Container()->AddMeshModel(broken));
    Save("broken.x", false);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("broken.x")));

    // A frame without a mesh is still a frame.
    ASSERT_TRUE(Container()->AddMeshModel(new LuMeshModel));
    // The broken model is still in the container, so the missing word Mesh also shows that it is
    // skipped while its neighbour is written.
    const std::string written = Save("frame.x");
    EXPECT_EQ(written.find("Mesh"), std::string::npos);
    // The space in the model's name becomes an underscore. The frame starts at offset 18, right
    // after the file header.
    EXPECT_EQ(written.find("Frame Box_Model {"), 18u);

    EXPECT_FALSE(LuGfxSaveToXFile(U(m_dir.Path("no/such/folder/a.x")).c_str(), &m_model));
    EXPECT_FALSE(LuGfxSaveToXFile(nullptr, &m_model));
    EXPECT_FALSE(LuGfxSaveToXFile(U(m_dir.Path("b.x")).c_str(), nullptr));
}

TEST_F(LuGfxXFile, ExistingFileIsReplacedWhole)
{
    // Far longer than the new text, so a file overwritten without being shortened would keep some
    // of these letters.
    m_dir.Write("old.x", std::string(100000, 'z'));
    ASSERT_TRUE(Container()->AddMeshModel(new LuMeshModel));
    const std::string written = Save("old.x");
    EXPECT_EQ(written.find('z'), std::string::npos);
    // The file must end exactly with the closing brace and its newline, with nothing after them.
    EXPECT_EQ(written.rfind("}\n"), written.size() - 2);
}
