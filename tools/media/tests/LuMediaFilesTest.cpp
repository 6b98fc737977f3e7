// The example media as the program reads them: the build's files match what the generator
// writes now, textures read back through the utility library's DDS reader and DevIL texel for
// texel, models through our .x reader with their normals and texture coordinates, and the
// writers refuse inconsistent data without leaving a file behind.
#include "LuMediaFiles.h"

#include "LuDDSLoader.h"
#include "LuMediaCatalogue.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuTestHost.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"
#include "LuVertexArray.h"
#include "LuVertexElementArray.h"
#include "LuXGeometryLoader.h"

#include <IL/il.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The image's texels as bytes, lowest byte first, so 0xAARRGGBB becomes BB GG RR AA. Shifting
// instead of copying memory keeps this order on any host. Rows and slices follow one another
// without padding, the layout the read-back data is brought into before comparing.
std::string Bytes(const LuMediaImage &image)
{
    std::string bytes;
    for (uint32_t t : image.texels)
        for (int c = 0; c < 4; ++c)
            bytes += static_cast<char>((t >> (8 * c)) & 0xFF);
    return bytes;
}

// The pixels of one surface without padding. Rows start GetPitch() bytes apart, which may be more
// than the width * 4 bytes of texels, so each row is copied by itself. This holds for surfaces of
// four bytes per texel.
std::string SurfaceBytes(const LuDDSSurface *surface)
{
    std::string bytes;
    for (int y = 0; y < surface->GetHeight(); ++y)
        bytes.append(reinterpret_cast<const char *>(surface->GetBuffer()) +
                         static_cast<size_t>(y) * surface->GetPitch(),
                     static_cast<size_t>(surface->GetWidth()) * 4);
    return bytes;
}

// The path of a shipped media file as UTF-16, the form the loaders take. Callers use c_str() on
// the temporary within the loading call, where it still lives.
std::u16string MediaPath(const char *relative)
{
    return LuUtf8ToUtf16(std::string(LU_TEST_MEDIA_DIR) + "/" + relative);
}

} // namespace

// Generates the whole media set into a temporary directory and compares it byte for byte with the
// build's copy, for each path in the catalogue. A change to a generator or writer without rebuilt
// media therefore fails here.
TEST(LuMediaFilesTest, BuildOutputIsWhatTheGeneratorWritesNow)
{
    LuTestTempDir temp;
    std::string failed;
    ASSERT_TRUE(LuMediaWriteAll(temp.Path("Media"), &failed)) << failed;
    for (const LuMediaCatalogueEntry &entry : LuMediaCatalogue()) {
        SCOPED_TRACE(entry.path);
        std::string fresh = LuTestTempDir::Read(temp.Path("Media/" + entry.path));
        // Checked separately, since two empty strings would pass the comparison below.
        EXPECT_FALSE(fresh.empty());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(fresh == LuTestTempDir::Read(std::string(LU_TEST_MEDIA_DIR) + "/" + entry.path))
            << "the build's copy is stale or missing";
        EXPECT_FALSE(std::filesystem::exists(temp.Path("Media/" + entry.path + ".tmp")));
    }
}

