// The fur generator's Targa files: the bytes written for each depth, the refusals, a failed
// write that leaves nothing behind, and the files as a common decoder (gdk-pixbuf) reads them.
#include "LuFurTarga.h"

#include "LuPath.h"
#include "LuUnicode.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Each test works in a temporary folder of its own, made in SetUp and removed with its contents in
// TearDown, so counting the folder's entries shows what a write left behind.
class LuFurTargaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp puts the chosen name over the six X in place, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/lufurtargaXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Path(const char *name) const { return (dir / name).string(); }
    static std::vector<int> Read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this a variable; without them it
        // would declare a function. The bytes become ints so that a failed comparison prints
        // numbers. They pass through char, so expected values are kept below 128, where signed and
        // unsigned char agree.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        return std::vector<int>(bytes.begin(), bytes.end());
    }
    // Captures what the writer prints while run runs.
    static std::string Printed(const std::function<void()> &run)
    {
        testing::internal::CaptureStdout();
        run();
        return testing::internal::GetCapturedStdout();
    }

    std::filesystem::path dir;
};

// The 18 bytes before the pixels: the image type at offset 2, width and height at 12 and 14 with
// the low byte first, then the depth and the descriptor. A width of 300 would give 44, 1. The
// descriptor is 8 for every depth, with the bit for a top origin clear.
std::vector<int> Header(int type, int width, int height, int bits)
{
    return {0,           0,          type,         0,           0,    0, 0, 0, 0, 0, 0, 0,
            width & 255, width >> 8, height & 255, height >> 8, bits, 8};
}

} // namespace

TEST_F(LuFurTargaTest, WritesTheHeaderAndThePixelsBlueFirst)
{
    const uint8_t rgba[] = {1, 2, 3, 4};
    const uint8_t rgb[] = {1, 2, 3, 5, 6, 7};
    const uint8_t grey[] = {9, 8, 7, 6};
    const struct
    {
        const char *name;
        LuFurTargaImage image;
        std::vector<int> pixels;
        int type;
    } cases[] = {
        {"32 bits: red and blue exchanged, alpha kept", {1, 1, 32, rgba}, {3, 2, 1, 4}, 2},
        {"24 bits", {2, 1, 24, rgb}, {3, 2, 1, 7, 6, 5}, 2},
        {"8 bits: grey scale, unchanged", {2, 2, 8, grey}, {9, 8, 7, 6}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("image.tga");
        ASSERT_TRUE(WriteTarga(&c.image, path.c_str()));
        std::vector<int> expected =
            Header(c.type, c.image.width, c.image.height, c.image.bitsPerPixel);
        // The whole file is compared, so a row padding or a trailer after the pixels would fail
        // too: the first case is exactly 18 + 4 = 22 bytes.
        expected.insert(expected.end(), c.pixels.begin(), c.pixels.end());
        EXPECT_EQ(expected, Read(path));
    }
}

TEST_F(LuFurTargaTest, RefusesWhatItCannotWriteAndLeavesNoFileBehind)
{
    const uint8_t pixels[8] = {};
    LuFurTargaImage sixteen = {2, 2, 16, pixels};
    const std::string path = Path("sixteen.tga");
    EXPECT_EQ("ERROR! Can only write 8, 24 and 32 bit images! This image is 16 bits.\n",
              Printed([&] { EXPECT_FALSE(WriteTarga(&sixteen, path.c_str())); }));
    EXPECT_FALSE(std::filesystem::exists(path));

    // Null arguments are refused without a message. The second call also has the refused depth of
    // 16 bits, so the empty output shows that the missing path wins over the depth.
    EXPECT_EQ("", Printed([&] {
                  EXPECT_FALSE(WriteTarga(nullptr, path.c_str()));
                  EXPECT_FALSE(WriteTarga(&sixteen, nullptr));
              }));

    // A folder that is a file: the write fails, and nothing is left in the real folder.
    std::ofstream(Path("plain")) << "x";
    LuFurTargaImage image = {1, 1, 32, pixels};
    const std::string blocked = Path("plain") + "/fur.tga";
    EXPECT_EQ("ERROR! Could not open file \"" + blocked + "\" for writing!\n",
              Printed([&] { EXPECT_FALSE(WriteTarga(&image, blocked.c_str())); }));
    // The one entry is the file "plain" itself; neither a target nor a temporary file has joined
    // it.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir),
                               std::filesystem::directory_iterator()));

    // An existing file survives a failed replacement; a good one replaces it whole.
    const std::string kept = Path("kept.tga");
    ASSERT_TRUE(WriteTarga(&image, kept.c_str()));
    // The size and depth are valid here and only the pixels are missing, so the refusal has to
    // come before the existing file is touched.
    LuFurTargaImage missing = {4, 4, 32, nullptr};
    EXPECT_FALSE(WriteTarga(&missing, kept.c_str()));
    // 18 bytes of header and one texel of 4 bytes: the first image, where a 4 x 4 one would take
    // 82.
    EXPECT_EQ(22u, std::filesystem::file_size(kept));
}

