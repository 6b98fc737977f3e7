// The texture-loader plug-in through the shared device: each file kind into its container,
// silent refusals of non-images and wrong kinds, and the messages of broken files.
#include "CLuImageLoaderPlugIn.h"
#include "LuImageFileWriter.h"
#include "LuImagePlugInGLTest.h"
#include "LuImageTestImages.h"
#include "LuUnicode.h"

#include <fstream>
#include <memory>

namespace {

class LuImageLoaderGLTest : public LuImagePlugInGLTest
{
protected:
    // Writes the texture into the test's directory and returns the path. A failed save is recorded
    // with EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value;
    // the test therefore goes on with the path.
    std::u16string Save(const std::string &name, LuImageFileFormat format, const LuTexture &texture,
                        int levels)
    {
        const std::u16string path = Path(name);
        LuImageFileWriter writer;
        EXPECT_TRUE(writer.Save(path.c_str(), format, texture, levels));
        return path;
    }

    // gtest builds a new fixture for each test, so no loader state carries over from one test to
    // the next.
    CLuImageLoaderPlugIn plugIn;
};

TEST_F(LuImageLoaderGLTest, EachKindLoadsIntoItsContainerWithAFullChain)
{
    Lu2DTexture colour;
    ASSERT_TRUE(colour.Create(LU_PIXEL_FORMAT_A8R8G8B8, 13, 7, 1));
    LuTestFill(colour);
    const std::u16string png = Save("a.png", LU_IMAGE_FORMAT_PNG, colour, 1);
    // The same container takes three loads in a row, so each load must replace the size, format
    // and levels left by the one before.
    Lu2DTexture loaded;
    ASSERT_TRUE(plugIn.LoadTexture(png.c_str(), &loaded, LU_PIXEL_FORMAT_DEFAULT));
    EXPECT_EQ(loaded.GetPixelFormat(), LU_PIXEL_FORMAT_A8R8G8B8);
    EXPECT_EQ(loaded.GetWidth(), 13);
    EXPECT_EQ(loaded.GetHeight(), 7);
    EXPECT_EQ(loaded.GetNumMipmaps(), 4); // 13 x 7, 6 x 3, 3 x 1, 1 x 1
    // PNG is lossless, so level 0 must match byte for byte.
    EXPECT_TRUE(LuTestSameBytes(*colour.GetMipmap(0), *loaded.GetMipmap(0)));
    EXPECT_EQ(loaded.GetMipmap(3)->GetWidth(), 1);

    // A file with two of its five levels: those two as they are, the rest made.
    Lu2DTexture partial;
    ASSERT_TRUE(partial.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 16, 2));
    LuTestFill(partial);
    const std::u16string dds = Save("b.dds", LU_IMAGE_FORMAT_DDS, partial, 2);
    ASSERT_TRUE(plugIn.LoadTexture(dds.c_str(), &loaded, LU_PIXEL_FORMAT_DEFAULT));
    ASSERT_EQ(loaded.GetNumMipmaps(), 5);
    EXPECT_TRUE(LuTestSameBytes(*partial.GetMipmap(1), *loaded.GetMipmap(1)));

    // Asked for the format without alpha, the fourth byte reads 255.
    ASSERT_TRUE(plugIn.LoadTexture(png.c_str(), &loaded, LU_PIXEL_FORMAT_X8R8G8B8));
    EXPECT_EQ(loaded.GetPixelFormat(), LU_PIXEL_FORMAT_X8R8G8B8);
    EXPECT_EQ(loaded.GetMipmap(0)->GetPixel(5, 5)[3], 255);

