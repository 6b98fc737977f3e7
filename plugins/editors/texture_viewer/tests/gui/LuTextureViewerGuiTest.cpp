// The texture viewer in the running program: a cube map of the example opened from the tree in
// a docking pane with its file shown by the texture control, its origin changed there and
// undone from the Edit menu, the pane following the node's rename, and Cancel closing it while
// keeping the name.
#include "LuEditorProgramTest.h"

#include <QFile>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

const char kTreePath[] = "Environment/Environment/Reflection_HLSL/environmentMap";
const char kNode[] = "Environment/Reflection_HLSL/environmentMap";

TEST(LuTextureViewerGuiTest, ACubeMapInItsPaneFollowsARenameAndCloses)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    int pane = 0;
    ASSERT_TRUE(program.WaitFor([&] { return (pane = LuEditorPaneID(program, "environmentMap")); }))
        << program.Error();
    const std::string control = LuEditorInPane(pane, "texture");
    ASSERT_TRUE(program.WidgetExists(control));
    EXPECT_NE(std::string::npos,
              program.WidgetText(LuEditorInPane(pane, "texture > QLineEdit")).find("Cube.dds"));
    program.Screenshot("LuTextureViewer_cube", LuEditorInPane(pane, "LuDockPaneEditorWindow"));

    // The origin chosen in the control is the texture's; Undo takes it back, the box follows.
    const std::string node = "Environment/Reflection_HLSL/environmentMap";
    const std::string origin = LuEditorInPane(pane, "texture > QComboBox");
    ASSERT_EQ("0", program.NodeAttribute(node, "ORIGIN"));
    ASSERT_TRUE(program.Click(origin));
    ASSERT_TRUE(program.Key("Down"));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(node, "ORIGIN") == "1"; }))
        << program.WidgetText(origin);
    EXPECT_TRUE(LuEditorWorkspaceModified(program));
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(node, "ORIGIN") == "0"; }));
    EXPECT_TRUE(program.WaitFor([&] { return program.WidgetText(origin) == "Top Left"; }))
        << program.WidgetText(origin);

    // The tree renames the texture (F2): the pane's title follows.
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.Key("F2"));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("skyMap"));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, "skyMap") == pane; }))
        << program.WorkspaceTree();

    // Cancel closes the pane.
    ASSERT_TRUE(program.Click(LuEditorInPane(pane, "QPushButton{Cancel}")));
    EXPECT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, "skyMap") == 0; }));
    EXPECT_TRUE(program.NodeExists("Environment/Reflection_HLSL/skyMap"));
    program.Screenshot("LuTextureViewer_main", "@main");
    // The workspace tree's label editing warns once its rename is committed (it does so with no
    // editor open as well): that warning is the tree's, not the viewer's.
    EXPECT_EQ("", LuEditorCloseWithoutSaving(
                      program, {"QAbstractItemView::closeEditor called with an editor that does "
                                "not belong to this view"}));
}

// Opens a texture's viewer from the tree and waits for its pane; 0 when none came.
int OpenViewer(LuProgramDriver &program, const std::string &treePath, const std::string &title)
{
    int pane = 0;
    if (program.DoubleClickItem(kEditorTestTree, treePath))
        program.WaitFor([&] { return (pane = LuEditorPaneID(program, title)); });
    return pane;
}

bool White(QRgb pixel)
{
    return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250;
}

// The preview of a cube map shows its cross: the white ground above the -X face's row at the
// left, a face's texels in the middle of the +Z face. The label centres the 128-pixel picture.
std::string CrossProblem(LuProgramDriver &program, int pane)
{
    const QImage shown = program.Grab(LuEditorInPane(pane, "texture > preview"));
    if (shown.isNull())
        return "no preview";
    const QPoint origin((shown.width() - 128) / 2, (shown.height() - 128) / 2);
    if (!White(shown.pixel(origin + QPoint(8, 8))))
        return "no ground left of the +Y face";
    if (White(shown.pixel(origin + QPoint(48, 64))))
        return "the +Z face is blank";
    return "";
}

