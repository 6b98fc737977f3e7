// The OpenGL viewer in the running program, driven as a user drives it: the Textured example
// opened, its OpenGL effect made the active effect from the workspace tree (F3), the viewer's
// picture compared with the expected one, the camera orbited with the mouse, and every key and
// context-menu command of the viewer tried from a table, each with what the user sees change.
#include "LuPreviewGLProgram.h"
#include "LuProgramCommandTable.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

class LuPreviewGLProgramGuiTest : public ::testing::Test
{
protected:
    // The program on the example, the OpenGL effect active and its viewer up with a first
    // picture.
    void SetUp() override
    {
        ASSERT_TRUE(program.Start()) << program.Error();
        std::string why;
        ASSERT_TRUE(LuOpenOpenGLViewer(program, &why)) << why;
        // The new viewer has the keyboard in an active main window.
        EXPECT_TRUE(program.WaitFor([this] { return program.FocusName() == kLuGLView; }))
            << program.FocusPath();
    }
    // Making the effect active changed the workspace: the program asks to save.
    void TearDown() override { EXPECT_EQ(LuCloseProgram(program, "No"), ""); }

    QImage View() { return LuGLViewPicture(program); }
    QPoint Centre() { return QRect(QPoint(0, 0), program.WidgetRect(kLuGLView).size()).center(); }
    QPoint At(double fx, double fy) { return LuGLViewPoint(program, fx, fy); }
    QImage WaitForChange(const QImage &before, int pixels = 200)
    {
        return LuGLWaitForChange(program, before, pixels);
    }
    std::vector<std::string> MenuTexts()
    {
        std::vector<std::string> texts;
        const QJsonObject menus = program.Menus();
        for (const auto &open : menus[QStringLiteral("open")].toArray())
            for (const auto &item : open.toObject()[QStringLiteral("items")].toArray())
                texts.push_back(item.toObject()[QStringLiteral("text")].toString().toStdString());
        return texts;
    }

    LuProgramDriver program{"Textured.luw"};
};