    LuCubemap cube;
    // A level count of 0 makes the whole chain, here 8, 4, 2, 1, which is why four levels are
    // saved and compared. The levels of edge 2 and 1 still take a full 4 x 4 block each.
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_DXT1, 8, 0));
    LuTestFill(cube);
    const std::u16string cubePath = Save("sky.dds", LU_IMAGE_FORMAT_DDS, cube, 4);
    LuCubemap loadedCube;
    ASSERT_TRUE(plugIn.LoadTexture(cubePath.c_str(), &loadedCube, LU_PIXEL_FORMAT_DEFAULT));
    ASSERT_EQ(loadedCube.GetNumMipmaps(), 4);
    EXPECT_EQ(loadedCube.GetPixelFormat(), LU_PIXEL_FORMAT_DXT1);
    for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face)
        for (int level = 0; level < 4; ++level) {
            const LuCubemapFaceType f = static_cast<LuCubemapFaceType>(face);
            EXPECT_TRUE(LuTestSameBytes(*cube.GetFaceSurface(f, level),
                                        *loadedCube.GetFaceSurface(f, level)))
                << "face " << face << " level " << level;
        }

    Lu3DTexture volume;
    // The longest side sets the chain: 8 x 4 x 4, 4 x 2 x 2, 2 x 1 x 1, 1 x 1 x 1.
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 4, 4, 0));
    LuTestFill(volume);
    const std::u16string volumePath = Save("fog.dds", LU_IMAGE_FORMAT_DDS, volume, 4);
    Lu3DTexture loadedVolume;
    ASSERT_TRUE(plugIn.LoadTexture(volumePath.c_str(), &loadedVolume, LU_PIXEL_FORMAT_DEFAULT));
    ASSERT_EQ(loadedVolume.GetNumMipmaps(), 4);
    for (int level = 0; level < 4; ++level)
        EXPECT_TRUE(LuTestSameBytes(*volume.GetMipmap(level), *loadedVolume.GetMipmap(level)))
            << "level " << level;
    // Checked once at the end, this covers all the loads above: a successful load writes nothing.
    EXPECT_EQ(host->output, u"");
    // Our device mip-maps textures of any size: the power-of-two question never comes.
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}

TEST_F(LuImageLoaderGLTest, WrongKindsAndNonImagesFailWithoutAMessage)
{
    // An intact cubemap file, so the refusals below come from the kind of container and not from
    // damage.
    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 1));
    const std::u16string cubePath = Save("sky.dds", LU_IMAGE_FORMAT_DDS, cube, 1);
    // The name says PNG but the content is text: the extension alone must not make the file count
    // as an image.
    const std::u16string text = LuUtf8ToUtf16(dir.Write("notes.png", "no pixels here"));
    Lu2DTexture flat;
    Lu3DTexture volume;
    EXPECT_FALSE(plugIn.CanLoadFile(LU_TEXTURE_2D, cubePath.c_str()));
    // Loading without regard to the answer of CanLoadFile must be refused just as quietly, since
    // LoadTexture does its own check.
    EXPECT_FALSE(plugIn.LoadTexture(cubePath.c_str(), &flat, LU_PIXEL_FORMAT_DEFAULT));
    EXPECT_FALSE(plugIn.LoadTexture(cubePath.c_str(), &volume, LU_PIXEL_FORMAT_DEFAULT));
    EXPECT_FALSE(plugIn.CanLoadFile(LU_TEXTURE_2D, text.c_str()));
    EXPECT_FALSE(plugIn.LoadTexture(text.c_str(), &flat, LU_PIXEL_FORMAT_DEFAULT));
    EXPECT_FALSE(plugIn.LoadTexture(Path("missing.png").c_str(), &flat, LU_PIXEL_FORMAT_DEFAULT));
    EXPECT_FALSE(plugIn.LoadTexture(cubePath.c_str(), nullptr, LU_PIXEL_FORMAT_DEFAULT));
    EXPECT_EQ(host->output, u"");
}

