// The Direct3D preview in the running program: the textured example as a user opens it, drawn
// live and compared with the same workspace drawn by the viewer offscreen; the mouse orbiting
// and zooming the camera; the viewer's keys, its context menu and the camera buttons of the
// tool bar as rows of the program's table of commands; compile errors written to the Output
// pane and followed back to their line.
#include "LuEffectWorkspace.h"
#include "LuMessageType.h"
#include "LuPreviewDx9ProgramTest.h"
#include "LuPreviewTestWorld.h"
#include "LuProgramDriver.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char *const kView = kLuPreviewView;

LuProgramOptions Options(const std::string &workspace)
{
    LuProgramOptions options;
    options.workspace = workspace;
    return options;
}

// The textured example drawn by the viewer in this process, on an EGL device of that size: what
// the program's preview must show.
QImage ReferencePicture(QSize size, std::string *error)
{
    LuPreviewTestWorld world;
    if (!world.SetUp(size.width(), size.height(), error) ||
        !world.LoadPlugInModule("LuImageLoader.so", error) ||
        !world.LoadPlugInModule("LuXLoader.so", error))
        return QImage();
    if (!world.LoadWorkspace(std::string(LU_TEST_BIN_DIR) + "/Examples/Textured.luw")) {
        *error = "Textured.luw does not load";
        return QImage();
    }
    LuNode *effect = world.workspace->GetDescendant(u"Textured_HLSL", false);
    if (!effect || !world.OpenWindow(effect)) {
        *error = "the offscreen viewer does not open";
        return QImage();
    }
    LuPreviewFrame frame = world.Frame();
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            image.setPixel(x, y, frame.At(x, y));
    return image;
}

std::string Save(LuProgramDriver &program, const std::string &name)
{
    return program.Screenshot(name, kView);
}

class LuPreviewDx9GuiTest : public ::testing::Test
{
protected:
    void Open(const std::string &workspace = "Textured.luw")
    {
        program = std::make_unique<LuProgramDriver>(Options(workspace));
        ASSERT_TRUE(program->Start()) << program->Error();
        ASSERT_TRUE(program->WaitFor([&] { return LuPreviewOpen(*program); }))
            << "no preview frame: " << program->Error();
    }
    std::unique_ptr<LuProgramDriver> program;
};

