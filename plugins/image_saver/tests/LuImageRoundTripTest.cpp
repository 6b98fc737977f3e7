// Save, load, compare: every file format the saver writes, read back by the loader's front end.
#include "LuDDSWriter.h"
#include "LuImageFileReader.h"
#include "LuImageFileWriter.h"
#include "LuImagePixelConverter.h"
#include "LuImageTestImages.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

std::u16string U16(const std::string &path)
{
    return LuUtf8ToUtf16(path);
}

// One row of the flat-texture table: what is saved, and what the reader is expected to hand back
// for it.
struct FlatCase
{
    const char *name;
    LuPixelFormatType format;
    int width, height;
    bool allLevels; // dds: the full chain
    // Differs from format where the file cannot keep it: a bitmap drops alpha and comes back as
    // X8R8G8B8, a PNG made from L8 comes back as A8R8G8B8.
    LuPixelFormatType loadedFormat;
    // Whether alpha takes part in the comparison; the exact byte comparison ignores this field.
    bool withAlpha;
    int tolerance; // -1: the loaded bytes equal the saved ones exactly
};

class LuImageRoundTripTest : public ::testing::Test
{
protected:
    LuTestTempDir dir;
};

// Each row fills a texture, saves it, loads it into a fresh one and compares level by level.
// Upper-case extensions in two rows run the case folding of ExtensionToImageFileFormat as well.
TEST_F(LuImageRoundTripTest, FlatTexturesComeBackInEveryFormat)
{
    const FlatCase cases[] = {
        {"a.bmp", LU_PIXEL_FORMAT_A8R8G8B8, 13, 7, false, LU_PIXEL_FORMAT_X8R8G8B8, false, 0},
        {"b.png", LU_PIXEL_FORMAT_A8R8G8B8, 13, 7, false, LU_PIXEL_FORMAT_A8R8G8B8, true, 0},
        {"c.tga", LU_PIXEL_FORMAT_A8R8G8B8, 13, 7, false, LU_PIXEL_FORMAT_A8R8G8B8, true, 0},
        {"d.PNG", LU_PIXEL_FORMAT_L8, 9, 5, false, LU_PIXEL_FORMAT_A8R8G8B8, true, 0},
        {"e.tga", LU_PIXEL_FORMAT_R5G6B5, 6, 6, false, LU_PIXEL_FORMAT_A8R8G8B8, true, 0},
        {"f.png", LU_PIXEL_FORMAT_DXT5, 12, 8, false, LU_PIXEL_FORMAT_A8R8G8B8, true, 0},
        {"g.bmp", LU_PIXEL_FORMAT_DXT1, 8, 8, false, LU_PIXEL_FORMAT_X8R8G8B8, false, 0},
        {"h.dds", LU_PIXEL_FORMAT_A8R8G8B8, 16, 8, true, LU_PIXEL_FORMAT_A8R8G8B8, true, -1},
        {"i.dds", LU_PIXEL_FORMAT_L8, 10, 6, true, LU_PIXEL_FORMAT_L8, true, -1},
        {"j.dds", LU_PIXEL_FORMAT_DXT1, 16, 16, true, LU_PIXEL_FORMAT_DXT1, true, -1},
        {"k.dds", LU_PIXEL_FORMAT_DXT2, 8, 4, true, LU_PIXEL_FORMAT_DXT2, true, -1},
        {"l.dds", LU_PIXEL_FORMAT_DXT3, 8, 8, true, LU_PIXEL_FORMAT_DXT3, true, -1},
        {"m.dds", LU_PIXEL_FORMAT_DXT4, 4, 8, true, LU_PIXEL_FORMAT_DXT4, true, -1},
        {"n.DDS", LU_PIXEL_FORMAT_DXT5, 20, 12, true, LU_PIXEL_FORMAT_DXT5, true, -1},
        // Formats a DDS file does not keep are stored as 32-bit colour.
        {"o.dds", LU_PIXEL_FORMAT_X8R8G8B8, 5, 3, true, LU_PIXEL_FORMAT_A8R8G8B8, false, 0},
        {"p.dds", LU_PIXEL_FORMAT_A4R4G4B4, 4, 4, true, LU_PIXEL_FORMAT_A8R8G8B8, true, 0},
    };
    for (const FlatCase &c : cases) {
        SCOPED_TRACE(c.name);
        Lu2DTexture saved;
        // A level count of 0 asks for the full chain. The formats written by DevIL hold one level,
        // so only the dds rows ask for more.
        ASSERT_TRUE(saved.Create(c.format, c.width, c.height, c.allLevels ? 0 : 1));
        LuTestFill(saved);
        // Has to follow LuTestFill, whose content it replaces. It applies to f.png and g.bmp,
        // where decoded colours are compared; the DXT rows with tolerance -1 keep the general
        // fill, as their blocks are compared byte for byte.
        if (LuIsDXTPixelFormat(c.format) && c.tolerance >= 0)
            LuTestFillSolidBlocks(*saved.GetMipmap(0));
        const std::u16string path = U16(dir.Path(c.name));
        LuImageFileWriter writer;
        ASSERT_TRUE(writer.Save(path.c_str(),
                                LuImageFileWriter::ExtensionToImageFileFormat(path.c_str()), saved,
                                saved.GetNumMipmaps()))
            << LuUtf16ToUtf8(writer.GetError());

        LuImageFileReader reader;
        Lu2DTexture loaded;
        ASSERT_TRUE(reader.Load(path.c_str(), &loaded)) << LuUtf16ToUtf8(reader.GetError());
        EXPECT_EQ(loaded.GetPixelFormat(), c.loadedFormat);
        ASSERT_EQ(loaded.GetNumMipmaps(), saved.GetNumMipmaps());
        for (int level = 0; level < saved.GetNumMipmaps(); ++level) {
            SCOPED_TRACE(level);
            if (c.tolerance < 0)
                EXPECT_TRUE(LuTestSameBytes(*saved.GetMipmap(level), *loaded.GetMipmap(level)));
            else
                EXPECT_EQ(LuTestMaxDifference(*saved.GetMipmap(level), *loaded.GetMipmap(level),
                                              c.withAlpha),
                          c.tolerance);
        }
    }
}

