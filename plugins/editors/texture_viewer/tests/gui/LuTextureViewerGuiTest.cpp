// The texture viewer in the running program: a cube map of the example opened from the tree in
// a docking pane with its file shown by the texture control, its origin changed there and
// undone from the Edit menu, the pane following the node's rename, and Cancel closing it while
// keeping the name.
#include "LuEditorProgramTest.h"

#include <gtest/gtest.h>

namespace {

const char kTreePath[] = "Environment/Environment/Reflection_HLSL/environmentMap";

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

} // namespace