// A write that fails part of the way says whether the header or the pixels did not get
// written, and leaves no file: a full disk (the file written lands on /dev/full) fails the
// header, a file size limit past the header fails the pixels.
TEST_F(LuFurTargaTest, AFailedWriteSaysWhatWasNotWritten)
{
    std::vector<uint8_t> pixels(16 * 16 * 4, 7);
    const LuFurTargaImage image = {16, 16, 32, pixels.data()};
    const std::string path = Path("failed.tga");

    // The test plants a link under the name the writer uses for its temporary file, computed with
    // the same path helpers. If the writer named that file differently, the link would not be met
    // and the write would succeed.
    const std::string temporary = LuPathToNative(LuPathTemporaryFor(LuUtf8ToUtf16(path)));
    ASSERT_EQ(0, symlink("/dev/full", temporary.c_str()));
    EXPECT_EQ("ERROR! Targa header not written successfully!\n",
              Printed([&] { EXPECT_FALSE(WriteTarga(&image, path.c_str())); }));
    // symlink_status looks at the link itself and not at the device behind it, so this checks that
    // the link is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
    EXPECT_FALSE(std::filesystem::exists(path));

    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
    // write fail with an error the writer can report.
    ASSERT_EQ(0, sigaction(SIGXFSZ, &ignore, &before));
    rlimit saved = {};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit limited = saved;
    // 100 bytes hold the header of 18 but not the 16 * 16 * 4 = 1024 bytes of pixels. The limit
    // covers the whole process, so the file that captures stdout is under it too; the message of
    // 40 characters fits. Only the soft limit is lowered, which lets the saved value be set again.
    limited.rlim_cur = 100;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    // The output is kept and compared only after the limit and the signal action are restored, so
    // that a failure report is not cut short by them.
    const std::string printed = Printed([&] { EXPECT_FALSE(WriteTarga(&image, path.c_str())); });
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_EQ("ERROR! Texels not written successfully!\n", printed);
    EXPECT_EQ(0, std::distance(std::filesystem::directory_iterator(dir),
                               std::filesystem::directory_iterator()));
    // The same image and path succeed once the limit is gone, so the earlier failures left nothing
    // that blocks a later write.
    EXPECT_TRUE(WriteTarga(&image, path.c_str()));
}

TEST_F(LuFurTargaTest, ACommonDecoderReadsTheFilesBottomRowFirst)
{
    // 2 x 2 texels, row 0 first: red, green / blue, white with alpha 10, 20, 30, 40.
    const uint8_t rgba[] = {255, 0, 0, 10, 0, 255, 0, 20, 0, 0, 255, 30, 255, 255, 255, 40};
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const uint8_t grey[] = {10, 20, 30, 40};
    const struct
    {
        const char *name;
        LuFurTargaImage image;
        int channels;
    } cases[] = {{"32 bits", {2, 2, 32, rgba}, 4},
                 {"24 bits", {2, 2, 24, rgb}, 3},
                 {"8 bits", {2, 2, 8, grey}, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("decoded.tga");
        ASSERT_TRUE(WriteTarga(&c.image, path.c_str()));
        GError *error = nullptr;
        GdkPixbuf *pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
        ASSERT_NE(nullptr, pixbuf) << (error ? error->message : "");
        ASSERT_EQ(2, gdk_pixbuf_get_width(pixbuf));
        ASSERT_EQ(2, gdk_pixbuf_get_height(pixbuf));
        const int n = gdk_pixbuf_get_n_channels(pixbuf);
        // Rows of a pixbuf may be padded, so rows are stepped by the stride and texels by the
        // decoder's own channel count, which need not equal the file's.
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar *pixels = gdk_pixbuf_read_pixels(pixbuf);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                // The origin is the lower left: row 0 of the data is the picture's bottom row.
                const guchar *seen = pixels + (1 - y) * stride + x * n;
                const uint8_t *wrote = c.image.pixels + (y * 2 + x) * c.channels;
                // Grey comes back from the decoder as three equal colour channels, so each is
                // compared with the one byte written.
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_EQ(c.channels == 1 ? wrote[0] : wrote[ch], seen[ch])
                        << "texel " << x << "," << y << " channel " << ch;
                if (c.channels == 4) {
                    ASSERT_EQ(4, n);
                    EXPECT_EQ(wrote[3], seen[3]) << "alpha of texel " << x << "," << y;
                }
            }
        g_object_unref(pixbuf);
    }
}
