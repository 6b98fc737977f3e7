// The host's icons: every index draws something at both sizes, the shared icons and their null
// cases, opaque images on a background, and a sheet of all of them in build/screenshots for a
// person to look at.
#include "LuHostIcons.h"

#include "LuNodeIconIndex.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

int argc = 1;
char name[] = "LuHostIconsTest";
char *argv[] = {name, nullptr};

// The application the pictures need for their fonts, made on first use and ended with the
// test program (so that its font caches are released).
class LuGuiEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { app.reset(); }
    std::unique_ptr<QGuiApplication> app;
};

LuGuiEnvironment *environment =
    static_cast<LuGuiEnvironment *>(::testing::AddGlobalTestEnvironment(new LuGuiEnvironment));

void App()
{
    // No display is needed: the pictures are drawn into images.
    if (!QGuiApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        environment->app.reset(new QGuiApplication(argc, argv));
    }
}

int OpaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                ++count;
    return count;
}

} // namespace

TEST(LuHostIconsTest, EveryIndexDrawsAVisiblePictureAtBothSizes)
{
    App();
    for (int index = 0; index < LU_HOST_ICON_COUNT; ++index) {
        for (int pixels : {16, 32}) {
            SCOPED_TRACE(std::to_string(index) + " at " + std::to_string(pixels));
            QImage image = LuHostIcons::Draw(index, pixels);
            ASSERT_EQ(image.size(), QSize(pixels, pixels));
            // At least a tenth of the square is covered: something a person can see.
            EXPECT_GT(OpaquePixels(image), pixels * pixels / 10);
        }
    }
    EXPECT_TRUE(LuHostIcons::Draw(-1, 16).isNull());
    EXPECT_TRUE(LuHostIcons::Draw(LU_HOST_ICON_COUNT, 16).isNull());
    EXPECT_TRUE(LuHostIcons::Draw(0, 0).isNull());
}

TEST(LuHostIconsTest, NodeKindsThatDifferHaveDifferentPictures)
{
    App();
    // Pairs the tree shows side by side and a reader must tell apart at 16 pixels.
    const std::pair<int, int> pairs[] = {{6, 7},   {19, 30}, {19, 36}, {26, 27}, {49, 56},
                                         {49, 50}, {51, 52}, {54, 55}, {12, 13}, {15, 16},
                                         {32, 33}, {34, 35}, {2, 69},  {70, 71}, {74, 75}};
    for (const auto &pair : pairs) {
        SCOPED_TRACE(std::to_string(pair.first) + " / " + std::to_string(pair.second));
        EXPECT_NE(LuHostIcons::Draw(pair.first, 16), LuHostIcons::Draw(pair.second, 16));
    }
}

TEST(LuHostIconsTest, SharedIconsExistForSizesZeroAndOneOnly)
{
    App();
    LuHostIcons icons;
    struct Case
    {
        int index;
        int size;
        bool exists;
    };
    const Case cases[] = {{0, 0, true},   {0, 1, true},    {76, 0, true},  {48, 1, true},
                          {48, 2, false}, {48, -1, false}, {77, 0, false}, {-1, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " size " + std::to_string(c.size));
        const QIcon *icon = icons.Get(c.index, c.size);
        EXPECT_EQ(icon != nullptr, c.exists);
        std::unique_ptr<QIcon> image(icons.MakeImage(c.index, c.size, false, Qt::red));
        EXPECT_EQ(image != nullptr, c.exists);
        if (!icon)
            continue;
        int pixels = c.size == 0 ? 16 : 32;
        EXPECT_FALSE(icon->isNull());
        EXPECT_EQ(icon->availableSizes().value(0), QSize(pixels, pixels));
        // The same shared object every time.
        EXPECT_EQ(icons.Get(c.index, c.size), icon);
    }
}

TEST(LuHostIconsTest, ImagesAreOwnedCopiesOrOpaqueOnTheBackground)
{
    App();
    LuHostIcons icons;
    const QIcon *shared = icons.Get(67, 1);
    ASSERT_NE(shared, nullptr);
    std::unique_ptr<QIcon> copy(icons.MakeImage(67, 1, true, Qt::blue));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), shared);
    EXPECT_EQ(copy->pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
              shared->pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32));

    std::unique_ptr<QIcon> opaque(icons.MakeImage(67, 1, false, QColor(10, 200, 30)));
    ASSERT_NE(opaque, nullptr);
    QImage image = opaque->pixmap(32, 32).toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
    // A corner the delete cross leaves free shows the background.
    EXPECT_EQ(QColor(image.pixel(16, 1)), QColor(10, 200, 30));
}

TEST(LuHostIconsTest, SheetOfAllIconsForReview)
{
    App();
    const int columns = 11;
    const int cell = 56;
    int rows = (LU_HOST_ICON_COUNT + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter painter(&sheet);
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(9);
    painter.setFont(font);
    for (int index = 0; index < LU_HOST_ICON_COUNT; ++index) {
        int x = (index % columns) * cell, y = (index / columns) * cell;
        painter.drawImage(x + 4, y + 4, LuHostIcons::Draw(index, 16));
        painter.drawImage(x + 22, y + 4, LuHostIcons::Draw(index, 32));
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y + 38, cell, 14), Qt::AlignCenter, QString::number(index));
    }
    painter.end();
    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    EXPECT_TRUE(sheet.save(QStringLiteral(LU_SCREENSHOT_DIR "/host_icons.png")));
}