TEST_F(LuImageLoaderGLTest, BrokenFilesNameTheirKindAndTheReason)
{
    Lu2DTexture colour;
    ASSERT_TRUE(colour.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 16, 1));
    LuTestFill(colour);
    LuCubemap cube;
    ASSERT_TRUE(cube.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 1));
    Lu3DTexture volume;
    ASSERT_TRUE(volume.Create(LU_PIXEL_FORMAT_L8, 8, 8, 8, 1));
    // The texture pointers borrow the locals above, while each case owns its empty target, so one
    // loop can serve all three container kinds. A null reason means that the exact wording is not
    // fixed, only that there is one.
    struct Case
    {
        const char *name;
        LuImageFileFormat format;
        const LuTexture *texture;
        std::unique_ptr<LuTexture> target;
        const char16_t *message;
        const char16_t *reason;
    } cases[] = {
        {"wall.png", LU_IMAGE_FORMAT_PNG, &colour, std::make_unique<Lu2DTexture>(),
         u"Lumora FAILED to load 2D texture from file '%s'.\n",
         u"the PNG file is cut short: a chunk runs past the end or the end chunk is missing.\n"},
        {"wall.bmp", LU_IMAGE_FORMAT_BMP, &colour, std::make_unique<Lu2DTexture>(),
         u"Lumora FAILED to load 2D texture from file '%s'.\n", nullptr},
        {"sky.dds", LU_IMAGE_FORMAT_DDS, &cube, std::make_unique<LuCubemap>(),
         u"Lumora FAILED to load cubemap texture from file '%s'.\n", nullptr},
        {"fog.dds", LU_IMAGE_FORMAT_DDS, &volume, std::make_unique<Lu3DTexture>(),
         u"Lumora FAILED to load volume texture from file '%s'.\n", nullptr},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The intact file is written first, then overwritten under the same name with its
        // shortened bytes.
        const std::u16string path = Save(c.name, c.format, *c.texture, 1);
        const std::string native = LuUtf16ToUtf8(path);
        const std::string bytes = LuTestTempDir::Read(native);
        // Two thirds keeps the header, so the file is still recognised as an image of its kind
        // while its data ends too early. That is what separates these cases from the non-images,
        // which fail without a message.
        dir.Write(c.name, bytes.substr(0, bytes.size() * 2 / 3));
        // The output accumulates, and the comparison below starts at its first character.
        host->output.clear();
        EXPECT_FALSE(plugIn.LoadTexture(path.c_str(), c.target.get(), LU_PIXEL_FORMAT_DEFAULT));
        std::u16string expected = c.message;
        // Puts the path in place of the two characters of the placeholder, as the host's
        // formatting does.
        expected.replace(expected.find(u"%s"), 2, path);
        // Must stop the test on a mismatch: the substr below throws if the output is shorter than
        // the expected first line.
        ASSERT_EQ(host->output.compare(0, expected.size(), expected), 0)
            << LuUtf16ToUtf8(host->output);
        // Without a fixed reason, more than two characters must follow the first line, so a lone
        // full stop and line break would not pass.
        if (c.reason)
            EXPECT_EQ(host->output.substr(expected.size()), c.reason);
        else
            EXPECT_GT(host->output.size(), expected.size() + 2);
    }
}

// A damaged JPEG that libjpeg reads with a warning loads, and the warning reaches the output.
TEST_F(LuImageLoaderGLTest, ADamagedJpegLoadsWithItsWarningInTheOutput)
{
    Lu2DTexture colour;
    ASSERT_TRUE(colour.Create(LU_PIXEL_FORMAT_A8R8G8B8, 16, 16, 1));
    // JPEG is lossy; a smooth picture keeps the compression error small enough for the tolerance
    // used below.
    LuTestFillSmooth(*colour.GetMipmap(0));
    const std::u16string path = Save("wall.jpg", LU_IMAGE_FORMAT_JPG, colour, 1);
    std::string bytes = LuTestTempDir::Read(LuUtf16ToUtf8(path));
    // FF DB is the JPEG marker that opens a quantisation table. It comes before the compressed
    // picture data, so the damage lies between segments and no pixel is lost.
    const size_t tables = bytes.find("\xFF\xDB");
    ASSERT_NE(tables, std::string::npos);
    // None of the four inserted bytes is FF, so libjpeg skips exactly these four to reach the
    // marker, which gives the count in the warning.
    dir.Write("wall.jpg", bytes.insert(tables, "junk"));
    Lu2DTexture loaded;
    ASSERT_TRUE(plugIn.LoadTexture(path.c_str(), &loaded, LU_PIXEL_FORMAT_DEFAULT))
        << LuUtf16ToUtf8(host->output);
    // The picture must still be right, not merely loaded: the skipped bytes leave the decoded
    // values as they were.
    EXPECT_LE(LuTestMaxDifference(*colour.GetMipmap(0), *loaded.GetMipmap(0), false), 16);
    EXPECT_EQ(host->output, u"WARNING: image file '" + path +
                                u"' is damaged and was read as far as it goes: Corrupt JPEG "
                                u"data: 4 extraneous bytes before marker 0xdb.\n");
}