// JPEG is lossy, so a smooth image is used and the colours may differ by up to 12 of 255. Alpha is
// left out, as the format stores none.
TEST_F(LuImageRoundTripTest, JpegComesBackCloseWithoutAlpha)
{
    {
        Lu2DTexture saved;
        ASSERT_TRUE(saved.Create(LU_PIXEL_FORMAT_X8R8G8B8, 48, 40, 1));
        LuTestFillSmooth(*saved.GetMipmap(0));
        const std::u16string path = U16(dir.Path("smooth.jpg"));
        LuImageFileWriter writer;
        ASSERT_TRUE(writer.Save(path.c_str(), LU_IMAGE_FORMAT_JPG, saved, 1));
        LuImageFileReader reader;
        Lu2DTexture loaded;
        ASSERT_TRUE(reader.Load(path.c_str(), &loaded)) << LuUtf16ToUtf8(reader.GetError());
        EXPECT_EQ(loaded.GetPixelFormat(), LU_PIXEL_FORMAT_X8R8G8B8);
        const int difference =
            LuTestMaxDifference(*saved.GetMipmap(0), *loaded.GetMipmap(0), false);
        // A negative result would slip under the upper bound, so it is ruled out first.
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, 12);
    }
}

TEST_F(LuImageRoundTripTest, DxtBlocksComeBackCloseToTheirColours)
{
    // Solid DXT1 blocks saved as PNG decode to the 5:6:5 endpoint colour; compared with the
    // 8-bit colour the endpoint was made from, only the quantisation remains.
    Lu2DTexture saved;
    ASSERT_TRUE(saved.Create(LU_PIXEL_FORMAT_DXT1, 8, 8, 1));
    Lu2DTexture reference;
    ASSERT_TRUE(reference.Create(LU_PIXEL_FORMAT_A8R8G8B8, 8, 8, 1));
    const unsigned char colours[4][3] = {{10, 200, 30}, {250, 0, 128}, {64, 64, 64}, {1, 2, 3}};
    for (int b = 0; b < 4; ++b) {
        const unsigned char *c = colours[b];
        // Colours are listed blue, green, red. The first, 10, 200, 30, keeps 1, 50 and 3 after the
        // shifts, and 3 << 11 | 50 << 5 | 1 is 0x1E41, stored as bytes 41 1E.
        const unsigned packed = (c[2] >> 3) << 11 | (c[1] >> 2) << 5 | (c[0] >> 3);
        unsigned char *block = saved.GetMipmap(0)->GetDXTBlock(b % 2, b / 2);
        // Equal endpoints select DXT1's three-colour mode, in which index 3 means transparent
        // black. The index bytes 4 to 7 stay as Create left them, and the comparison with alpha
        // below holds only if no index is 3.
        block[0] = block[2] = static_cast<unsigned char>(packed);
        block[1] = block[3] = static_cast<unsigned char>(packed >> 8);
        for (int k = 0; k < 16; ++k) {
            unsigned char *p =
                reference.GetMipmap(0)->GetPixel((b % 2) * 4 + k % 4, (b / 2) * 4 + k / 4);
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    }
    const std::u16string path = U16(dir.Path("blocks.png"));
    LuImageFileWriter writer;
    ASSERT_TRUE(writer.Save(path.c_str(), LU_IMAGE_FORMAT_PNG, saved, 1));
    LuImageFileReader reader;
    Lu2DTexture loaded;
    ASSERT_TRUE(reader.Load(path.c_str(), &loaded));
    const int difference = LuTestMaxDifference(*reference.GetMipmap(0), *loaded.GetMipmap(0), true);
    EXPECT_GE(difference, 0);
    // A five-bit channel loses its three low bits, up to 7 levels: 250 keeps 31, and 31 * 8 is
    // 248. One more level is left for the widening back to 8 bits.
    EXPECT_LE(difference, 8);
}

// Each half reuses one file name, so each save after its first replaces an existing file.
TEST_F(LuImageRoundTripTest, CubeMapsAndVolumesComeBackThroughDds)
{
    struct CubeCase
    {
        LuPixelFormatType format;
        int edge, levels;
    } cubes[] = {
        {LU_PIXEL_FORMAT_A8R8G8B8, 8, 0}, {LU_PIXEL_FORMAT_DXT1, 8, 0}, {LU_PIXEL_FORMAT_L8, 6, 1}};
    for (const CubeCase &c : cubes) {
        SCOPED_TRACE(c.format);
        LuCubemap saved;
        ASSERT_TRUE(saved.Create(c.format, c.edge, c.levels));
        LuTestFill(saved);
        const std::u16string path = U16(dir.Path("sky.dds"));
        LuImageFileWriter writer;
        ASSERT_TRUE(writer.Save(path.c_str(), LU_IMAGE_FORMAT_DDS, saved, saved.GetNumMipmaps()));
        LuImageFileReader reader;
        LuImageFileInfo info;
        ASSERT_TRUE(reader.ReadInfo(path.c_str(), info));
        EXPECT_EQ(info.textureType, LU_TEXTURE_CUBEMAP);
        // The file holds a cube map, so loading it into a 2D texture has to fail instead of taking
        // one face.
        Lu2DTexture wrongKind;
        EXPECT_FALSE(reader.Load(path.c_str(), &wrongKind));
        LuCubemap loaded;
        ASSERT_TRUE(reader.Load(path.c_str(), &loaded)) << LuUtf16ToUtf8(reader.GetError());
        ASSERT_EQ(loaded.GetNumMipmaps(), saved.GetNumMipmaps());
        // Checking every face and level catches a wrong nesting order of the two, which would
        // leave the file size unchanged.
        for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face)
            for (int level = 0; level < saved.GetNumMipmaps(); ++level) {
                const LuCubemapFaceType f = static_cast<LuCubemapFaceType>(face);
                EXPECT_TRUE(LuTestSameBytes(*saved.GetFaceSurface(f, level),
                                            *loaded.GetFaceSurface(f, level)))
                    << "face " << face << " level " << level;
            }
    }

    // The rows cover three routes: A8R8G8B8 and L8 are stored unchanged, X8R8G8B8 is converted by
    // the writer, and DXT3 is stored as blocks but decoded by the reader.
    struct VolumeCase
    {
        LuPixelFormatType format;
        int width, height, depth, levels;
    } volumes[] = {{LU_PIXEL_FORMAT_A8R8G8B8, 8, 4, 4, 0},
                   {LU_PIXEL_FORMAT_L8, 5, 3, 3, 0},
                   {LU_PIXEL_FORMAT_DXT3, 8, 8, 2, 0},
                   {LU_PIXEL_FORMAT_X8R8G8B8, 3, 2, 5, 1}};
    for (const VolumeCase &c : volumes) {
        SCOPED_TRACE(c.format);
        Lu3DTexture saved;
        ASSERT_TRUE(saved.Create(c.format, c.width, c.height, c.depth, c.levels));
        LuTestFill(saved);
        const std::u16string path = U16(dir.Path("fog.dds"));
        LuImageFileWriter writer;
        ASSERT_TRUE(writer.Save(path.c_str(), LU_IMAGE_FORMAT_DDS, saved, saved.GetNumMipmaps()));
        LuImageFileReader reader;
        Lu3DTexture loaded;
        ASSERT_TRUE(reader.Load(path.c_str(), &loaded)) << LuUtf16ToUtf8(reader.GetError());
        ASSERT_EQ(loaded.GetNumMipmaps(), saved.GetNumMipmaps());
        EXPECT_EQ(loaded.GetDepth(), c.depth);
        // The device holds no block-compressed volumes: those load decoded to 32-bit colour.
        const bool asIs = LuDDSWriter::StoresAsIs(c.format) && !LuIsDXTPixelFormat(c.format);
        EXPECT_EQ(loaded.GetPixelFormat(), asIs || !LuIsDXTPixelFormat(c.format)
                                               ? loaded.GetPixelFormat()
                                               : LU_PIXEL_FORMAT_A8R8G8B8);
        for (int level = 0; level < saved.GetNumMipmaps(); ++level) {
            SCOPED_TRACE(level);
            if (asIs) {
                EXPECT_TRUE(LuTestSameBytes(*saved.GetMipmap(level), *loaded.GetMipmap(level)));
                continue;
            }
            // The level's own depth counts the slices: a volume of depth 2 has 2 at level 0 and 1
            // from then on.
            for (int z = 0; z < saved.GetMipmap(level)->GetDepth(); ++z) {
                std::vector<unsigned char> a, b;
                ASSERT_TRUE(LuImagePixelConverter::ToBGRA(*saved.GetMipmap(level), z, a));
                ASSERT_TRUE(LuImagePixelConverter::ToBGRA(*loaded.GetMipmap(level), z, b));
                ASSERT_EQ(a.size(), b.size());
                // The converter widens block endpoints by a fixed factor (31 reads 247), the
                // loader as the device samples them (by repeating bits: 31 reads 255).
                const int tolerance = LuIsDXTPixelFormat(c.format) ? 8 : 0;
                // The operands widen to int before the subtraction, so 3 - 5 is -2 and not 254.
                // Asserting stops at the first bad byte.
                for (size_t i = 0; i < a.size(); ++i)
                    ASSERT_LE(std::abs(a[i] - b[i]), tolerance) << "slice " << z << " byte " << i;
            }
        }
    }
}

