// A snapshot reads the back buffer in its own format: pixels of every colour format the
// preferences page offers, written byte by byte as Direct3D lays them out, come out as the
// colours they stand for, and nothing beyond a row's pixels is read.
#include "LuPreviewDx9Snapshot.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(LuPreviewDx9SnapshotTest, EachBackBufferFormatReadsAsTheColoursItHolds)
{
    struct Case
    {
        const char *format;
        int number;
        std::vector<uint8_t> bytes; // two pixels, little-endian
        QRgb first, second;
    };
    const Case cases[] = {
        {"A8R8G8B8",
         21,
         {0x30, 0x20, 0x10, 0x80, 0xFF, 0x00, 0x00, 0x00},
         qRgb(0x10, 0x20, 0x30),
         qRgb(0, 0, 0xFF)},
        {"X8R8G8B8",
         22,
         {0x01, 0x02, 0x03, 0x00, 0x00, 0xFF, 0x00, 0xAA},
         qRgb(3, 2, 1),
         qRgb(0, 0xFF, 0)},
        // R5G6B5: red 0xF800, green 0x07E0, blue 0x001F; 0x8410 is about half of each.
        {"R5G6B5", 23, {0x00, 0xF8, 0x10, 0x84}, qRgb(255, 0, 0), qRgb(132, 130, 132)},
        {"X1R5G5B5", 24, {0xE0, 0x03, 0x1F, 0x80}, qRgb(0, 255, 0), qRgb(0, 0, 255)},
        {"A1R5G5B5", 25, {0x00, 0xFC, 0xFF, 0x7F}, qRgb(255, 0, 0), qRgb(255, 255, 255)},
        // A2R10G10B10: red in bits 20 to 29, green 10 to 19, blue 0 to 9.
        {"A2R10G10B10",
         35,
         {0x00, 0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x07, 0x00},
         qRgb(255, 0, 0),
         qRgb(0, 127, 255)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const int size = LuPreviewSnapshotPixelSize(c.number);
        ASSERT_EQ(int(c.bytes.size()), 2 * size);
        // The rows are exactly two pixels wide: reading 4 bytes a pixel of a 16-bit format
        // would go past them.
        std::vector<uint8_t> rows(c.bytes);
        rows.insert(rows.end(), c.bytes.rbegin(), c.bytes.rend());
        const QImage image = LuPreviewSnapshotImage(c.number, rows.data(), 2 * size, 2, 2);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(c.first, image.pixel(0, 0));
        EXPECT_EQ(c.second, image.pixel(1, 0));
        EXPECT_EQ(0xFF000000u, image.pixel(0, 1) & 0xFF000000u) << "opaque";
    }
}

TEST(LuPreviewDx9SnapshotTest, FormatsItCannotReadAndShortRowsGiveNoPicture)
{
    const uint8_t bytes[16] = {};
    EXPECT_EQ(0, LuPreviewSnapshotPixelSize(0));
    EXPECT_TRUE(LuPreviewSnapshotImage(0, bytes, 8, 2, 2).isNull()) << "unknown format";
    EXPECT_TRUE(LuPreviewSnapshotImage(71, bytes, 8, 2, 2).isNull()) << "a depth format";
    EXPECT_TRUE(LuPreviewSnapshotImage(22, bytes, 4, 2, 2).isNull()) << "pitch below the width";
    EXPECT_TRUE(LuPreviewSnapshotImage(23, nullptr, 4, 2, 2).isNull());
    EXPECT_TRUE(LuPreviewSnapshotImage(23, bytes, 4, 0, 2).isNull());
}

} // namespace