// Bytes the process has read from files so far.
long long BytesRead()
{
    // Linux lists one "name: value" pair per line here. The rchar counter includes reads answered
    // from the page cache, so a file that was just written still counts in full. Where the file
    // does not exist the loop never runs and the result is -1.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// Asking whether a file can be loaded reads its head; loading it reads it once.
TEST_F(LuImageLoaderGLTest, TheHeadAnswersCanLoadFileAndALoadReadsTheFileOnce)
{
    Lu2DTexture big;
    ASSERT_TRUE(big.Create(LU_PIXEL_FORMAT_A8R8G8B8, 1024, 1024, 1));
    const std::u16string path = Save("big.dds", LU_IMAGE_FORMAT_DDS, big, 1);
    // This reads the whole file, so it has to come before the first counter value is taken.
    const long long size = static_cast<long long>(LuTestTempDir::Read(LuUtf16ToUtf8(path)).size());
    // 1024 x 1024 x 4 is 4194304 bytes, far more than the allowance for reading a head, so a full
    // read cannot hide in it.
    ASSERT_GT(size, 4000000);

    long long before = BytesRead();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    ASSERT_TRUE(plugIn.CanLoadFile(LU_TEXTURE_2D, path.c_str()));
    // (Reading /proc/self/io counts too.)
    EXPECT_LE(BytesRead() - before, static_cast<long long>(LuImageFileReader::kHeaderBytes) + 4096);

    Lu2DTexture loaded;
    // A new starting value keeps the reads of CanLoadFile out of the count for the load.
    before = BytesRead();
    ASSERT_TRUE(plugIn.LoadTexture(path.c_str(), &loaded, LU_PIXEL_FORMAT_DEFAULT));
    const long long read = BytesRead() - before;
    // The lower bound shows that the counter really sees the loader's reads; the upper one leaves
    // half a file for the head and small extras, while a second full read would reach twice the
    // size.
    EXPECT_GE(read, size);
    EXPECT_LT(read, size + size / 2) << "the file was read " << read / size << " times";
}

TEST_F(LuImageLoaderGLTest, TheModuleHandsOutOneTextureLoader)
{
    LuImagePlugInModule module(LU_PLUGIN_DIR "/LuImageLoader.so");
    ASSERT_NE(module.handle, nullptr);
    // Each entry point is checked before the first call, because calling a null function pointer
    // would crash the test program.
    ASSERT_TRUE(module.init && module.count && module.get && module.free && module.uninit);
    ASSERT_TRUE(module.init());
    EXPECT_EQ(module.count(), 1);
    ILuPlugIn *object = nullptr;
    module.get(0, &object);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->Initialize());
    EXPECT_EQ(object->GetPlugInInfo()->plugInType, LU_PLUGIN_TYPE_TEXTURE_LOADER);
    // The module hands out the general plug-in interface; the cast shows that the object also has
    // the loader interface. Both pointers refer to one object, so only one is freed.
    ILuTextureLoaderPlugIn *loader = dynamic_cast<ILuTextureLoaderPlugIn *>(object);
    ASSERT_NE(loader, nullptr);
    Lu2DTexture colour;
    ASSERT_TRUE(colour.Create(LU_PIXEL_FORMAT_L8, 5, 5, 1));
    LuTestFill(colour);
    const std::u16string path = Save("grey.dds", LU_IMAGE_FORMAT_DDS, colour, 1);
    Lu2DTexture loaded;
    EXPECT_TRUE(loader->LoadTexture(path.c_str(), &loaded, LU_PIXEL_FORMAT_DEFAULT));
    EXPECT_TRUE(LuTestSameBytes(*colour.GetMipmap(0), *loaded.GetMipmap(0)));
    // The object goes back to the library that made it, and before uninit; neither object nor
    // loader may be used after this.
    module.free(object);
    module.uninit();
}

} // namespace