TEST(LuTextureViewerGuiTest, CubeMapsAndVolumesShowTheirPictures)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();

    // The cube map from its file: the cross of its six faces.
    const int cube = OpenViewer(program, kTreePath, "environmentMap");
    ASSERT_NE(0, cube) << program.Error();
    EXPECT_EQ("Cubemap: 64 x 64 x 64", program.WidgetText(LuEditorInPane(cube, "texture > info")));
    EXPECT_EQ("", CrossProblem(program, cube));
    program.Screenshot("LuTextureViewer_cube_cross",
                       LuEditorInPane(cube, "LuDockPaneEditorWindow"));

    // The volume (its effect unfolded first): its middle slice, its depth named.
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, "Environment/Environment/Wood_HLSL"));
    ASSERT_TRUE(program.Key("Right"));
    const int volume = OpenViewer(program, "Environment/Environment/Wood_HLSL/woodMap", "woodMap");
    ASSERT_NE(0, volume) << program.Error();
    EXPECT_EQ("3D Texture: 32 x 32 x 32\nslice 16 shown",
              program.WidgetText(LuEditorInPane(volume, "texture > info")));
    EXPECT_NE("No Preview", program.WidgetText(LuEditorInPane(volume, "texture > preview")));
    program.Screenshot("LuTextureViewer_volume_slice",
                       LuEditorInPane(volume, "LuDockPaneEditorWindow"));

    // The cube map generated by the texture generator (it has no file then): still its cross.
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kTreePath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Generator", "Procedural Texture Generator"}))
        << program.Error();
    ASSERT_TRUE(program.WaitForMdiChild("Procedural texture generator: environmentMap"))
        << program.Error();
    // An edge of 32 typed, then generated.
    ASSERT_TRUE(program.Click("@mdi > LuTextureGeneratorWindow > WidthEdit"));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("32"));
    ASSERT_TRUE(program.Click("@mdi > LuTextureGeneratorWindow > GenerateButton"));
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeAttribute(kNode, "FILE_NAME").empty(); }))
        << program.NodeAttribute(kNode, "FILE_NAME");
    EXPECT_TRUE(program.WaitFor([&] {
        return program.WidgetText(LuEditorInPane(cube, "texture > info")) ==
               "Cubemap: 32 x 32 x 32";
    })) << program.WidgetText(LuEditorInPane(cube, "texture > info"));
    EXPECT_EQ("", CrossProblem(program, cube));
    program.Screenshot("LuTextureViewer_generated_cube",
                       LuEditorInPane(cube, "LuDockPaneEditorWindow"));
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

// "Browse..." opens in the texture's folder, where a file is chosen by its name alone; the
// texture then stores it relative to the workspace, as the tree stores files.
TEST(LuTextureViewerGuiTest, BrowseStartsInTheTexturesFolderAndStoresARelativeName)
{
    LuProgramOptions options;
    options.workspace = "Environment.luw";
    options.prepare = [](const std::filesystem::path &folder) {
        const std::filesystem::path textures = folder / "Examples" / "Media" / "Textures";
        std::filesystem::copy_file(textures / "Cube.dds", textures / "Sky.dds");
    };
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    const int pane = OpenViewer(program, kTreePath, "environmentMap");
    ASSERT_NE(0, pane) << program.Error();
    ASSERT_TRUE(program.Click(LuEditorInPane(pane, "texture > QPushButton{Browse...}")));
    ASSERT_TRUE(
        program.WaitFor([&] { return program.WidgetExists("QFileDialog > fileNameEdit"); }));
    const std::string folder = (program.ExamplesFolder() / "Media" / "Textures").string();
    EXPECT_EQ(folder, program.WidgetText("QFileDialog > lookInCombo"));
    EXPECT_EQ("", program.WidgetText("QFileDialog > fileNameEdit"));
    program.ScreenshotScreen("LuTextureViewer_browse");
    ASSERT_TRUE(program.AnswerFileDialog("Sky.dds")) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeAttribute(kNode, "FILE_NAME") == ".\\Media\\Textures\\Sky.dds";
    })) << program.NodeAttribute(kNode, "FILE_NAME")
        << "\n"
        << program.DialogText();
    EXPECT_EQ(".\\Media\\Textures\\Sky.dds",
              program.WidgetText(LuEditorInPane(pane, "texture > QLineEdit")));
    EXPECT_EQ("", CrossProblem(program, pane));
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