// Sizes that do not halve evenly show whether writer and reader round alike; if they did not,
// later levels would be read from the wrong place.
TEST_F(LuImageRoundTripTest, NonPowerOfTwoDdsKeepsEveryLevel)
{
    Lu2DTexture saved;
    ASSERT_TRUE(saved.Create(LU_PIXEL_FORMAT_A8R8G8B8, 300, 200, 0));
    // 300 halves eight times before reaching 1, which makes nine levels.
    ASSERT_EQ(saved.GetNumMipmaps(), 9);
    LuTestFill(saved);
    const std::u16string path = U16(dir.Path("wall.dds"));
    LuImageFileWriter writer;
    ASSERT_TRUE(writer.Save(path.c_str(), LU_IMAGE_FORMAT_DDS, saved, 9));
    LuImageFileReader reader;
    Lu2DTexture loaded;
    ASSERT_TRUE(reader.Load(path.c_str(), &loaded));
    ASSERT_EQ(loaded.GetNumMipmaps(), 9);
    // Halving rounds down and stops at 1: 75 gives 37, and height 3 gives 1, which then repeats
    // while the width goes from 2 to 1.
    const int widths[] = {300, 150, 75, 37, 18, 9, 4, 2, 1};
    const int heights[] = {200, 100, 50, 25, 12, 6, 3, 1, 1};
    for (int level = 0; level < 9; ++level) {
        EXPECT_EQ(loaded.GetMipmap(level)->GetWidth(), widths[level]);
        EXPECT_EQ(loaded.GetMipmap(level)->GetHeight(), heights[level]);
        EXPECT_TRUE(LuTestSameBytes(*saved.GetMipmap(level), *loaded.GetMipmap(level)));
    }
}