// The bricks cube is drawn live as the program opens the example, and the picture is the one
// the viewer draws of that workspace offscreen. Dragging with the left button orbits the
// camera, the wheel zooms, the tool bar's Camera Home button goes to the home view.
TEST_F(LuPreviewDx9GuiTest, TheTexturedCubeIsDrawnLiveAndTheMouseMovesTheCamera)
{
    Open();
    LuProgramDriver &p = *program;
    // The first frame follows the window within a second.
    QImage first;
    EXPECT_TRUE(p.WaitFor(
        [&] {
            first = p.Grab(kView);
            return LuPreviewLit(first) > 400;
        },
        1))
        << "the preview is still empty a second after the window appeared";
    first = LuPreviewSteadyPicture(p);
    Save(p, "LuPreviewDx9_textured");
    p.Screenshot("LuPreviewDx9_textured_main");
    std::string error;
    QImage expected = ReferencePicture(first.size(), &error);
    ASSERT_FALSE(expected.isNull()) << error;
    expected.save(QString::fromStdString(
        (LuScreenshotDirectory() / "LuPreviewDx9_textured_reference.png").string()));
    EXPECT_EQ("", LuCompareImages(first, expected, QRect(), 32));
    QRect cube = LuPreviewLitBounds(first);
    EXPECT_TRUE(cube.contains(first.rect().center())) << "the cube is in the middle";
    EXPECT_TRUE(LuPreviewDark(first.pixel(2, 2)) &&
                LuPreviewDark(first.pixel(first.width() - 3, first.height() - 3)))
        << "black around it";

    // Frames keep coming without input: with the statistics shown (key S) the frame rate in
    // the corner changes from second to second. The pictures come from the X server: grabbing
    // the widget would draw a frame itself.
    const QRect corner(0, 0, 120, 36);
    ASSERT_TRUE(p.Click(kView, QPoint(5, 5)) && p.Key("s"));
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewLit(p.Grab(kView), corner) > 40; }));
    const QRect onScreen = p.WidgetRect(kView);
    auto screenCorner = [&](const std::string &name) {
        QImage screen(QString::fromStdString(p.ScreenshotScreen(name)));
        return screen.copy(onScreen.translated(0, 0)).copy(corner);
    };
    p.Settle(1500);
    QImage rate1 = screenCorner("LuPreviewDx9_frame_rate_1");
    p.Settle(1200);
    QImage rate2 = screenCorner("LuPreviewDx9_frame_rate_2");
    p.Settle(1200);
    QImage rate3 = screenCorner("LuPreviewDx9_frame_rate_3");
    EXPECT_TRUE(LuPreviewLit(rate1) > 40 &&
                (LuPreviewDiffering(rate1, rate2) > 5 || LuPreviewDiffering(rate2, rate3) > 5))
        << "the frame rate shown never changes: the preview is not drawn continuously";
    ASSERT_TRUE(p.Key("s"));
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewLit(p.Grab(kView), corner) < 20; }));

    // Orbit: the left button dragged to the right turns the cube; a side face comes into view.
    QRect view = p.WidgetRect(kView);
    QPoint centre = view.center();
    first = LuPreviewSteadyPicture(p);
    ASSERT_TRUE(p.Drag(centre, centre + QPoint(60, 0))) << p.Error();
    QImage orbited = LuPreviewChangedPicture(p, first);
    Save(p, "LuPreviewDx9_orbited");
    EXPECT_GT(LuPreviewDiffering(orbited, first), 50) << "the drag changed nothing";
    EXPECT_NE(LuPreviewLitBounds(orbited), cube);

    // Zoom: wheel steps forward bring the camera closer, the cube grows.
    QImage before = LuPreviewSteadyPicture(p);
    ASSERT_TRUE(p.Wheel(kView, 3)) << p.Error();
    QImage zoomed = LuPreviewChangedPicture(p, before);
    Save(p, "LuPreviewDx9_zoomed");
    EXPECT_NE(LuPreviewLit(zoomed), LuPreviewLit(before));

    // Camera Home: the home view, straight on from 200 units away: the front face alone,
    // smaller than the example's own camera shows it, in the middle.
    ASSERT_TRUE(p.ClickToolButton("Camera Home")) << p.Error();
    QImage home = LuPreviewChangedPicture(p, zoomed);
    Save(p, "LuPreviewDx9_home");
    QRect face = LuPreviewLitBounds(home);
    EXPECT_LT(face.width(), cube.width());
    EXPECT_LE(std::abs(face.center().x() - home.rect().center().x()), 2);
    EXPECT_LE(std::abs(face.width() - face.height()), 2) << "a square face";
    EXPECT_EQ("", p.Close());
}

bool MenuItem(LuProgramDriver &p, const char *item)
{
    return p.RightClick(kView, QPoint(20, 20)) && p.ChoosePopupItem({item});
}