// Cancel puts back what the texture held when the user began the edit, not what it held when
// the pane came up: here the pane comes back with a saved workspace, the texture is generated,
// the viewer is opened on it again and cancelled. The generated texture stays, and Undo and
// Redo take the generation back and bring it again. A file given in the viewer and cancelled
// leaves the generated texture whole, its settings too, and Undo brings the file again.
TEST(LuTextureViewerGuiTest, CancelKeepsAGenerationMadeAfterThePaneCameBackWithTheWorkspace)
{
    const std::string node = "Environment/Reflection_HLSL/environmentMap";
    const char generatorGuid[] = "PLUGIN_GUID=\"5be9ce61-89a1-4520-980c-044a0b23f33d\"";
    std::filesystem::path folder;
    {
        LuProgramDriver program("Environment.luw");
        ASSERT_TRUE(program.Start()) << program.Error();
        program.KeepFolder();
        folder = program.Folder();
        ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
        ASSERT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, "environmentMap"); }));
        ASSERT_TRUE(program.ChooseMenu({"File", "Save"})) << program.Error();
        ASSERT_TRUE(program.WaitFor([&] { return !LuEditorWorkspaceModified(program); }));
        EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
    }
    LuProgramOptions options;
    options.folder = folder;
    options.workspace = "Environment.luw";
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    int pane = 0;
    ASSERT_TRUE(program.WaitFor([&] { return (pane = LuEditorPaneID(program, "environmentMap")); }))
        << "the pane comes back with the workspace";
    ASSERT_EQ(".\\Media\\Textures\\Cube.dds", program.NodeAttribute(node, "FILE_NAME"));

    // The generator makes the cube map: no file any more, the generator's settings in it.
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kTreePath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Generator", "Procedural Texture Generator"}))
        << program.Error();
    const std::string generate = "CLuMDIChildFrame{Procedural texture generator: environmentMap} > "
                                 "LuTextureGeneratorWindow > GenerateButton";
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(generate); }));
    ASSERT_TRUE(program.Click(generate)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] {
        return program.OutputText().find("Done.") != std::string::npos;
    })) << program.OutputText();
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeAttribute(node, "FILE_NAME").empty(); }));
    ASSERT_NE(std::string::npos, program.NodeXml(node).find(generatorGuid));

    // The viewer opened on the texture again, then cancelled: the generation stays.
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, "environmentMap") == pane; }));
    ASSERT_TRUE(program.Click(LuEditorInPane(pane, "QPushButton{Cancel}"))) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, "environmentMap") == 0; }));
    program.Settle(200);
    EXPECT_EQ("", program.NodeAttribute(node, "FILE_NAME"));
    EXPECT_NE(std::string::npos, program.NodeXml(node).find(generatorGuid))
        << program.NodeXml(node).substr(0, 600);

    // Undo takes the generation back (the file again), Redo brings it again.
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeAttribute(node, "FILE_NAME") == ".\\Media\\Textures\\Cube.dds";
    })) << program.NodeXml(node).substr(0, 600);
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Redo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(node, "FILE_NAME").empty(); }));
    EXPECT_NE(std::string::npos, program.NodeXml(node).find(generatorGuid));

    // A file given in the viewer drops the generator's settings; Cancel brings them back with
    // the texture's state, and Undo brings the cancelled file again.
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, "environmentMap") == pane; }));
    ASSERT_TRUE(program.Click(LuEditorInPane(pane, "texture > QPushButton{Browse...}")));
    const std::string other =
        (program.ExamplesFolder() / "Media" / "Textures" / "Cube.dds").string();
    ASSERT_TRUE(program.AnswerFileDialog(other)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return !program.NodeAttribute(node, "FILE_NAME").empty(); }));
    ASSERT_EQ(std::string::npos, program.NodeXml(node).find(generatorGuid));
    ASSERT_TRUE(program.Click(LuEditorInPane(pane, "QPushButton{Cancel}"))) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, "environmentMap") == 0; }));
    EXPECT_EQ("", program.NodeAttribute(node, "FILE_NAME"));
    EXPECT_NE(std::string::npos, program.NodeXml(node).find(generatorGuid));
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return !program.NodeAttribute(node, "FILE_NAME").empty(); }))
        << "the cancelled file does not come back";
    program.Screenshot("LuTextureViewer_after_cancel", "@main");
    EXPECT_EQ("", LuCloseWithoutSaving(program));
    std::filesystem::remove_all(folder);
}

