// The pictures of the main frame's commands: every one is shipped, draws at the sizes menus and
// the tool bar show, fills its square well enough to be seen, and differs from the others.
#include "LuCommandIcons.h"

#include "LuHostIcons.h"
#include "LuMainFrameCommands.h"
#include "LuUnicode.h"

#include <QImage>
#include <gtest/gtest.h>
#include <set>

namespace {

std::u16string IconFile(const char *name)
{
    return LuUtf8ToUtf16(std::string(LU_ICON_DIR) + "/" + name);
}

// Pixels of the picture that are not transparent.
double Coverage(const QImage &image)
{
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 64;
    return static_cast<double>(covered) / (image.width() * image.height());
}

TEST(LuCommandIconsTest, EveryToolBarButtonAndEditCommandHasADistinctPicture)
{
    std::set<int> pictured;
    for (const LuCommandIconFile &entry : LuCommandIconFiles())
        pictured.insert(entry.id);
    for (const LuToolButton &button : LuToolBarButtons())
        EXPECT_TRUE(pictured.count(button.id)) << "no picture for button " << button.id;
    for (int id : {LU_CMD_FILE_NEW, LU_CMD_CUT, LU_CMD_COPY, LU_CMD_PASTE})
        EXPECT_TRUE(pictured.count(id)) << "no picture for command " << id;

    std::vector<QImage> drawn;
    for (const LuCommandIconFile &entry : LuCommandIconFiles()) {
        SCOPED_TRACE(entry.file);
        for (int pixels : {16, 32}) {
            QImage image = LuRenderCommandIcon(IconFile(entry.file), pixels);
            ASSERT_FALSE(image.isNull()) << "the file cannot be drawn";
            ASSERT_EQ(image.size(), QSize(pixels, pixels));
            // Recognisable, not a speck or a filled square.
            EXPECT_GT(Coverage(image), 0.2);
            EXPECT_LT(Coverage(image), 0.95);
            if (pixels == 32)
                drawn.push_back(image);
        }
    }
    for (size_t a = 0; a < drawn.size(); ++a)
        for (size_t b = a + 1; b < drawn.size(); ++b)
            EXPECT_NE(drawn[a], drawn[b]) << LuCommandIconFiles()[a].file << " and "
                                          << LuCommandIconFiles()[b].file << " look alike";
}

TEST(LuCommandIconsTest, AMissingOrBrokenFileGivesNoPicture)
{
    EXPECT_TRUE(LuRenderCommandIcon(IconFile("no_such_icon.svg"), 16).isNull());
    EXPECT_TRUE(LuRenderCommandIcon(IconFile("file_new.svg"), 0).isNull());
}

} // namespace

// The host icons of cut, copy and paste (the tree's menus) are the Edit menu's pictures.
TEST(LuCommandIconsTest, TheHostsCutCopyAndPasteIconsAreTheEditMenusPictures)
{
    LuHostIcons icons;
    const std::pair<int, const char *> shared[] = {
        {64, "edit_cut.svg"}, {65, "edit_copy.svg"}, {66, "edit_paste.svg"}};
    for (const auto &icon : shared)
        EXPECT_NE(icons.Picture(icon.first, 16), LuRenderCommandIcon(IconFile(icon.second), 16))
            << "without the folder they are drawn in code";
    icons.SetPictureFolder(LuUtf8ToUtf16(LU_ICON_DIR));
    for (const auto &icon : shared) {
        SCOPED_TRACE(icon.second);
        for (int pixels : {16, 32})
            EXPECT_EQ(icons.Picture(icon.first, pixels),
                      LuRenderCommandIcon(IconFile(icon.second), pixels));
    }
    // Other icons stay the host's own.
    EXPECT_EQ(icons.Picture(67, 16), LuHostIcons::Draw(67, 16));
}