// The context menu as the user sees it.
TEST_F(LuPreviewDx9GuiTest, TheContextMenuListsTheViewersCommands)
{
    Open();
    LuProgramDriver &p = *program;
    ASSERT_TRUE(p.RightClick(kView, QPoint(30, 30))) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return p.State()[QStringLiteral("popup")].isObject(); }));
    p.ScreenshotScreen("LuPreviewDx9_context_menu");
    QJsonObject menus = p.Menus();
    QStringList texts;
    for (const QJsonValue &open : menus[QStringLiteral("open")].toArray())
        for (const QJsonValue &item : open.toObject()[QStringLiteral("items")].toArray())
            if (!item.toObject()[QStringLiteral("separator")].toBool())
                texts << item.toObject()[QStringLiteral("text")].toString();
    EXPECT_EQ(QStringList({QStringLiteral("HAL"), QStringLiteral("REF"),
                           QStringLiteral("Clear Color"), QStringLiteral("Camera Settings"),
                           QStringLiteral("Show Triad"), QStringLiteral("Show Bounding Box"),
                           QStringLiteral("Fit Model to Screen"), QStringLiteral("Original View"),
                           QStringLiteral("Front View"), QStringLiteral("Back View"),
                           QStringLiteral("Left View"), QStringLiteral("Right View"),
                           QStringLiteral("Top View"), QStringLiteral("Bottom View")}),
              texts)
        << texts.join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(p.Key("Escape"));
    // Clear Color opens the colour picker.
    ASSERT_TRUE(MenuItem(p, "Clear Color")) << p.Error();
    EXPECT_TRUE(p.WaitFor([&] {
        for (const QJsonValue &window : p.Windows())
            if (window.toObject()[QStringLiteral("title")].toString() ==
                QStringLiteral("DirectX Preview Clear Color"))
                return true;
        return false;
    })) << "no colour picker";
    // Red typed into its first field is the preview's new clear colour.
    const std::string red = std::string(kView) + " > QLineEdit";
    ASSERT_TRUE(p.WidgetExists(red))
        << p.Error() << QJsonDocument(p.Windows()).toJson().toStdString();
    ASSERT_TRUE(p.Click(red));
    ASSERT_TRUE(p.Key("Ctrl+a"));
    ASSERT_TRUE(p.Type("255"));
    ASSERT_TRUE(p.Key("Return"));
    QImage picture;
    EXPECT_TRUE(p.WaitFor([&] {
        picture = p.Grab(kView);
        QRgb corner = picture.pixel(3, 3);
        return qRed(corner) > 230 && qGreen(corner) < 25 && qBlue(corner) < 25;
    })) << "the corner is #"
        << std::hex << picture.pixel(3, 3);
    p.ScreenshotScreen("LuPreviewDx9_clear_color");
    EXPECT_EQ("", p.Close());
}

// The View menu's Preview item closes the preview and opens it again, drawing again.
TEST_F(LuPreviewDx9GuiTest, ThePreviewCommandClosesAndReopensTheViewer)
{
    Open();
    LuProgramDriver &p = *program;
    ASSERT_TRUE(p.ClickToolButton("Preview")) << p.Error();
    EXPECT_TRUE(p.WaitFor([&] { return !LuPreviewOpen(p); }));
    ASSERT_TRUE(p.ClickToolButton("Preview")) << p.Error();
    EXPECT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    EXPECT_TRUE(p.WaitFor([&] { return LuPreviewLit(p.Grab(kView)) > 400; }));
    Save(p, "LuPreviewDx9_reopened");
    EXPECT_EQ("", p.Close());
}

