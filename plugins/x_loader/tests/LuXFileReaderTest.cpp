// The .x reader on files written by the test in every encoding: frame tree and transforms,
// the multi-material mesh with split vertices, materials, texture coordinates of both sets;
// then truncated and malformed files.
#include "LuXFileReader.h"

#include "LuXTestScene.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The length is passed along with the pointer because binary and compressed files contain zero
// bytes, which would end a C string early.
bool Read(LuXFileReader &reader, const std::string &bytes)
{
    return reader.ReadMemory(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

// Copies count floats out of the vertex buffer, with offset in bytes from the start of the vertex.
// With 40-byte vertices, vertex 2 at offset 24 starts at byte 2 * 40 + 24 = 104. memcpy makes no
// demand on the alignment of that address. The caller must keep vertex and offset inside the
// buffer, as nothing is checked here.
std::vector<float> Floats(const LuXMesh &mesh, uint32_t vertex, uint32_t offset, int count)
{
    std::vector<float> out(static_cast<size_t>(count));
    std::memcpy(out.data(), mesh.vertices.data() + vertex * mesh.vertexSize + offset,
                static_cast<size_t>(count) * 4);
    return out;
}

} // namespace

// One set of expectations serves every encoding, so a difference between the text and binary paths
// shows up as a failure under the name of its encoding. The ASSERT checks on sizes come before the
// indexing they protect; when one fails, it leaves the whole test and the remaining encodings are
// not run.
TEST(LuXFileReader, ReadsTheSceneInEveryEncoding)
{
    for (const LuXTestEncodingCase &c : LuXTestEncodings()) {
        SCOPED_TRACE(c.name);
        LuXFileReader reader;
        ASSERT_TRUE(Read(reader, LuXTestFile::Write(LuXTestScene(), c.encoding)))
            << reader.GetError();

        // Root frame and the loose mesh's own frame, in file order.
        const LuXFrameList &frames = reader.GetFrames();
        ASSERT_EQ(frames.size(), 2u);
        const LuXFrame &root = *frames[0];
        EXPECT_EQ(root.name, "Root");
        // Elements 12 to 14 of a transform hold the translation, as vectors are rows multiplied
        // from the left; the arm's 5 in element 13 is therefore a shift along y.
        EXPECT_FLOAT_EQ(root.transform[12], 10.0f);
        EXPECT_TRUE(root.meshes.empty());
        ASSERT_EQ(root.children.size(), 1u);
        const LuXFrame &body = *root.children[0];
        EXPECT_EQ(body.name, "Body");
        EXPECT_FLOAT_EQ(body.transform[4], -1.0f);
        ASSERT_EQ(body.children.size(), 1u);
        const LuXFrame &arm = *body.children[0];
        EXPECT_EQ(arm.name, "Arm");
        EXPECT_FLOAT_EQ(arm.transform[13], 5.0f);
        ASSERT_EQ(arm.meshes.size(), 2u);
        // A mesh outside any frame gets a frame of its own without a name, while the mesh keeps
        // its name.
        EXPECT_EQ(frames[1]->name, "");
        ASSERT_EQ(frames[1]->meshes.size(), 1u);
        EXPECT_EQ(frames[1]->meshes[0].name, "Loose");

        // Layout: position, normal, texture coordinates 0 and 1, in fixed-function order.
        const LuXMesh &mesh = arm.meshes[0];
        EXPECT_EQ(mesh.name, "ArmMesh");
        ASSERT_EQ(mesh.declaration.size(), 4u);
        // Columns are usage, usage index, type and byte offset. Position and normal take three
        // floats each and a texture coordinate set two, so the offsets run 0, 12, 24, 32 and the
        // vertex ends at 32 + 8 = 40.
        const uint32_t expectedLayout[4][4] = {
            {0, 0, 2, 0}, {3, 0, 2, 12}, {5, 0, 1, 24}, {5, 1, 1, 32}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(mesh.declaration[i].usage, expectedLayout[i][0]);
            EXPECT_EQ(mesh.declaration[i].usageIndex, expectedLayout[i][1]);
            EXPECT_EQ(mesh.declaration[i].type, expectedLayout[i][2]);
            EXPECT_EQ(mesh.declaration[i].offset, expectedLayout[i][3]);
        }
        EXPECT_EQ(mesh.vertexSize, 40u);

        // Vertices 0 and 2 are met with the other normal in the second face and vertex 3 with
        // the first normal in the quad: three copies follow the four file vertices.
        EXPECT_EQ(mesh.numVertices, 7u);
        // Entry v is the file vertex that vertex v came from. Vertex 3 is first met with the down
        // normal, so that pair keeps number 3 and its up copy becomes 6; vertices 0 and 2 are
        // first met with up, so their down copies become 4 and 5.
        EXPECT_EQ(mesh.sourceVertices, (std::vector<uint32_t>{0, 1, 2, 3, 0, 2, 3}));
        const float up[3] = {0, 0, 1};
        const float down[3] = {0, 0, -1};
        const float *normals[7] = {up, up, up, down, down, down, up};
        for (uint32_t v = 0; v < 7; ++v) {
            SCOPED_TRACE(v);
            EXPECT_EQ(Floats(mesh, v, 12, 3), std::vector<float>(normals[v], normals[v] + 3));
            const std::vector<float> position = Floats(mesh, v, 0, 3);
            // The scene derives both texture sets from the position, (x, y) and (2x, 3y). A split
            // copy that took its data from the wrong file vertex would break this relation.
            EXPECT_EQ(Floats(mesh, v, 24, 2), (std::vector<float>{position[0], position[1]}));
            EXPECT_EQ(Floats(mesh, v, 32, 2),
                      (std::vector<float>{2 * position[0], 3 * position[1]}));
        }

        // Faces grouped by material: the second face (material 0), then the first face and
        // the quad's two triangles (material 1).
        EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{4, 5, 3, 0, 1, 2, 0, 1, 2, 0, 2, 6}));
        ASSERT_EQ(mesh.attributeTable.size(), 2u);
        EXPECT_EQ(mesh.attributeTable[0].attributeId, 0u);
        EXPECT_EQ(mesh.attributeTable[0].faceStart, 0u);
        EXPECT_EQ(mesh.attributeTable[0].faceCount, 1u);
        EXPECT_EQ(mesh.attributeTable[1].attributeId, 1u);
        EXPECT_EQ(mesh.attributeTable[1].faceStart, 1u);
        EXPECT_EQ(mesh.attributeTable[1].faceCount, 3u);

        // The inline material first, then the one named by reference.
        ASSERT_EQ(mesh.materials.size(), 2u);
        EXPECT_FLOAT_EQ(mesh.materials[0].diffuse[0], 1.0f);
        EXPECT_FLOAT_EQ(mesh.materials[0].power, 10.0f);
        EXPECT_EQ(mesh.materials[0].textureFileName, "");
        EXPECT_FLOAT_EQ(mesh.materials[1].diffuse[1], 1.0f);
        EXPECT_EQ(mesh.materials[1].textureFileName, "brick.dds");
    }
}