TEST(LuMediaFilesTest, DDSTexturesReadBackThroughTheUtilityReader)
{
    LuDDSLoader loader;

    LuDDSTexture *texture = nullptr;
    ASSERT_TRUE(loader.LoadTexture(MediaPath("Textures/Tiles.dds").c_str(), &texture));
    // The loader hands back a raw pointer. The unique_ptr takes it over at once, so a failing
    // ASSERT, which returns from the test, still frees the texture.
    std::unique_ptr<LuDDSTexture> tiles(texture);
    LuMediaMipChain chain = LuMediaMakeMipChain(LuMediaTiles(128));
    ASSERT_EQ(tiles->GetWidth(), 128);
    ASSERT_EQ(tiles->GetHeight(), 128);
    // 128 halves seven times down to 1 (128, 64, 32, 16, 8, 4, 2, 1), which makes eight levels. By
    // the same count the cube map of 64 has seven and the volume of 32 has six.
    ASSERT_EQ(tiles->GetNumMipmaps(), 8);
    for (int level = 0; level < 8; ++level) {
        SCOPED_TRACE(level);
        // Must stop the test on null, because the next lines dereference the level.
        ASSERT_NE(tiles->GetMipmap(level), nullptr);
        EXPECT_EQ(tiles->GetMipmap(level)->GetWidth(), 128 >> level);
        EXPECT_TRUE(SurfaceBytes(tiles->GetMipmap(level)) == Bytes(chain[level]));
    }

    LuDDSCubemap *cubemap = nullptr;
    ASSERT_TRUE(loader.LoadCubemap(MediaPath("Textures/Cube.dds").c_str(), &cubemap));
    std::unique_ptr<LuDDSCubemap> cube(cubemap);
    EXPECT_EQ(cube->GetWidth(), 64);
    EXPECT_EQ(cube->GetNumMipmaps(), 7);
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        LuMediaMipChain faceChain = LuMediaMakeMipChain(LuMediaSkyFace(face, 64));
        // The face number is used both for the generator and, cast, for the reader, so the enum's
        // values 0 to 5 have to follow the generator's face order.
        const LuDDSTexture *read = cube->GetFace(static_cast<LU_DDS_CUBEMAP_FACE>(face));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(SurfaceBytes(read->GetMipmap(0)) == Bytes(faceChain[0]));
        // Level 6 is the single texel that ends a face's chain (64 >> 6 = 1). A DDS cube map
        // stores each face's whole chain before the next face, so a wrong level size would shift
        // what is read here and in later faces.
        EXPECT_TRUE(SurfaceBytes(read->GetMipmap(6)) == Bytes(faceChain[6]));
    }
    // The faces differ: the sky is bright above and dark below.
    EXPECT_FALSE(SurfaceBytes(cube->GetFace(static_cast<LU_DDS_CUBEMAP_FACE>(2))->GetMipmap(0)) ==
                 SurfaceBytes(cube->GetFace(static_cast<LU_DDS_CUBEMAP_FACE>(3))->GetMipmap(0)));

    LuDDSVolumeTexture *volumeTexture = nullptr;
    ASSERT_TRUE(loader.LoadVolumeTexture(MediaPath("Textures/Volume.dds").c_str(), &volumeTexture));
    std::unique_ptr<LuDDSVolumeTexture> volume(volumeTexture);
    LuMediaMipChain volumeChain = LuMediaMakeMipChain(LuMediaWoodVolume(32));
    EXPECT_EQ(volume->GetWidth(), 32);
    EXPECT_EQ(volume->GetDepth(), 32);
    EXPECT_EQ(volume->GetNumMipmaps(), 6);
    // The largest level, a middle one and the last: depths 32, 4 and 1. Level 3, for instance, is
    // 4 x 4 x 4 texels, or 256 bytes.
    for (int level : {0, 3, 5}) {
        SCOPED_TRACE(level);
        const LuDDSVolume *read = volume->GetMipmap(level);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->GetDepth(), 32 >> level);
        std::string bytes;
        // Joining the slices front to back gives the order in which LuMediaImage stores a volume,
        // so the whole level is compared at once.
        for (int z = 0; z < read->GetDepth(); ++z)
            bytes += SurfaceBytes(read->GetSlice(z));
        EXPECT_TRUE(bytes == Bytes(volumeChain[level]));
    }

    // A 2D file is not a cube map nor a volume.
    EXPECT_FALSE(loader.LoadCubemap(MediaPath("Textures/Tiles.dds").c_str(), &cubemap));
    // Both failing calls may write to the raw pointers without losing anything, since cube and
    // volume own the objects loaded earlier.
    EXPECT_FALSE(loader.LoadVolumeTexture(MediaPath("Textures/Tiles.dds").c_str(), &volumeTexture));
}