// The viewer's page of the preferences sheet: its boxes are kept by OK (a ',' typed into the
// include path becomes the path's ';'), and once the sheet is gone the camera messages of a
// drag in the preview reach no page that no longer exists.
TEST_F(LuPreviewDx9GuiTest, ThePreferencesPageKeepsItsBoxesAndGoesWithTheSheet)
{
    Open();
    LuProgramDriver &p = *program;
    const char box[] = "@modal > QCheckBox{Depth Clear}";
    const char include[] = "@modal > QLineEdit";
    auto openPage = [&] {
        return p.ChooseMenu({"Edit", "Preferences..."}) && p.WaitForDialog("Lumora Preferences") &&
               p.ClickTab("@modal > QTabBar", "DirectX 9.0 Viewer");
    };
    ASSERT_TRUE(openPage()) << p.Error();
    p.Screenshot("LuPreviewDx9_preferences", "@modal");
    ASSERT_TRUE(p.Widget(box)[QStringLiteral("checked")].toBool()) << p.Error();
    ASSERT_TRUE(p.Click(box, QPoint(8, 8)));
    EXPECT_FALSE(p.Widget(box)[QStringLiteral("checked")].toBool());
    ASSERT_TRUE(p.Click(include) && p.Key("Ctrl+a") && p.Type(".,shaders") && p.Key("Tab"));
    ASSERT_TRUE(p.PressDialogButton("OK"));
    ASSERT_TRUE(p.WaitFor([&] { return p.Windows().isEmpty(); }));

    // A drag moves the camera; its messages go to the plug-in, which has no page any more.
    QImage before = LuPreviewSteadyPicture(p);
    QPoint centre = p.WidgetRect(kView).center();
    ASSERT_TRUE(p.Drag(centre, centre + QPoint(40, 20)));
    EXPECT_GT(LuPreviewDiffering(LuPreviewChangedPicture(p, before), before), 50);
    ASSERT_TRUE(p.IsRunning());

    ASSERT_TRUE(openPage()) << p.Error();
    EXPECT_FALSE(p.Widget(box)[QStringLiteral("checked")].toBool()) << "the box was not kept";
    EXPECT_EQ(".;shaders", p.WidgetText(include));
    ASSERT_TRUE(p.PressDialogButton("Cancel"));
    EXPECT_EQ("", p.Close());
}