TEST_F(LuPreviewGLProgramGuiTest, TheExampleEffectShowsAsExpected)
{
    // The frame is titled after the effect and the compile went through the Output pane.
    bool titled = false;
    for (const auto &child : program.MdiChildren())
        titled |= child.toObject()[QStringLiteral("title")].toString() ==
                  QStringLiteral("OpenGL Preview: Textured_GLSL effect");
    EXPECT_TRUE(titled);
    const std::string output = program.OutputText();
    EXPECT_NE(output.find("Compiling vertex shader API(OpenGL) /Textured/Textured_GLSL/Pass "
                          "0/Vertex Shader/ ... success"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;

    const std::string file = program.Screenshot("LuPreviewGL_program_view", kLuGLView);
    ASSERT_FALSE(file.empty()) << program.Error();
    const QImage picture(QString::fromStdString(file));
    const QString expectedPath =
        QStringLiteral(LU_TEST_SOURCE_DIR "/plugins/preview_gl/tests/data/TexturedGLSLProgram.png");
    if (std::getenv("LU_REGENERATE_IMAGES")) {
        ASSERT_TRUE(picture.save(expectedPath));
    }
    const QImage expected(expectedPath);
    ASSERT_FALSE(expected.isNull()) << expectedPath.toStdString() << " is missing";
    EXPECT_EQ(LuCompareImages(picture.convertToFormat(QImage::Format_ARGB32),
                              expected.convertToFormat(QImage::Format_ARGB32), QRect(), 8),
              "")
        << "see " << file;
    // What the picture must show whatever the stored image: the clear colour in the corners,
    // the lit, textured torus across the middle.
    EXPECT_TRUE(LuGLIsClear(picture, QPoint(2, 2)));
    EXPECT_TRUE(LuGLIsClear(picture, QPoint(picture.width() - 3, picture.height() - 3)));
    EXPECT_FALSE(LuGLIsClear(picture, Centre()));
}

TEST_F(LuPreviewGLProgramGuiTest, TheMouseOrbitsZoomsAndTheKeysShowOverlays)
{
    const QImage start = View();
    // A left drag orbits the camera around the torus: seen from above, its hole shows the
    // clear colour in the middle.
    ASSERT_TRUE(program.Drag(At(0.5, 0.5), At(0.5, 0.85)));
    QImage orbited = WaitForChange(start);
    program.Screenshot("LuPreviewGL_program_orbit", kLuGLView);
    EXPECT_GT(LuGLCountDifferent(orbited, start), 2000);
    EXPECT_EQ(program.FocusName(), kLuGLView) << program.FocusPath();

    // The wheel zooms: the picture grows.
    ASSERT_TRUE(program.Wheel(kLuGLView, 3));
    QImage zoomed = WaitForChange(orbited);
    EXPECT_GT(LuGLCountDifferent(zoomed, orbited), 500);

    // 'A' shows the axes triad at the origin, 'B' the bounding box, 'S' the statistics text;
    // each key again hides what it showed.
    struct KeyRow
    {
        const char *key;
        const char *what;
    } keys[] = {{"a", "axes triad"}, {"b", "bounding box"}, {"s", "statistics"}};
    for (const KeyRow &row : keys) {
        SCOPED_TRACE(row.what);
        const QImage before = View();
        ASSERT_TRUE(program.Key(row.key));
        const QImage shown = WaitForChange(before, 20);
        EXPECT_GT(LuGLCountDifferent(shown, before), 20);
        if (std::string(row.key) == "s") {
            // The viewer renders continuously while the program is active: a second later the
            // frame rate in the text is measured and the text changes.
            const QImage later = WaitForChange(shown, 5);
            EXPECT_GT(LuGLCountDifferent(later, shown), 5) << "the frame rate did not change";
        }
        program.Screenshot(std::string("LuPreviewGL_program_key_") + row.key, kLuGLView);
        ASSERT_TRUE(program.Key(row.key));
        program.WaitFor([&] { return LuGLCountDifferent(View(), before) <= 20; });
        EXPECT_LE(LuGLCountDifferent(View(), before), 20);
    }

    // 'H' lists the viewer's keys in the Output pane.
    ASSERT_TRUE(program.Key("h"));
    EXPECT_TRUE(program.WaitFor([&] {
        return program.OutputText().find("'a'  : toggle axes triad display in the preview "
                                         "window") != std::string::npos;
    })) << program.OutputText();
}

TEST_F(LuPreviewGLProgramGuiTest, EveryContextMenuCommandDoesWhatItSays)
{
    const QImage start = View();
    // The menu comes with a right click that does not drag.
    ASSERT_TRUE(program.RightClick(kLuGLView));
    ASSERT_TRUE(program.WaitFor([&] { return !MenuTexts().empty(); })) << program.Error();
    const std::vector<std::string> items = MenuTexts();
    for (const char *text : {"Clear Color", "Camera Settings", "Show Triad", "Show Bounding Box",
                             "Fit Model to Screen", "Original View", "Front View", "Back View",
                             "Left View", "Right View", "Top View", "Bottom View"})
        EXPECT_NE(std::find(items.begin(), items.end(), text), items.end()) << text;
    program.ScreenshotScreen("LuPreviewGL_program_menu");
    program.Key("Escape");

    // One row per command: what the user sees afterwards. The torus lies in the x-z plane
    // with the camera in front of it: from the top or the bottom its hole is in the middle.
    enum Expect { CENTRE_CLEAR, CENTRE_TORUS, CHANGED };
    struct Row
    {
        const char *item;
        Expect expect;
    } rows[] = {
        {"Top View", CENTRE_CLEAR},       {"Front View", CENTRE_TORUS},
        {"Bottom View", CENTRE_CLEAR},    {"Back View", CENTRE_TORUS},
        {"Left View", CENTRE_TORUS},      {"Right View", CENTRE_TORUS},
        {"Show Triad", CHANGED},          {"Hide Triad", CHANGED},
        {"Show Bounding Box", CHANGED},   {"Hide Bounding Box", CHANGED},
        {"Fit Model to Screen", CHANGED}, {"Original View", CHANGED},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.item);
        const QImage before = View();
        ASSERT_TRUE(program.RightClick(kLuGLView));
        ASSERT_TRUE(program.WaitFor([&] { return !MenuTexts().empty(); }));
        ASSERT_TRUE(program.ChoosePopupItem({row.item})) << program.Error();
        switch (row.expect) {
        case CENTRE_CLEAR:
            EXPECT_TRUE(program.WaitFor([&] { return LuGLIsClear(View(), Centre()); }));
            break;
        case CENTRE_TORUS:
            EXPECT_TRUE(program.WaitFor([&] { return !LuGLIsClear(View(), Centre()); }));
            break;
        case CHANGED:
            EXPECT_GT(LuGLCountDifferent(WaitForChange(before, 20), before), 20);
            break;
        }
    }
    // The original view is the viewer's own: the camera 200 units away on the z axis, where
    // the torus covers far fewer pixels than from the workspace camera 60 units away.
    const QImage original = View();
    program.Screenshot("LuPreviewGL_program_after_menu", kLuGLView);
    EXPECT_LT(LuGLCoveredPixels(original) * 4, LuGLCoveredPixels(start));
    EXPECT_GT(LuGLCoveredPixels(original), 100);

    // "Clear Color" opens the colour picker; the colour typed into it is the view's background
    // at once.
    ASSERT_TRUE(program.RightClick(kLuGLView));
    ASSERT_TRUE(program.WaitFor([&] { return !MenuTexts().empty(); }));
    ASSERT_TRUE(program.ChoosePopupItem({"Clear Color"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] {
        return program.DialogTitle() == "OpenGL Preview Clear Color";
    })) << program.DialogTitle();
    // The picker is a window of its own, found by its title; a click into its red field
    // gives it the keyboard.
    const char kRed[] = "QWidget{OpenGL Preview Clear Color} > QLineEdit[0]";
    ASSERT_TRUE(program.DoubleClick(kRed)) << program.Error();
    ASSERT_TRUE(program.Type("255"));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_TRUE(program.WaitFor([&] {
        const QRgb corner = View().pixel(2, 2);
        return qRed(corner) > 247 && qGreen(corner) < 8 && qBlue(corner) < 8;
    })) << std::hex
        << View().pixel(2, 2);
    program.ScreenshotScreen("LuPreviewGL_program_clear_color");
}

TEST_F(LuPreviewGLProgramGuiTest, CompilingAndClosingTheViewerAsTheProgramDoes)
{
    // F6 compiles the active effect through the viewer, in a cleared Output pane.
    ASSERT_TRUE(program.Key("F6"));
    EXPECT_TRUE(program.WaitFor([&] {
        const std::string text = program.OutputText();
        return text.find("Loading Model") == std::string::npos &&
               text.find("Compiling fragment shader API(OpenGL) "
                         "/Textured/Textured_GLSL/Pass 0/Fragment Shader/ ... success") !=
                   std::string::npos &&
               text.find("Linking program ... success") != std::string::npos;
    })) << program.OutputText();

    // View > Preview closes the viewer; a compile request is then answered in the Output pane.
    ASSERT_TRUE(program.ChooseMenu({"View", "Preview"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return !program.WidgetExists(kLuGLView); }));
    ASSERT_TRUE(program.Key("F7"));
    EXPECT_TRUE(program.WaitFor([&] {
        return program.OutputText().find("Cannot compile shaders for effects: 'Textured_GLSL' "
                                         "because the OpenGL preview window is closed.") !=
               std::string::npos;
    })) << program.OutputText();

    // Preview again: the viewer comes back where it was, with the same picture.
    ASSERT_TRUE(program.ChooseMenu({"View", "Preview"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(kLuGLView); }));
    EXPECT_TRUE(program.WaitFor([&] { return !LuGLIsClear(View(), Centre()); }));
    program.Screenshot("LuPreviewGL_program_reopened", kLuGLView);
}

// A fragment shader that does not compile: the viewer's message names the shader and its line,
// F4 (the program's next-message key, which acts as a double-click on the message) opens the
// shader editor on that line, and the viewer tells in its picture that the effect has errors.
TEST(LuPreviewGLProgramErrorGuiTest, ACompileErrorLeadsToItsLineInTheShaderEditor)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.prepare = [](const std::filesystem::path &folder) {
        const std::filesystem::path file = folder / "Examples" / "Textured.luw";
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string line = "vec4  base    = texture2D(baseMap, texCoord);";
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, line.size(), "vec4  base    = texture2D(baseMap, texCoord)");
        std::ofstream(file, std::ios::binary) << text;
    };
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    std::string why;
    ASSERT_TRUE(LuOpenOpenGLViewer(program, &why, false)) << why;
    ASSERT_TRUE(program.WaitFor([&] {
        return program.OutputText().find("COMPILE ERROR") != std::string::npos;
    })) << program.OutputText();
    const std::string output = program.OutputText();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(
        output, match,
        std::regex("COMPILE ERROR: API\\(OpenGL\\) /Textured/Textured_GLSL/Pass 0/Fragment "
                   "Shader/ +\\((\\d+)\\): 0:(\\d+)\\(")))
        << output;
    const int line = std::stoi(match[1]);
    EXPECT_EQ(match[1], match[2]);
    EXPECT_GT(line, 10);

    // The picture says why it shows no torus.
    const QImage picture = LuGLViewPicture(program);
    program.Screenshot("LuPreviewGL_program_compile_error", kLuGLView);
    EXPECT_GT(LuGLCoveredPixels(picture), 100);

    ASSERT_TRUE(program.Key("F4"));
    ASSERT_TRUE(program.WaitFor([&] {
        for (const auto &child : program.MdiChildren())
            if (child.toObject()[QStringLiteral("title")].toString().startsWith(
                    QStringLiteral("Shader Editor : Textured_GLSL")))
                return true;
        return false;
    })) << "no shader editor opened";
    EXPECT_TRUE(program.WaitFor([&] {
        return program.WidgetText("@mdi > CaretPane") == "Ln " + std::to_string(line) + ",Col 1";
    })) << program.WidgetText("@mdi > CaretPane");
    program.ScreenshotScreen("LuPreviewGL_program_error_line");
    EXPECT_EQ(LuCloseProgram(program, "No"), "");
}

} // namespace