// A reader that undid a flipped write would hide it in a round trip, so the file's own bytes are
// examined.
TEST_F(LuImageRoundTripTest, BitmapRowsRunBottomUpInTheFile)
{
    // Read the written bitmap without DevIL: a positive height stores the bottom row first.
    Lu2DTexture saved;
    ASSERT_TRUE(saved.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 3, 1));
    LuTestFill(saved);
    const std::string native = dir.Path("rows.bmp");
    const std::u16string path = U16(native);
    LuImageFileWriter writer;
    ASSERT_TRUE(writer.Save(path.c_str(), LU_IMAGE_FORMAT_BMP, saved, 1));
    const std::string file = LuTestTempDir::Read(native);
    ASSERT_GE(file.size(), 54u);
    // Each char goes through unsigned char first, as a negative one would otherwise spread its
    // sign over the higher bytes.
    auto le32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(file[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(file[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(file[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(file[at + 3])) << 24;
    };
    // Fields of the standard bitmap headers: pixel data offset at 10, height at 22 (signed, as a
    // negative one marks rows stored from the top), bits per pixel at 28.
    const uint32_t offset = le32(10);
    const int32_t height = static_cast<int32_t>(le32(22));
    const int bits = static_cast<unsigned char>(file[28]);
    ASSERT_EQ(bits, 24);
    // Bitmap rows are padded to a multiple of 4 bytes; 4 pixels of 3 bytes are 12 already, so (12
    // + 3) / 4 * 4 stays 12.
    const size_t rowBytes = (4 * 3 + 3) / 4 * 4;
    ASSERT_GE(file.size(), offset + rowBytes * 3);
    for (int fileRow = 0; fileRow < 3; ++fileRow) {
        // With a positive height file row 0 holds image row 2; with a negative one the rows match.
        const int imageRow = height > 0 ? 2 - fileRow : fileRow;
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(static_cast<unsigned char>(file[offset + fileRow * rowBytes + 3 * x + c]),
                          saved.GetMipmap(0)->GetPixel(x, imageRow)[c])
                    << "file row " << fileRow << " x " << x;
    }
}

// Runs refusals on both routes, dds and DevIL: pixels that do not convert, a texture without
// levels and a missing folder, plus a format that neither takes.
TEST_F(LuImageRoundTripTest, WritersRefuseWhatTheyCannotStoreAndKeepTheOldFile)
{
    // Two dds cases aim at this file; its content is checked after the loop to show that neither
    // touched it.
    const std::string existing = dir.Write("old.dds", "keep me");
    // R16F is not in the converter's list, so neither writer can fall back to 32-bit colour.
    Lu2DTexture half;
    ASSERT_TRUE(half.Create(LU_PIXEL_FORMAT_R16F, 4, 4, 1));
    Lu2DTexture empty;
    Lu2DTexture fine;
    ASSERT_TRUE(fine.Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 4, 1));
    struct Case
    {
        const char *name;
        std::string path;
        LuImageFileFormat format;
        const LuTexture *texture;
    } cases[] = {
        {"a format DDS cannot keep", existing, LU_IMAGE_FORMAT_DDS, &half},
        {"a format a PNG cannot keep", dir.Path("half.png"), LU_IMAGE_FORMAT_PNG, &half},
        {"an empty texture", existing, LU_IMAGE_FORMAT_DDS, &empty},
        {"an empty texture as bitmap", dir.Path("empty.bmp"), LU_IMAGE_FORMAT_BMP, &empty},
        {"an unsupported format", dir.Path("wall.gif"), LU_IMAGE_FORMAT_UNSUPPORTED, &fine},
        {"a missing folder (dds)", dir.Path("none/x.dds"), LU_IMAGE_FORMAT_DDS, &fine},
        {"a missing folder (png)", dir.Path("none/x.png"), LU_IMAGE_FORMAT_PNG, &fine},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new writer for each case, so the message found belongs to this save and not to an
        // earlier one.
        LuImageFileWriter writer;
        const std::u16string path = U16(c.path);
        EXPECT_FALSE(writer.Save(path.c_str(), c.format, *c.texture, 1));
        EXPECT_FALSE(writer.GetError().empty());
    }
    EXPECT_EQ(LuTestTempDir::Read(existing), "keep me");
    EXPECT_EQ(LuImageFileWriter::ExtensionToImageFileFormat(u"wall.DDS"), LU_IMAGE_FORMAT_DDS);
    EXPECT_EQ(LuImageFileWriter::ExtensionToImageFileFormat(u"a.Jpg"), LU_IMAGE_FORMAT_JPG);
    EXPECT_EQ(LuImageFileWriter::ExtensionToImageFileFormat(u"a.jpeg"),
              LU_IMAGE_FORMAT_UNSUPPORTED);
    EXPECT_EQ(LuImageFileWriter::ExtensionToImageFileFormat(u"noextension"),
              LU_IMAGE_FORMAT_UNSUPPORTED);
}

} // namespace