// A pixel shader with an error: the preview shows the rendering-error text, the Output pane
// the compiler's line behind the COMPILE ERROR marker; compiling the effect again (F6) clears
// the pane and writes it again; the next-message key (F4) and a double-click on that line go
// to the shader's line, which the shader editor opens on.
TEST_F(LuPreviewDx9GuiTest, CompileErrorsAreReportedAndTheirLineIsFollowed)
{
    LuProgramOptions options = Options("Textured.luw");
    options.prepare = [](const std::filesystem::path &folder) {
        QFile file(QString::fromStdString((folder / "Examples" / "Textured.luw").string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // Line 13 of the Direct3D effect's pixel shader loses its closing parenthesis.
        const QString line = QStringLiteral("float3 normal  = normalize(Input.Normal);");
        ASSERT_TRUE(text.contains(line));
        text.replace(text.indexOf(line), line.size(),
                     QStringLiteral("float3 normal  = normalize(Input.Normal;"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    };
    program = std::make_unique<LuProgramDriver>(options);
    LuProgramDriver &p = *program;
    ASSERT_TRUE(p.Start()) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    const std::string marker =
        "COMPILE ERROR: API(D3D) /Textured/Textured_HLSL/Pass 0/Pixel Shader/";
    auto errorLines = [&] {
        std::string text = p.OutputText();
        int count = 0;
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
            ++count;
        return count;
    };
    ASSERT_TRUE(p.WaitFor([&] { return errorLines() > 0; })) << p.OutputText();
    EXPECT_TRUE(p.WaitFor([&] { return LuPreviewLit(p.Grab(kView), QRect(0, 0, 150, 30)) > 40; }))
        << "no rendering-error text in the preview";
    Save(p, "LuPreviewDx9_compile_error");
    p.Screenshot("LuPreviewDx9_compile_error_main");

    // Compile Active Effect (F6, from the view) clears the Output pane and compiles again.
    ASSERT_NE(std::string::npos, p.OutputText().find("Loading Model"));
    ASSERT_TRUE(p.Click(kView, QPoint(5, 5)));
    ASSERT_TRUE(p.Key("F6"));
    EXPECT_TRUE(p.WaitFor([&] {
        return p.OutputText().find("Loading Model") == std::string::npos && errorLines() == 1;
    })) << p.OutputText();
    EXPECT_EQ(kView, p.FocusName()) << "the view has the focus again: " << p.FocusPath();

    // The next-message key follows the first error line.
    LuPreviewGotoRecords(p);
    ASSERT_TRUE(p.Key("F4"));
    QJsonArray gotos;
    ASSERT_TRUE(p.WaitFor([&] { return !(gotos = LuPreviewGotoRecords(p)).isEmpty(); }))
        << "F4 went nowhere";
    QJsonObject record = gotos.last().toObject();
    EXPECT_EQ("Textured/Textured_HLSL/Pass 0/Pixel Shader",
              record[QStringLiteral("node")].toString().toStdString());
    EXPECT_EQ(13, record[QStringLiteral("line")].toInt())
        << record[QStringLiteral("message")].toString().toStdString();
    // The shader editor shows the line: its frame opens in front of the preview, on the pixel
    // shader's page, with the caret on line 13 and the focus in the code.
    const char kEditorTitle[] = "Shader Editor : Textured_HLSL";
    ASSERT_TRUE(p.WaitForMdiChild(kEditorTitle)) << p.Error();
    EXPECT_EQ("Pixel Shader", p.WidgetText("@mdi > ShaderPassTabBar"));
    EXPECT_TRUE(p.WaitFor([&] { return p.WidgetText("@mdi > CaretPane") == "Ln 13,Col 1"; }))
        << p.WidgetText("@mdi > CaretPane");
    EXPECT_TRUE(p.WaitFor([&] { return p.FocusClass() == "CLuShaderCodeControl"; }))
        << p.FocusPath();
    p.Screenshot("LuPreviewDx9_error_line_in_editor");
    // The user moves away from the line before following it again from the Output pane.
    ASSERT_TRUE(p.Key("Ctrl+Home"));
    ASSERT_TRUE(p.WaitFor([&] { return p.WidgetText("@mdi > CaretPane") == "Ln 1,Col 1"; }))
        << p.WidgetText("@mdi > CaretPane");

    // A double-click on the last error line of the Output pane does the same. The pane shows
    // its last lines; the line is found in its picture by counting text rows up from the last.
    QImage output = p.Grab("@output");
    std::vector<std::pair<int, int>> bands; // text rows: first and last pixel row
    for (int y = 0; y < output.height(); ++y) {
        bool ink = false;
        for (int x = 30; x < output.width() / 2 && !ink; ++x)
            ink = qGray(output.pixel(x, y)) < 128;
        if (ink && (bands.empty() || bands.back().second < y - 1))
            bands.push_back({y, y});
        else if (ink)
            bands.back().second = y;
    }
    p.Screenshot("LuPreviewDx9_output", "@output");
    QStringList lines = QString::fromStdString(p.OutputText()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    int last = lines.size() - 1, target = -1;
    for (int i = last; i >= 0 && target < 0; --i)
        if (lines[i].contains(QString::fromStdString(marker)))
            target = i;
    ASSERT_GE(target, 0);
    ASSERT_GT(int(bands.size()), last - target) << "the error line is not in view";
    const auto &band = bands[bands.size() - 1 - size_t(last - target)];
    ASSERT_TRUE(p.DoubleClick("@output", QPoint(80, (band.first + band.second) / 2)));
    ASSERT_TRUE(p.WaitFor([&] { return !(gotos = LuPreviewGotoRecords(p)).isEmpty(); }))
        << "the double-click went nowhere";
    record = gotos.last().toObject();
    EXPECT_EQ("Textured/Textured_HLSL/Pass 0/Pixel Shader",
              record[QStringLiteral("node")].toString().toStdString());
    EXPECT_EQ(13, record[QStringLiteral("line")].toInt());
    ASSERT_TRUE(p.WaitForMdiChild(kEditorTitle)) << p.Error();
    EXPECT_TRUE(p.WaitFor([&] { return p.WidgetText("@mdi > CaretPane") == "Ln 13,Col 1"; }))
        << p.WidgetText("@mdi > CaretPane");
    EXPECT_TRUE(p.WaitFor([&] { return p.FocusClass() == "CLuShaderCodeControl"; }))
        << p.FocusPath();
    EXPECT_EQ("", p.Close());
}

} // namespace
