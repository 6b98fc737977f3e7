// The OpenGL viewer's overlay text in the running program: a pass named with a Latin-1 letter
// ("Zielfläche") is named with that letter in the rendering-error text, and the statistics show
// whole in the frame's first size, their long line wrapped instead of cut at the view's edge.
#include "LuPreviewGLProgram.h"
#include "LuProgramCommandTable.h"

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Where the overlay draws: lines from (5, 15), 20 pixels apart, 12 pixels a character, each
// glyph up to 18 pixels above its line.
const int kTextX = 5;
const int kFirstLine = 15;
const int kLineStep = 20;
const int kAdvance = 12;
const int kGlyphHeight = 18;

// A second pass, named with an umlaut, that has no model and no stream map: the viewer names
// it in its rendering-error text.
void AddUnfinishedPass(const std::filesystem::path &folder)
{
    const std::filesystem::path file = folder / "Examples" / "Textured.luw";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string end = "</LuGLPass>";
    const size_t at = text.find(end);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + end.size(), "\n    <LuGLPass NAME=\"Zielfl\xC3\xA4"
                                 "che\" API=\"OpenGL\" "
                                 "PASS_INDEX=\"1\" ENABLED=\"TRUE\"></LuGLPass>");
    std::ofstream(file, std::ios::binary) << text;
}

// Pixels of the cell of character `column` on line `line` that are lit in the colour (orange
// status text: red well above blue; white statistics: every channel high).
int LitInCell(const QImage &image, int line, int column, bool white)
{
    const int left = kTextX + column * kAdvance, bottom = kFirstLine + line * kLineStep;
    int lit = 0;
    for (int y = bottom - kGlyphHeight - 1; y <= bottom; ++y)
        for (int x = left - 1; x < left + kAdvance - 1; ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QRgb c = image.pixel(x, y);
            lit += white ? qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200
                         : qRed(c) > 150 && qBlue(c) < 80;
        }
    return lit;
}

TEST(LuPreviewGLOverlayTextGuiTest, LatinLettersShowAndTheStatisticsShowWhole)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.prepare = AddUnfinishedPass;
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    std::string why;
    ASSERT_TRUE(LuOpenOpenGLViewer(program, &why)) << why;
    ASSERT_TRUE(program.WaitFor([&] {
        return program.OutputText().find("Invalid stream map in pass 'Zielfl") != std::string::npos;
    })) << program.OutputText();

    // The error text as the Output pane has it, drawn line by line and wrapped to the view:
    // an 'a' and an umlaut 'ä' of it differ by the two dots above.
    const QString block =
        QStringLiteral("RENDERING ERROR(s): \n"
                       "Missing texture object named 'baseMap' in pass 'Zielfl\u00e4che'\n"
                       "Invalid stream map in pass 'Zielfl\u00e4che'\n"
                       "Invalid geometry object in pass 'Zielfl\u00e4che'\n");
    ASSERT_TRUE(QString::fromStdString(program.OutputText()).contains(block))
        << program.OutputText();
    const int fits = (program.WidgetRect(kLuGLView).width() - kTextX) / kAdvance;
    ASSERT_GE(fits, 20);
    // Each character's place after the wrap: line (from the first) and column.
    std::vector<std::pair<int, int>> places;
    QString drawn;
    int line = 0;
    for (const QString &text : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        int start = 0;
        while (start < text.size()) {
            int end = text.size();
            int next = end;
            if (text.size() - start > fits) {
                end = text.lastIndexOf(QLatin1Char(' '), start + fits);
                if (end <= start) {
                    end = next = start + fits;
                } else {
                    next = end + 1;
                }
            }
            for (int i = start; i < end; ++i) {
                drawn += text[i];
                places.push_back({line, i - start});
            }
            start = next;
            ++line;
        }
    }
    const int aAt = drawn.indexOf(QStringLiteral("map")) + 1;
    const int umlautAt = drawn.indexOf(QChar(0xE4));
    QImage view;
    ASSERT_TRUE(program.WaitFor([&] {
        view = LuGLViewPicture(program);
        return LitInCell(view, places[aAt].first, places[aAt].second, false) > 0;
    })) << "no error text";
    program.Screenshot("LuPreviewGL_error_text_latin", kLuGLView);
    const int a = LitInCell(view, places[aAt].first, places[aAt].second, false);
    const int umlaut = LitInCell(view, places[umlautAt].first, places[umlautAt].second, false);
    EXPECT_EQ(a + 8, umlaut) << "'a' has " << a << " pixels, the umlaut " << umlaut;

    // Statistics (S): "... fps", then "<n> triangles and <n> vertices", wider than the view,
    // goes on a third line; the error text follows below it.
    ASSERT_TRUE(program.Click(kLuGLView, QPoint(5, 5)) && program.Key("s"));
    ASSERT_TRUE(program.WaitFor([&] {
        view = LuGLViewPicture(program);
        return LitInCell(view, 1, 0, true) > 0;
    })) << "no statistics";
    program.Screenshot("LuPreviewGL_statistics_whole", kLuGLView);
    int third = 0;
    for (int column = 0; column < 8; ++column)
        third += LitInCell(view, 2, column, true);
    EXPECT_GT(third, 40) << "the statistics' last words are not on a line of their own";
    int edge = 0;
    for (int statistics = 0; statistics < 3; ++statistics)
        edge += LitInCell(view, statistics, fits, true);
    EXPECT_EQ(0, edge) << "text drawn up to the view's edge";
    EXPECT_EQ(LuCloseProgram(program, "No"), "");
}

} // namespace