TEST(LuXFileReader, CompressedFilesSpanManyBlocksAndEitherSizeConvention)
{
    // The same scene as plain text, needed only for its length, which is the expanded size with
    // the header included.
    const std::string body = LuXTestFile::Write(LuXTestScene(), LuXTestEncoding::LU_XTEST_TEXT);
    // With 7-byte blocks a name such as brick.dds, nine characters long, cannot fit in one block,
    // so the expanded blocks have to join without a seam.
    for (size_t blockSize : {size_t(7), size_t(100), size_t(40000)}) {
        SCOPED_TRACE(blockSize);
        std::string file = LuXTestFile::Write(LuXTestScene(), LU_XTEST_TZIP, blockSize);
        LuXFileReader reader;
        ASSERT_TRUE(Read(reader, file)) << reader.GetError();
        EXPECT_EQ(reader.GetFrames().size(), 2u);
        // Some writers count the expanded size without the 16-byte header.
        const uint32_t withoutHeader = static_cast<uint32_t>(body.size() - 16);
        // The stated size is the four bytes right after the 16-byte header. Plain text of 1000
        // bytes would be stated here as 984. The second read uses the same reader, so it must also
        // replace the earlier result.
        file.replace(16, 4, LuXTestFile::DWord(withoutHeader));
        ASSERT_TRUE(Read(reader, file)) << reader.GetError();
    }
}

