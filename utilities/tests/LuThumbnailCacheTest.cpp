/*
 * Writes small pictures into a temporary directory and checks how they are decoded, scaled to
 * thumbnails and cached. A lookup compares path and modification time: a match returns the stored
 * pixmap and moves its entry to the front, anything else decodes the file, and a full cache drops
 * the entry at the back. The tests tell a hit from a fresh decode by the pixmap's cache key, and
 * the right picture from a wrong one by its colours. One test uses the shared cache behind the
 * free functions instead of the fixture's own, so it has to empty that cache and restore its
 * thumbnail size.
 */
#include "LuThumbnailCache.h"

#include "LuPath.h"
#include "LuThumbnail.h"
#include "LuUnicode.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A picture whose top half is one colour and bottom half another, so that a flipped decode shows.
QImage TwoHalves(int width, int height, QRgb top, QRgb bottom)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, y < height / 2 ? top : bottom);
    return image;
}

// An uncompressed 24-bit TGA, stored bottom row first as the format's default origin says.
std::string TgaBytes(const QImage &image)
{
    // The 18-byte header starts as zeros, so fields not set below stay 0, including the origin
    // bits in byte 17 that mean bottom left.
    std::string bytes(18, '\0');
    bytes[2] = 2; // uncompressed true colour
    // Sizes are 16-bit with the low byte first: a width of 8 is stored as 8, 0.
    bytes[12] = static_cast<char>(image.width() & 0xFF);
    bytes[13] = static_cast<char>(image.width() >> 8);
    bytes[14] = static_cast<char>(image.height() & 0xFF);
    bytes[15] = static_cast<char>(image.height() >> 8);
    bytes[16] = 24;
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // TGA stores true colour as blue, green, red.
            bytes += static_cast<char>(qBlue(p));
            bytes += static_cast<char>(qGreen(p));
            bytes += static_cast<char>(qRed(p));
        }
    }
    return bytes;
}

// An uncompressed 32-bit DDS (A8R8G8B8), top row first.
std::string DdsBytes(const QImage &image)
{
    // Four bytes of signature and a 124-byte header; the offsets below count from the start of the
    // file, signature included.
    std::string bytes(128, '\0');
    // Writes the value low byte first whatever the machine's byte order, so 124 becomes 7C 00 00
    // 00.
    auto set = [&bytes](int fileOffset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(fileOffset + i)] = static_cast<char>(value >> (8 * i));
    };
    bytes.replace(0, 4, "DDS ");
    set(4, 124);
    set(8, 0x1 | 0x2 | 0x4 | 0x1000); // caps, height, width, pixel format
    set(12, static_cast<uint32_t>(image.height()));
    set(16, static_cast<uint32_t>(image.width()));
    set(76, 32);          // pixel format size
    set(80, 0x40 | 0x1);  // RGB with alpha
    set(88, 32);          // bits
    set(92, 0x00FF0000);  // red mask
    set(96, 0x0000FF00);  // green mask
    set(100, 0x000000FF); // blue mask
    set(104, 0xFF000000); // alpha mask
    set(108, 0x1000);     // texture
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Blue first agrees with the masks: read as a little-endian 32-bit number, the third
            // byte falls under the red mask 0x00FF0000.
            bytes += static_cast<char>(qBlue(p));
            bytes += static_cast<char>(qGreen(p));
            bytes += static_cast<char>(qRed(p));
            bytes += static_cast<char>(0xFF);
        }
    }
    return bytes;
}

// Compares channel by channel and ignores alpha. With the default tolerance 200 matches 206 but
// not 207.
bool Near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QRgb PixmapPixel(const QPixmap &pixmap, int x, int y)
{
    // A pixmap gives no access to single pixels, so each call converts the whole of it.
    return pixmap.toImage().pixel(x, y);
}