// The uncompressed images read back through DevIL as the image loader reads them: the TGA with
// its alpha, the BMP without.
TEST(LuMediaFilesTest, TGAAndBMPReadBackThroughDevIL)
{
    ilInit();
    // DevIL applies the origin setting while loading, so it has to be set before ilLoadImage. With
    // the upper left as origin the rows come top to bottom, as in LuMediaImage, whichever way the
    // file stores them.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    struct Case
    {
        const char *file;
        LuMediaImage image;
    } cases[] = {{"Textures/base.tga", LuMediaBricks(256)},
                 {"Textures/texture.bmp", LuMediaTiles(64)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ILuint image = 0;
        ilGenImages(1, &image);
        ilBindImage(image);
        const std::string path = std::string(LU_TEST_MEDIA_DIR) + "/" + c.file;
        ASSERT_TRUE(ilLoadImage(path.c_str()));
        const int w = c.image.width, h = c.image.height;
        EXPECT_EQ(ilGetInteger(IL_IMAGE_WIDTH), w);
        EXPECT_EQ(ilGetInteger(IL_IMAGE_HEIGHT), h);
        std::string pixels(static_cast<size_t>(w) * h * 4, '\0');
        // DevIL converts to BGRA bytes, the order Bytes() produces, whatever format it holds the
        // image in. The buffer needs four bytes per pixel, 262144 for the 256 x 256 TGA. The
        // comparison covers alpha for the BMP too, so the value DevIL supplies must equal the
        // generator's.
        ilCopyPixels(0, 0, 0, w, h, 1, IL_BGRA, IL_UNSIGNED_BYTE, pixels.data());
        // The pixels are already copied out, so the DevIL image can go before the comparison.
        ilDeleteImages(1, &image);
        EXPECT_TRUE(pixels == Bytes(c.image));
    }
}

// The files the workspace tree gives new texture variables and model nodes are shipped.
TEST(LuMediaFilesTest, DefaultMediaOfNewNodesAreGenerated)
{
    const std::string names[] = {std::string("Textures/") + LU_MEDIA_DEFAULT_TEXTURE,
                                 std::string("Textures/") + LU_MEDIA_DEFAULT_2D_TEXTURE,
                                 std::string("Textures/") + LU_MEDIA_DEFAULT_CUBE_TEXTURE,
                                 std::string("Textures/") + LU_MEDIA_DEFAULT_VOLUME_TEXTURE,
                                 std::string("Models/") + LU_MEDIA_DEFAULT_MODEL};
    for (const std::string &name : names)
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(LU_TEST_MEDIA_DIR) + "/" + name))
            << name;
}