// A DDS file with the extended header of Direct3D 10, which no loader of the program reads.
std::string Direct3D10CubeMap()
{
    std::string bytes = "DDS ";
    auto put = [&bytes](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const uint32_t side = 4, fourCC = 'D' | 'X' << 8 | '1' << 16 | '0' << 24;
    // Size, flags (caps, height, width, pixel format), sides, pitch, depth, levels, reserved.
    for (uint32_t value : {124u, 0x1007u, side, side, 0u, 0u, 1u})
        put(value);
    for (int i = 0; i < 11; ++i)
        put(0);
    // The pixel format: only its four-character code.
    for (uint32_t value : {32u, 0x4u, fourCC, 0u, 0u, 0u, 0u, 0u})
        put(value);
    // Caps: a complex texture, a cube map of six faces.
    for (uint32_t value : {0x1008u, 0xFE00u, 0u, 0u, 0u})
        put(value);
    // The extension: R8G8B8A8, a 2D resource, a cube, one in the array.
    for (uint32_t value : {28u, 3u, 4u, 1u, 0u})
        put(value);
    bytes += std::string(6 * 4 * 4 * 4, '\x40');
    return bytes;
}

// A texture whose file is there but that no loader reads keeps its file when the workspace
// opens, though a file of its name lies in the default texture folder: nobody says the file was
// not found, the Output pane says why it did not load, and the viewer shows the file.
TEST(LuTextureViewerGuiTest, AFileNoLoaderReadsKeepsItsPlaceAndTheOutputSaysWhy)
{
    LuProgramOptions options;
    options.workspace = "Environment.luw";
    options.waitForWorkspace = false;
    options.prepare = [](const std::filesystem::path &folder) {
        const std::filesystem::path examples = folder / "Examples";
        std::filesystem::create_directories(examples / "Media" / "Textures" / "Broken");
        std::ofstream(examples / "Media" / "Textures" / "Broken" / "Cube.dds", std::ios::binary)
            << Direct3D10CubeMap();
        QFile file(QString::fromStdString((examples / "Environment.luw").string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        const QString stored = QStringLiteral("FILE_NAME=\".\\Media\\Textures\\Cube.dds\"");
        ASSERT_TRUE(text.contains(stored));
        text.replace(text.indexOf(stored), stored.size(),
                     QStringLiteral("FILE_NAME=\".\\Media\\Textures\\Broken\\Cube.dds\""));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    };
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.WaitFor(
        [&] {
            return program.State()[QStringLiteral("modal")].isObject() ||
                   program.WaitUntilStarted(1);
        },
        60));
    const std::string box = program.DialogText();
    EXPECT_EQ("", box) << "a message box during the load";
    if (!box.empty())
        program.PressDialogButton("OK");
    ASSERT_TRUE(program.WaitUntilStarted()) << program.Error();

    const std::string node = "Environment/Reflection_HLSL/environmentMap";
    EXPECT_EQ(".\\Media\\Textures\\Broken\\Cube.dds", program.NodeAttribute(node, "FILE_NAME"));
    const std::string output = program.OutputText();
    EXPECT_NE(std::string::npos,
              output.find("Broken/Cube.dds\"...FAILED: the DDS file has the extended header of "
                          "Direct3D 10 and later"))
        << output;
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    int pane = 0;
    ASSERT_TRUE(
        program.WaitFor([&] { return (pane = LuEditorPaneID(program, "environmentMap")); }));
    EXPECT_NE(std::string::npos,
              program.WidgetText(LuEditorInPane(pane, "texture > QLineEdit")).find("Broken"))
        << program.WidgetText(LuEditorInPane(pane, "texture > QLineEdit"));
    program.Screenshot("LuTextureViewer_unreadable_file", "@main");
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

} // namespace