// With two top-level objects, a cut between them would leave a valid shorter file, and the test
// would wrongly expect a refusal.
TEST(LuXFileReader, EveryTruncationIsRefusedWithAMessage)
{
    // One top-level frame (holding the material that the mesh names), so that no prefix of
    // the file is a complete file.
    LuXTestObject root = LuXTestRootFrame();
    root.Add(LuXTestMaterial("Green", 0, 1, 0, 5, "brick.dds"));
    for (const LuXTestEncodingCase &c : LuXTestEncodings()) {
        SCOPED_TRACE(c.name);
        const std::string file = LuXTestFile::Write({root}, c.encoding, 50);
        // One reader is kept for all lengths, and it has just read the complete file. The frames
        // being empty after the first refused prefix therefore shows that a failed read drops the
        // earlier result.
        LuXFileReader reader;
        ASSERT_TRUE(Read(reader, file)) << reader.GetError();
        // Runs from the empty input to the file without its last byte.
        for (size_t length = 0; length < file.size(); ++length) {
            // ADD_FAILURE does not leave the loop, so one run reports every length that was
            // accepted or refused without a message.
            if (Read(reader, file.substr(0, length)) || reader.GetError().empty())
                ADD_FAILURE() << "a prefix of " << length << " bytes was not refused";
            EXPECT_TRUE(reader.GetFrames().empty());
        }
    }
}

