// The Output pane in the running program (LuProgramDriver): a line selected from the keyboard is
// shown in inverse video exactly over its characters.
#include "LuProgramCommandTable.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

bool Dark(const QColor &c)
{
    return c.red() + c.green() + c.blue() < 3 * 128;
}

// The selection's band in a picture of the pane: the first row holding a run of black of at
// least minRun pixels, its first and last column, and the rows below it that continue it.
struct Band
{
    int left = -1, right = -1, top = -1, bottom = -1;
};

Band FindBand(const QImage &image, int minRun)
{
    Band band;
    for (int y = 0; y < image.height() && band.top < 0; ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = image.pixelColor(x, y) == QColor(Qt::black) ? run + 1 : 0;
            if (run == minRun) {
                band.top = y;
                band.left = x - minRun + 1;
            }
            if (band.top >= 0 && run >= minRun)
                band.right = x;
        }
    }
    if (band.top < 0)
        return band;
    band.bottom = band.top;
    while (band.bottom + 1 < image.height() &&
           image.pixelColor(band.left, band.bottom + 1) == QColor(Qt::black))
        ++band.bottom;
    return band;
}

} // namespace

// A long "Done" line, selected with the mouse and Shift+End, is covered by its band: no ink of the
// line is left beside the band, the band reaches the line's last character, and the white
// letters inside it are not cut off at its edge.
TEST(LuOutputPaneGuiTest, ASelectedLineIsHighlightedOverItsCharacters)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    // The pane scrolled to its top, then line by line down to the first one that tells of a
    // file loaded ("Loading 2D Texture "<path>"...Done"), each selected and copied to read it.
    ASSERT_TRUE(program.Wheel("@output", 40));
    ASSERT_TRUE(program.Click("@output", QPoint(40, 8)));
    std::string line;
    for (int tries = 0; tries < 12 && line.find("Done") == std::string::npos; ++tries) {
        if (tries > 0) {
            ASSERT_TRUE(program.Key("Down"));
        }
        ASSERT_TRUE(program.Key("Home"));
        ASSERT_TRUE(program.Key("Shift+End"));
        ASSERT_TRUE(program.Key("Ctrl+C"));
        line = program.ClipboardText();
    }
    ASSERT_NE(std::string::npos, line.find("Done")) << line;
    ASSERT_EQ(std::string::npos, line.find('\n')) << "more than one line selected: " << line;
    ASSERT_GE(line.size(), 30u) << "a line long enough for columns to drift: " << line;
    // The focus leaves the pane, so that no caret blinks over the band.
    ASSERT_TRUE(program.Click("@pane:1000 > CLuWorkspaceEditorTreeCtrl"));
    program.Screenshot("Lumora_output_selected_line", "@output");

    const QImage image = program.Grab("@output");
    ASSERT_FALSE(image.isNull()) << program.Error();
    const Band band = FindBand(image, 40);
    ASSERT_GE(band.top, 0) << "no selection band in the Output pane";
    ASSERT_GT(band.bottom, band.top + 4);
    // The band's width is the line's characters' cells.
    const double cell = double(band.right - band.left + 1) / double(line.size());
    EXPECT_GE(cell, 4.0);
    // Nothing but the white background right of the band on its rows: any ink there belongs to
    // characters of the line that the band does not cover (even where the inverse painting
    // then lightens them).
    std::string strays;
    for (int y = band.top; y <= band.bottom; ++y)
        for (int x = band.right + 1; x < std::min(image.width() - 20, band.right + 40); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                strays += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    EXPECT_EQ("", strays) << "ink beside the band ending at x = " << band.right;
    // The last cell inside the band holds its character in white.
    bool letter = false;
    for (int y = band.top; y <= band.bottom; ++y)
        for (int x = band.right - int(cell) + 1; x <= band.right; ++x)
            letter = letter || !Dark(image.pixelColor(x, y));
    EXPECT_TRUE(letter) << "the line's last character is not inside the band";
    EXPECT_EQ("", LuCloseProgram(program));
}