// Loads each shipped model and compares it with the mesh generated again here. The parameters must
// therefore match those the media were built with; changing a model's size or subdivision means
// changing both.
TEST(LuMediaFilesTest, ModelsReadBackThroughOurXReader)
{
    // Declared first so that it outlives the containers and loaders created in the loop.
    LuTestHost host;
    struct Case
    {
        const char *file;
        LuMediaMesh mesh;
    } cases[] = {{"Models/Cube.x", LuMediaCube(20)},
                 {"Models/Sphere.x", LuMediaSphere(12, 32, 16)},
                 {"Models/Torus.x", LuMediaTorus(10, 4, 48, 24)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        LuMeshModelContainer models;
        LuXGeometryLoader loader;
        ASSERT_TRUE(loader.LoadGeometry(MediaPath(c.file).c_str(), &models));
        // Also guards the next line, which dereferences BeginModel() and needs at least one model.
        ASSERT_EQ(models.GetNumModels(), 1);
        LuMeshModel *model = *models.BeginModel();
        LuVertexArray *vertices = model->GetVertexArray();
        // Equal counts mean that the reader neither merges nor splits vertices, so index v names
        // the same vertex on both sides. The sphere, for example, has 33 * 17 = 561 vertices, with
        // seam and pole duplicates kept.
        ASSERT_EQ(vertices->GetNumVertices(), static_cast<int>(c.mesh.positions.size()));
        EXPECT_EQ(model->GetNumPrimitives(), static_cast<int>(c.mesh.triangles.size()));
        // Looks up the first channel (index 0) of a usage with exactly the given data type.
        auto channel = [vertices](LuStreamChannelUsageType usage, LuStreamChannelDataType type) {
            return vertices->GetVertexElementArray(usage, 0, type);
        };
        LuVertexElementArray *positions = channel(LU_USAGE_POSITION, LU_DATA_TYPE_FLOAT3);
        LuVertexElementArray *normals = channel(LU_USAGE_NORMAL, LU_DATA_TYPE_FLOAT3);
        LuVertexElementArray *uvs = channel(LU_USAGE_TEXCOORD, LU_DATA_TYPE_FLOAT2);
        ASSERT_TRUE(positions && normals && uvs);
        // Every seventh vertex is a sample that still varies: in the cube, with four vertices per
        // face, it picks 0, 7, 14 and 21, which are corners 0, 3, 2 and 1 of four different faces.
        for (size_t v = 0; v < c.mesh.positions.size(); v += 7) {
            const float *p =
                reinterpret_cast<const float *>(positions->GetBuffer(static_cast<int>(v)));
            const float *n =
                reinterpret_cast<const float *>(normals->GetBuffer(static_cast<int>(v)));
            const float *t = reinterpret_cast<const float *>(uvs->GetBuffer(static_cast<int>(v)));
            for (int k = 0; k < 3; ++k) {
                // The tolerance allows for rounding on the way through the file.
                EXPECT_NEAR(p[k], c.mesh.positions[v][k], 1e-5f);
                EXPECT_NEAR(n[k], c.mesh.normals[v][k], 1e-5f);
            }
            EXPECT_NEAR(t[0], c.mesh.texCoords[v][0], 1e-5f);
            EXPECT_NEAR(t[1], c.mesh.texCoords[v][1], 1e-5f);
        }
    }
}

// Every triangle faces the way its vertex normals do (clockwise seen from outside), normals
// are unit length and texture coordinates stay in the texture (the torus wraps twice).
TEST(LuMediaFilesTest, MeshesAreWoundForDirect3DAndHaveUnitNormals)
{
    struct Case
    {
        const char *name;
        LuMediaMesh mesh;
        float maxU;
    } cases[] = {{"cube", LuMediaCube(2), 1},
                 {"sphere", LuMediaSphere(1, 8, 4), 1},
                 {"torus", LuMediaTorus(2, 0.5f, 8, 6), 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Coarse meshes are enough here, since winding and normal length do not depend on the
        // subdivision.
        for (const auto &n : c.mesh.normals)
            EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0f, 1e-5f);
        for (const auto &t : c.mesh.texCoords) {
            EXPECT_TRUE(t[0] >= 0 && t[0] <= c.maxU && t[1] >= 0 && t[1] <= 1);
        }
        for (const auto &tri : c.mesh.triangles) {
            const auto &a = c.mesh.positions[tri[0]], &b = c.mesh.positions[tri[1]],
                       &d = c.mesh.positions[tri[2]];
            float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            float e2[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
            float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                          e1[0] * e2[1] - e1[1] * e2[0]};
            const auto &vn = c.mesh.normals[tri[0]];
            // Stricter than AddTriangle, which sums three normals and accepts zero: the first
            // vertex's normal alone must agree, and a triangle without area fails because its
            // cross product is zero. For the cube of edge 2 the value is 4 for each triangle.
            EXPECT_GT(n[0] * vn[0] + n[1] * vn[1] + n[2] * vn[2], 0.0f);
        }
    }
}

TEST(LuMediaFilesTest, WritersRefuseInconsistentDataAndLeaveNoFile)
{
    LuTestTempDir temp;
    // Leaves 63 texels for an image that claims 8 x 8.
    LuMediaImage wrongCount = LuMediaTiles(8);
    wrongCount.texels.pop_back();
    LuMediaMipChain broken = LuMediaMakeMipChain(LuMediaTiles(8));
    // Level 2 of an 8 x 8 chain is 2 x 2, so a width of 3 fits neither the halving nor its four
    // texels.
    broken[2].width = 3;
    LuMediaImage flat = LuMediaTiles(8);
    flat.height = 4;
    // 8 x 4 = 32 texels keeps this image consistent, so in the cube map case its shape is the only
    // thing to refuse.
    flat.texels.resize(32);
    LuMediaMesh badIndex = LuMediaCube(1);
    // A cube has 24 vertices, so 24 is the first index out of range.
    badIndex.triangles[0][1] = 24;
    LuMediaMesh noNormals = LuMediaCube(1);
    // Leaves 23 normals for 24 positions.
    noNormals.normals.pop_back();
    std::vector<LuMediaMipChain> fiveFaces(5, LuMediaMakeMipChain(LuMediaTiles(8)));
    std::vector<LuMediaMipChain> notSquare(6, LuMediaMakeMipChain(flat));

    struct Case
    {
        const char *name;
        bool written;
    } cases[] = {
        {"tga.tga", LuMediaWriteTga(temp.Path("tga.tga"), wrongCount)},
        {"chain.dds", LuMediaWriteDds2D(temp.Path("chain.dds"), broken)},
        {"empty.dds", LuMediaWriteDds2D(temp.Path("empty.dds"), {})},
        {"faces.dds", LuMediaWriteDdsCube(temp.Path("faces.dds"), fiveFaces)},
        {"square.dds", LuMediaWriteDdsCube(temp.Path("square.dds"), notSquare)},
        {"index.x", LuMediaWriteX(temp.Path("index.x"), "Bad", badIndex)},
        {"normals.x", LuMediaWriteX(temp.Path("normals.x"), "Bad", noNormals)},
        {"missing/dir.tga", LuMediaWriteTga(temp.Path("missing/dir.tga"), LuMediaTiles(8))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.written);
        EXPECT_FALSE(std::filesystem::exists(temp.Path(c.name)));
        // The temporary name counts too: a refused write must leave neither the file nor a partial
        // one beside it.
        EXPECT_FALSE(std::filesystem::exists(temp.Path(std::string(c.name) + ".tmp")));
    }
}

// The fur template's fins: one quad per edge of the model in both windings, the fin coordinates
// in the first set and the model's texture coordinates as a second set, which reaches the
// reader through the file's declared vertex data.
TEST(LuMediaFilesTest, FurFinsCarryASecondSetOfTextureCoordinates)
{
    LuTestHost host;
    // Has to be the same sphere the shipped fins were built from, as the file is compared with
    // fins made from it here.
    const LuMediaMesh model = LuMediaSphere(30, 32, 16);
    const LuMediaMesh fins = LuMediaFurFins(model);
    // An ASSERT because the loop below indexes texCoords2 with positions' indices.
    ASSERT_EQ(fins.texCoords2.size(), fins.positions.size());
    // Each edge gives four vertices and four triangles (two per winding), so the counts are equal.
    EXPECT_EQ(fins.triangles.size(), fins.positions.size());
    LuMeshModelContainer models;
    LuXGeometryLoader loader;
    ASSERT_TRUE(loader.LoadGeometry(MediaPath("Models/FurBall_Fins.x").c_str(), &models));
    ASSERT_EQ(models.GetNumModels(), 1);
    LuVertexArray *vertices = (*models.BeginModel())->GetVertexArray();
    ASSERT_EQ(vertices->GetNumVertices(), static_cast<int>(fins.positions.size()));
    LuVertexElementArray *first =
        vertices->GetVertexElementArray(LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2);
    // Usage index 1 selects the second set; index 0 above holds the fin coordinates.
    LuVertexElementArray *second =
        vertices->GetVertexElementArray(LU_USAGE_TEXCOORD, 1, LU_DATA_TYPE_FLOAT2);
    ASSERT_TRUE(first && second);
    // A step of 5 over quads of four vertices moves on by one corner each time: 0, 5, 10 and 15
    // are corners 0, 1, 2 and 3 of successive quads.
    for (size_t v = 0; v < fins.positions.size(); v += 5) {
        const float *a = reinterpret_cast<const float *>(first->GetBuffer(static_cast<int>(v)));
        const float *b = reinterpret_cast<const float *>(second->GetBuffer(static_cast<int>(v)));
        // Exact equality is possible here: fin coordinates are 0 or 1, and the model's are
        // multiples of 1/32 and 1/16, which a float holds exactly and at most five decimals write
        // out in full (1/32 = 0.03125).
        EXPECT_EQ(a[0], fins.texCoords[v][0]);
        EXPECT_EQ(a[1], fins.texCoords[v][1]);
        EXPECT_EQ(b[0], fins.texCoords2[v][0]);
        EXPECT_EQ(b[1], fins.texCoords2[v][1]);
    }
}
