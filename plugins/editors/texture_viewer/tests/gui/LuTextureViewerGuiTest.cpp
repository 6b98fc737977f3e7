// The texture viewer in the running program: a cube map of the example opened from the tree in
// a docking pane with its file shown by the texture control, its origin changed there and
// undone from the Edit menu, the pane following the node's rename, and Cancel closing it while
// keeping the name.
#include "LuEditorProgramTest.h"

#include <QImage>
#include <filesystem>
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

} // namespace