// Each case is meant to fail for a single reason, so the pieces around the fault are kept valid;
// otherwise an earlier check could refuse the file and hide the one under test.
TEST(LuXFileReader, MalformedFilesAreRefusedWithTheReason)
{
    struct Case
    {
        const char *name;
        std::string file;
        const char *reason;
    };
    const std::string t = "xof 0303txt 0032\n";
    const std::string triangle = " 3; 0;0;0;, 1;0;0;, 0;1;0;; ";
    const std::string face = " 1; 3; 0,1,2;; ";
    // All 300 frames are closed again, which leaves the depth as the only thing to refuse.
    std::string deep = t;
    for (int i = 0; i < 300; ++i)
        deep += "Frame {";
    deep += std::string(300, '}');
    // The mesh is defined once and each of the ten references resolves, so it is their number that
    // is refused. Without such a limit a small file could expand into a very large scene.
    std::string repeated = t + "Mesh Big {" + triangle + face + "}";
    for (int i = 0; i < 10; ++i)
        repeated += " Frame { { Big } }";

    std::string compressed = LuXTestFile::Write({LuXTestTriangle("T")}, LU_XTEST_TZIP, 50);
    std::string badSignature = compressed;
    // The layout is 16 bytes of header, 4 of stated size and two 16-bit words, so the block's
    // signature starts at 16 + 4 + 2 + 2 = 24.
    badSignature[24] = 'X';
    std::string wrongSize = compressed;
    wrongSize.replace(16, 4, LuXTestFile::DWord(100000));
    std::string greedyBlock = compressed;
    // Raises the first word of the first block to the largest 16-bit value, leaving the packed
    // data as it was.
    greedyBlock.replace(20, 2, LuXTestFile::Word(65535));

    // No line break here: binary tokens start right after the header, and an extra byte would
    // shift every token.
    const std::string b = "xof 0303bin 0032";
    // In the DeclData cases an element is type, method, usage, usage index. Type 1 takes two
    // words, so three vertices need 6: five words do not fit, while six do and the set is refused
    // only for having index 1 without index 0. The blend weights likewise bring their full 3 * 3 =
    // 9 words, so only the layout is at fault. In the binary list, 0x40000000 entries of 4 bytes
    // make 2^32, which wraps to 0 in 32-bit arithmetic; the length check must not be done that
    // way.
    const std::vector<Case> cases = {
        {"short", "xof", "header"},
        {"not a .x file", "abcdefghijklmnopqrstuvwxyz", "header"},
        {"version", "xof 0203txt 0032 Mesh { }", "version"},
        {"encoding", "xof 0303abc 0032 Mesh { }", "encoding"},
        {"float size", "xof 0303txt 0016 Mesh { }", "float size"},
        {"nothing", t + "Header { 1; 0; 1; }", "no frame"},
        {"vertex count beyond the data", t + "Mesh { 1000000000; 0;0;0;; 1; 3; 0,0,0;; }",
         "more vertices"},
        {"negative count", t + "Mesh { -1; 0;0;0;; }", "count"},
        {"fractional count", t + "Mesh { 1.5; 0;0;0;; }", "count"},
        {"vertex index out of range", t + "Mesh {" + triangle + " 1; 3; 0,1,3;; }",
         "the vertex 3 of 3"},
        {"face of two corners", t + "Mesh {" + triangle + " 1; 2; 0,1;; }", "fewer than three"},
        {"face count beyond the data", t + "Mesh {" + triangle + " 99; 3; 0,1,2;; }", "more faces"},
        {"normal faces differ",
         t + "Mesh {" + triangle + face + "MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }",
         "faces for a mesh of 1"},
        {"normal corners differ",
         t + "Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;; 1; 4;0,1,2,3;;" +
             "MeshNormals { 1; 0;0;1;; 1; 3;0,0,0;; } }",
         "corners"},
        {"normal index out of range",
         t + "Mesh {" + triangle + face + "MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }",
         "the vertex 1 of 1"},
        {"too few texture coordinates",
         t + "Mesh {" + triangle + face + "MeshTextureCoords { 2; 0;0;, 1;0;; } }", "fewer"},
        {"colour of a missing vertex",
         t + "Mesh {" + triangle + face + "MeshVertexColors { 1; 7; 1;1;1;1;; } }", "the vertex 7"},
        {"material index out of range",
         t + "Mesh {" + triangle + face + "MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; " +
             "0;0;0;; 0;0;0;; } } }",
         "the material 1 of 1"},
        {"materials missing",
         t + "Mesh {" + triangle + face + "MeshMaterialList { 2; 1; 0;; Material { 1;1;1;1;; 0; " +
             "0;0;0;; 0;0;0;; } } }",
         "states 2 materials but holds 1"},
        {"unknown material",
         t + "Mesh {" + triangle + face + "MeshMaterialList { 1; 1; 0;; { Nowhere } } }",
         "'Nowhere' is not defined"},
        {"unknown mesh", t + "Frame { { Nowhere } }", "'Nowhere', which is not defined"},
        {"DeclData words",
         t + "Mesh {" + triangle + face + "DeclData { 1; 1;0;5;1;; 5; 1,2,3,4,5;; } }",
         "does not fit"},
        {"DeclData type", t + "Mesh {" + triangle + face + "DeclData { 1; 99;0;5;1;; 0;; } }",
         "unknown element type 99"},
        {"blend weights",
         t + "Mesh {" + triangle + face + "DeclData { 1; 2;0;1;0;; 9; 1,2,3,4,5,6,7,8,9;; } }",
         "fixed-function"},
        {"texture set without set 0",
         t + "Mesh {" + triangle + face + "DeclData { 1; 1;0;5;1;; 6; 1,2,3,4,5,6;; } }", "gaps"},
        {"short transform", t + "Frame { FrameTransformMatrix { 1,0,0,0; } }", "transform"},
        {"unclosed object", t + "Frame { Mesh {" + triangle + face, "ends inside"},
        {"unclosed template", t + "template Foo { <11111111-2222-3333-4444-555555555555>",
         "template"},
        {"unterminated string", t + "Frame { \"abc }", "string"},
        {"unexpected character", t + "Frame { @ }", "unexpected character"},
        {"malformed number", t + "Frame { 1.2.3; }", "malformed number"},
        {"brace expected", t + "Frame Name ;", "'{' was expected"},
        {"too deep", deep, "nested too deeply"},
        {"repeated references", repeated, "too often"},
        {"binary: unknown token", b + LuXTestFile::Word(99), "unknown token"},
        {"binary: list beyond the file",
         b + LuXTestFile::Name("Mesh") + LuXTestFile::Word(10) + LuXTestFile::Word(6) +
             LuXTestFile::DWord(0x40000000),
         "runs past the end"},
        {"binary: name beyond the file", b + LuXTestFile::Word(1) + LuXTestFile::DWord(1000),
         "runs past the end"},
        {"compressed: signature", badSignature, "signature"},
        {"compressed: stated size", wrongSize, "stated size"},
        {"compressed: greedy block", greedyBlock, "more data"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuXFileReader reader;
        EXPECT_FALSE(Read(reader, c.file));
        // Only a part of the message is compared, since it can carry more, such as the line number
        // that the tokenizer puts in front.
        EXPECT_NE(reader.GetError().find(c.reason), std::string::npos) << reader.GetError();
        EXPECT_TRUE(reader.GetFrames().empty());
    }
}

TEST(LuXFileReader, PolygonsWithoutMaterialsFormOneRange)
{
    // The corners are listed as 0, 1, 2, 4, 3, so the fan must follow the order of the face and
    // not the vertex numbers. Five corners give 5 - 2 = 3 triangles. The header also differs from
    // the other tests in version and float size, and both values must be accepted.
    const std::string file = "xof 0302txt 0064\nMesh { 5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, "
                             "0.5;2;0;; 1; 5; 0,1,2,4,3;; }";
    LuXFileReader reader;
    ASSERT_TRUE(Read(reader, file)) << reader.GetError();
    const LuXMesh &mesh = reader.GetFrames()[0]->meshes[0];
    // A fan around the first corner.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 4, 0, 4, 3}));
    // Without a material list all triangles still need a range, or a caller drawing by range would
    // draw nothing.
    ASSERT_EQ(mesh.attributeTable.size(), 1u);
    EXPECT_EQ(mesh.attributeTable[0].faceCount, 3u);
    EXPECT_EQ(mesh.declaration.size(), 1u);
    EXPECT_EQ(mesh.vertexSize, 12u);
}

TEST(LuXFileReader, FewerMaterialEntriesThanFacesRepeatTheLast)
{
    const std::string material = "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }";
    // The list gives material 1 to the first face and 0 to the second; the third has no entry and
    // repeats the 0.
    const std::string file = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; "
                             "3; 3;0,1,2;, 3;0,2,1;, 3;1,2,0;; MeshMaterialList { 2; 2; 1, 0;; " +
                             material + material + " } }";
    LuXFileReader reader;
    ASSERT_TRUE(Read(reader, file)) << reader.GetError();
    const LuXMesh &mesh = reader.GetFrames()[0]->meshes[0];
    // After sorting, the second and third faces come first in file order and the first face moves
    // to the end, which gives 0, 0, 1 and moves the indices the same way.
    EXPECT_EQ(mesh.faceAttributes, (std::vector<uint32_t>{0, 0, 1}));
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 2, 1, 1, 2, 0, 0, 1, 2}));
}

TEST(LuXFileReader, MissingFileIsRefused)
{
    LuXFileReader reader;
    EXPECT_FALSE(reader.ReadFile(u"/nonexistent/folder/model.x"));
    EXPECT_NE(reader.GetError().find("cannot be opened"), std::string::npos);
    // The signature check has no message to give; a file that cannot be opened simply counts as
    // having no signature.
    EXPECT_FALSE(LuXFileReader::HasSignature(u"/nonexistent/folder/model.x"));
}
