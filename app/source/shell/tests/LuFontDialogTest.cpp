// The font dialog's numbers: a pixel height shown as the points of the screen and read back as
// the same height, and the named colours of its list.
#include "CLuFontDialog.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(LuFontDialogTest, AHeightShownInPointsComesBackAsTheSameHeight)
{
    struct Case
    {
        int height;
        double pixelsPerInch;
        double points;
    };
    const Case cases[] = {{-13, 96.0, 9.75}, {-16, 96.0, 12.0},  {-10, 72.0, 10.0},
                          {-13, 120.0, 7.8}, {-27, 144.0, 13.5}, {-8, 96.0, 6.0},
                          {13, 96.0, 9.75},  // a cell height reads as its size too
                          {-13, 0.0, 9.75}}; // no resolution known: 96
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " at " << c.pixelsPerInch);
        EXPECT_NEAR(c.points, LuFontChoicePoints(c.height, c.pixelsPerInch), 1e-9);
        EXPECT_EQ(
            -std::abs(c.height),
            LuFontChoiceHeight(LuFontChoicePoints(c.height, c.pixelsPerInch), c.pixelsPerInch));
    }
    // A point size chosen in the dialog becomes the nearest pixel height.
    EXPECT_EQ(-13, LuFontChoiceHeight(10.0, 96.0));
    EXPECT_EQ(-16, LuFontChoiceHeight(12.0, 96.0));
}

TEST(LuFontDialogTest, TheColourListNamesSixteenColours)
{
    const std::vector<LuFontDialogColor> &colors = LuFontDialogColors();
    ASSERT_EQ(16u, colors.size());
    struct Case
    {
        size_t index;
        const char16_t *name;
        uint32_t color;
    };
    const Case cases[] = {{0, u"Black", 0x000000},
                          {9, u"Red", 0x0000FF},
                          {10, u"Lime", 0x00FF00},
                          {12, u"Blue", 0xFF0000},
                          {15, u"White", 0xFFFFFF}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(std::u16string(c.name), std::u16string(colors[c.index].name));
        EXPECT_EQ(c.color, colors[c.index].color);
    }
}

} // namespace