class LuThumbnailCacheTest : public ::testing::Test
{
protected:
    // Pixmaps need a GUI application; the offscreen platform needs no display.
    static void SetUpTestSuite()
    {
        // An application made elsewhere is used as it is; s_app then stays null and the teardown
        // deletes nothing.
        if (QCoreApplication::instance())
            return;
        // Has to come before the application is constructed, which is when Qt picks its platform
        // plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QGuiApplication keeps referring to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "LuThumbnailCacheTest";
        static char *argv[] = {name, nullptr};
        s_app = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
    }

    void SetUp() override
    {
        // A writable array, since mkdtemp replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/LuThumbnailTest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // The overload taking an error code does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    std::u16string PathOf(const std::string &name) const { return LuUtf8ToUtf16(dir + "/" + name); }
    // The format is passed apart from the name so that a test can store PNG bytes under another
    // extension. Parent directories are made first, which lets a name contain folders. The path
    // comes back in UTF-16, as the cache takes it.
    std::u16string WriteImage(const std::string &name, const QImage &image, const char *format)
    {
        const std::string path = dir + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(image.save(QString::fromStdString(path), format)) << path;
        return LuUtf8ToUtf16(path);
    }
    std::u16string WriteBytes(const std::string &name, const std::string &bytes)
    {
        const std::string path = dir + "/" + name;
        FILE *file = std::fopen(path.c_str(), "wb");
        // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_NE(file, nullptr) << path;
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return LuUtf8ToUtf16(path);
    }
    // Sets access and modification time alike. Tests use it to control the time half of the
    // cache's key instead of depending on when a file was written.
    static void SetModifiedTime(const std::u16string &path, long seconds, long nanoseconds)
    {
        timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(utimensat(AT_FDCWD, LuUtf16ToUtf8(path).c_str(), times, 0), 0);
    }

    static QGuiApplication *s_app;
    std::string dir;
    // Built anew for each test, so it starts empty, and destroyed before the application its
    // pixmaps need.
    LuThumbnailCache cache;
};

QGuiApplication *LuThumbnailCacheTest::s_app = nullptr;

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

TEST_F(LuThumbnailCacheTest, FormatsDecodeUprightInFullColour)
{
    QImage grey(8, 8, QImage::Format_Grayscale8);
    for (int y = 0; y < 8; ++y)
        std::fill_n(grey.scanLine(y), 8, y < 4 ? 200 : 50);
    QImage palette(8, 8, QImage::Format_Indexed8);
    // Index 0 is green and index 1 magenta, so the rows filled below give a green top and a
    // magenta bottom.
    palette.setColorTable({qRgb(0, 255, 0), qRgb(255, 0, 255)});
    for (int y = 0; y < 8; ++y)
        std::fill_n(palette.scanLine(y), 8, y < 4 ? 0 : 1);
    const QImage halves = TwoHalves(8, 8, kRed, kBlue);
    // An 8-bit palette BMP (the decoder reads 8-bit palettes; Qt would write two colours as a
    // 4-bit file).
    QImage palette256 = palette;
    palette256.setColorCount(256);

    struct Case
    {
        const char *name;
        std::u16string path;
        QRgb top, bottom;
    };
    const Case cases[] = {
        {"png", WriteImage("a.png", halves, "PNG"), kRed, kBlue},
        {"bmp", WriteImage("a.bmp", halves, "BMP"), kRed, kBlue},
        {"dib", WriteImage("a.dib", halves, "BMP"), kRed, kBlue},
        {"jpg", WriteImage("a.jpg", TwoHalves(16, 16, kRed, kBlue), "JPG"), kRed, kBlue},
        {"tga stored bottom up", WriteBytes("a.tga", TgaBytes(halves)), kRed, kBlue},
        {"dds", WriteBytes("a.dds", DdsBytes(halves)), kRed, kBlue},
        {"upper-case extension", WriteImage("B.PNG", halves, "PNG"), kRed, kBlue},
        {"greyscale png", WriteImage("grey.png", grey, "PNG"), qRgb(200, 200, 200),
         qRgb(50, 50, 50)},
        {"palette png", WriteImage("palette.png", palette, "PNG"), qRgb(0, 255, 0),
         qRgb(255, 0, 255)},
        {"palette bmp", WriteImage("palette.bmp", palette256, "BMP"), qRgb(0, 255, 0),
         qRgb(255, 0, 255)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage whole = LuDIBLoad(c.path.c_str());
        ASSERT_FALSE(whole.isNull());
        // Samples the outermost rows, far from the colour edge. The tolerance of 12 is wider than
        // the default because JPEG does not keep colours exactly.
        EXPECT_TRUE(Near(whole.pixel(1, 0), c.top, 12));
        EXPECT_TRUE(Near(whole.pixel(1, whole.height() - 1), c.bottom, 12));

        const QPixmap thumb = cache.Load(c.path.c_str(), true);
        ASSERT_FALSE(thumb.isNull());
        EXPECT_EQ(thumb.size(), QSize(64, 64));
        // The 8 x 8 and 16 x 16 pictures are scaled up to 64 x 64; rows 4 and 60 lie well away
        // from the edge near row 32, where scaling may mix the halves.
        EXPECT_TRUE(Near(PixmapPixel(thumb, 32, 4), c.top, 12));
        EXPECT_TRUE(Near(PixmapPixel(thumb, 32, 60), c.bottom, 12));
    }
}

TEST_F(LuThumbnailCacheTest, OnlyImageFilesAreOpened)
{
    const QImage halves = TwoHalves(4, 4, kRed, kBlue);
    WriteImage("real.png", halves, "PNG");
    // A picture under a name that is not an image's is never read; a file that only claims to
    // be an image fails to decode; neither leaves an entry.
    struct Case
    {
        const char *name;
        std::u16string path;
    };
    // A directory whose name passes the extension check, so the refusal has to come from trying to
    // read it.
    fs::create_directories(dir + "/folder.png");
    // The cut-off PNG gives its length of 16 because the bytes contain zeros, which would
    // otherwise end the string early: 8 of signature, 4 of chunk length and 4 of chunk name.
    const Case cases[] = {
        {"png bytes named .txt", WriteImage("picture.txt", halves, "PNG")},
        {"png bytes named .luw", WriteImage("picture.luw", halves, "PNG")},
        {"no extension", WriteImage("picture", halves, "PNG")},
        {"text named .png", WriteBytes("fake.png", "this is not a picture\n")},
        {"empty .bmp", WriteBytes("empty.bmp", "")},
        {"cut-off png", WriteBytes("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16))},
        {"folder named .png", PathOf("folder.png")},
        {"missing file", PathOf("missing.png")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(LuDIBLoad(c.path.c_str()).isNull());
        EXPECT_TRUE(cache.Load(c.path.c_str(), true).isNull());
        // The count stays 0 through all the cases, so a failed load is not remembered.
        EXPECT_EQ(cache.GetCount(), 0);
    }
    EXPECT_TRUE(cache.Load(nullptr, true).isNull());
    EXPECT_FALSE(LuDIBIsImageFile(u"a.txt"));
    // The extension is compared without regard to case, and the name alone decides: no such file
    // exists here.
    EXPECT_TRUE(LuDIBIsImageFile(u"C:\\Textures\\Wall.DDS"));
    // Shows that the same cache does load a proper picture, so the nulls above come from the
    // files.
    EXPECT_FALSE(cache.Load(PathOf("real.png").c_str(), true).isNull());
    EXPECT_EQ(cache.GetCount(), 1);
}

TEST_F(LuThumbnailCacheTest, HitsChangesAndDeletions)
{
    const std::u16string path = WriteImage("wall.png", TwoHalves(4, 4, kRed, kRed), "PNG");
    // A fixed time makes the later comparisons exact; rewriting the file would otherwise change
    // it.
    SetModifiedTime(path, 1700000000, 100);
    const QPixmap first = cache.Load(path.c_str(), true);
    ASSERT_FALSE(first.isNull());
    // Unchanged: the same shared pixmap.
    EXPECT_EQ(cache.Load(path.c_str(), true).cacheKey(), first.cacheKey());

    // New content under the same time is not noticed: the key is the path and the time.
    WriteImage("wall.png", TwoHalves(4, 4, kBlue, kBlue), "PNG");
    SetModifiedTime(path, 1700000000, 100);
    EXPECT_EQ(cache.Load(path.c_str(), true).cacheKey(), first.cacheKey());

    // One nanosecond later the file is decoded again.
    SetModifiedTime(path, 1700000000, 101);
    const QPixmap second = cache.Load(path.c_str(), true);
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(second.cacheKey(), first.cacheKey());
    EXPECT_TRUE(Near(PixmapPixel(second, 10, 10), kBlue));
    // The new thumbnail replaces the outdated entry for the path rather than joining it.
    EXPECT_EQ(cache.GetCount(), 1);
    // The caller's copy of the replaced thumbnail is still whole.
    EXPECT_TRUE(Near(PixmapPixel(first, 10, 10), kRed));

    // Deleted: null, and the entry goes.
    ASSERT_TRUE(LuPathDeleteFile(path));
    EXPECT_TRUE(cache.Load(path.c_str(), true).isNull());
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_TRUE(Near(PixmapPixel(second, 10, 10), kBlue));
}

TEST_F(LuThumbnailCacheTest, LeastRecentlyUsedLeavesFirst)
{
    std::vector<std::u16string> paths;
    // Makes 130 files, numbered 0 to 129, each in its own colour so that a mixed-up thumbnail
    // would show.
    for (int i = 0; i <= LuThumbnailCache::kMaxEntries + 1; ++i) {
        const QRgb colour = qRgb(i, 255 - i, 7);
        paths.push_back(
            WriteImage("t" + std::to_string(i) + ".png", TwoHalves(2, 2, colour, colour), "PNG"));
    }
    // These copies outlive their cache entries and supply the keys and colours compared below.
    std::vector<QPixmap> held;
    for (int i = 0; i < LuThumbnailCache::kMaxEntries; ++i)
        held.push_back(cache.Load(paths[i].c_str(), true));
    EXPECT_EQ(cache.GetCount(), 128);
    // Paths are listed from the most to the least recently used.
    EXPECT_EQ(cache.GetPaths().front(), paths[127]);
    EXPECT_EQ(cache.GetPaths().back(), paths[0]);

    // A hit makes entry 0 the most recently used, so entry 1 is the one to leave.
    EXPECT_EQ(cache.Load(paths[0].c_str(), true).cacheKey(), held[0].cacheKey());
    EXPECT_EQ(cache.GetPaths().front(), paths[0]);
    // The cache is full at 128, so this load evicts one entry. The order becomes 128, 0, 127 and
    // so on down to 2.
    ASSERT_FALSE(cache.Load(paths[128].c_str(), true).isNull());
    std::vector<std::u16string> order = cache.GetPaths();
    EXPECT_EQ(order.size(), 128u);
    EXPECT_EQ(order[0], paths[128]);
    EXPECT_EQ(order[1], paths[0]);
    EXPECT_EQ(order.back(), paths[2]);
    EXPECT_EQ(std::count(order.begin(), order.end(), paths[1]), 0);

    // The evicted thumbnail stays usable by whoever holds it.
    EXPECT_TRUE(Near(PixmapPixel(held[1], 1, 1), qRgb(1, 254, 7), 2));
    // Asking for it again decodes it anew and pushes out the next oldest.
    const QPixmap again = cache.Load(paths[1].c_str(), true);
    EXPECT_NE(again.cacheKey(), held[1].cacheKey());
    order = cache.GetPaths();
    // Entry 2 was at the back and made room for entry 1, which leaves 3 as the oldest.
    EXPECT_EQ(order.back(), paths[3]);
    EXPECT_EQ(std::count(order.begin(), order.end(), paths[2]), 0);

    cache.Purge();
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_TRUE(Near(PixmapPixel(held[5], 1, 1), qRgb(5, 250, 7), 2));
}

// Passing false skips the lookup but still stores the result, so one path can have two entries.
TEST_F(LuThumbnailCacheTest, WithoutTheCacheEveryCallDecodes)
{
    const std::u16string path = WriteImage("x.png", TwoHalves(4, 4, kRed, kBlue), "PNG");
    const QPixmap a = cache.Load(path.c_str(), false);
    const QPixmap b = cache.Load(path.c_str(), false);
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_NE(a.cacheKey(), b.cacheKey());
    EXPECT_EQ(cache.GetCount(), 2);
    // The newer entry stands in front, so a cached lookup finds it.
    EXPECT_EQ(cache.Load(path.c_str(), true).cacheKey(), b.cacheKey());
}

TEST_F(LuThumbnailCacheTest, PathsAreUtf8AndKeptWhole)
{
    const std::u16string unicode =
        WriteImage("Texturen äöü 日本/wand ß.png", TwoHalves(4, 4, kRed, kRed), "PNG");
    EXPECT_FALSE(cache.Load(unicode.c_str(), true).isNull());

    // Two paths that differ only after 2047 units are two files with two thumbnails.
    std::string deep;
    // Eleven folder names of 200 letters and a slash make 2211 characters, past the 2047 in
    // question, while each name stays within the usual limit of 255 for one path component.
    for (int i = 0; i < 11; ++i)
        deep += std::string(200, static_cast<char>('a' + i)) + "/";
    const std::u16string red = WriteImage(deep + "x1.png", TwoHalves(4, 4, kRed, kRed), "PNG");
    const std::u16string blue = WriteImage(deep + "x2.png", TwoHalves(4, 4, kBlue, kBlue), "PNG");
    // Without this length the two paths would not test what happens beyond 2047 units.
    ASSERT_GT(red.size(), 2047u);
    const QPixmap r = cache.Load(red.c_str(), true);
    const QPixmap b = cache.Load(blue.c_str(), true);
    ASSERT_FALSE(r.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_TRUE(Near(PixmapPixel(r, 5, 5), kRed));
    EXPECT_TRUE(Near(PixmapPixel(b, 5, 5), kBlue));
    // The picture with the non-ASCII name and the two deep ones; paths cut at 2047 units would
    // have shared an entry.
    EXPECT_EQ(cache.GetCount(), 3);
}

TEST_F(LuThumbnailCacheTest, ThumbnailSizeAppliesToNewThumbnails)
{
    const std::u16string a = WriteImage("a.png", TwoHalves(10, 10, kRed, kBlue), "PNG");
    const std::u16string b = WriteImage("b.png", TwoHalves(10, 10, kRed, kBlue), "PNG");
    // The shared cache is not rebuilt per test as the fixture's is, so entries left in it could
    // upset the counts below.
    LuTCPurgeCache();
    const QPixmap first = LuTCLoadThumbnail(a.c_str(), 1);
    EXPECT_EQ(first.size(), QSize(64, 64));
    // The sign is dropped: -32 gives thumbnails 32 wide. The size is not part of the cache key, so
    // stored thumbnails keep theirs until they are purged.
    LuTCSetThumbSize(-32, 48);
    EXPECT_EQ(LuTCLoadThumbnail(a.c_str(), 1).size(), QSize(64, 64)); // cached: old size
    EXPECT_EQ(LuTCLoadThumbnail(b.c_str(), 1).size(), QSize(32, 48));
    EXPECT_EQ(LuTCGetCache().GetCount(), 2);
    LuTCPurgeCache();
    EXPECT_EQ(LuTCGetCache().GetCount(), 0);
    EXPECT_EQ(first.size(), QSize(64, 64));
    // A size of 0 makes no thumbnail, and leaves no entry.
    LuTCSetThumbSize(0, 10);
    EXPECT_TRUE(LuTCLoadThumbnail(a.c_str(), 1).isNull());
    EXPECT_EQ(LuTCGetCache().GetCount(), 0);
    // Puts back the size of 64 x 64 seen at the start, since the setting outlasts this test.
    LuTCSetThumbSize(64, 64);
}

} // namespace
