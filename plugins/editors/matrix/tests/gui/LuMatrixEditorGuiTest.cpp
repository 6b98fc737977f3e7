// The matrix editor in the running program, on a matrix the user adds from the tree's menu (the
// examples' matrices carry semantics, whose values the program sets): an element typed into the
// grid, the identity button, both undone from the Edit menu with the grid following, OK keeping
// the edits, Escape cancelling them, and undoing the addition closing the editor.
#include "LuEditorProgramTest.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

const char kNode[] = "Environment/Reflection_HLSL/f4x4MyMatrix";
const char kEffectPath[] = "Environment/Environment/Reflection_HLSL";
const char kTreePath[] = "Environment/Environment/Reflection_HLSL/f4x4MyMatrix";
const char kTitle[] = "f4x4MyMatrix";

double Element(LuProgramDriver &program, int k)
{
    return LuEditorNodeNumber(program, kNode, "VALUE_" + std::to_string(k));
}

TEST(LuMatrixEditorGuiTest, EditingAMatrixWithUndoOKAndEscape)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kEffectPath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Add Variable", "Matrix", "Float(4x4)"}))
        << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists(kNode); }))
        << program.WorkspaceTree();
    ASSERT_EQ(0.0, Element(program, 4));

    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    int pane = 0;
    ASSERT_TRUE(program.WaitFor([&] { return (pane = LuEditorPaneID(program, kTitle)); }));
    ASSERT_TRUE(program.WaitFor([&] { return program.FocusName() == "element0"; }))
        << program.FocusPath();
    EXPECT_EQ("1.0", program.WidgetText(LuEditorInPane(pane, "element0")));

    // The edit in the second row, first column is element 4. The focused edit's slider shows
    // below it, over the top of the edit below: the click goes to the edit's lower part.
    const std::string element4 = LuEditorInPane(pane, "element4");
    const QRect cell = program.WidgetRect(element4);
    ASSERT_TRUE(program.Click(element4, QPoint(cell.width() / 2, cell.height() - 4)));
    ASSERT_EQ("element4", program.FocusName());
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("2.5"));
    EXPECT_EQ(2.5, Element(program, 4));
    // Enter keeps the editor open.
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_EQ(pane, LuEditorPaneID(program, kTitle));
    program.Screenshot("LuMatrixEditor_edited", LuEditorInPane(pane, "LuDockPaneEditorWindow"));

    // The identity button sets every element; Undo takes it back, then the typing.
    ASSERT_TRUE(program.Click(LuEditorInPane(pane, "identity")));
    EXPECT_EQ(0.0, Element(program, 4));
    EXPECT_EQ("0.0", program.WidgetText(element4));
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Element(program, 4) == 2.5; }));
    EXPECT_TRUE(program.WaitFor([&] { return program.WidgetText(element4) == "2.5"; }))
        << program.WidgetText(element4);
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Element(program, 4) == 0.0; }));
    EXPECT_TRUE(program.NodeExists(kNode));

    // Typing again, then OK: the pane closes and the edit stays.
    const std::string element15 = LuEditorInPane(pane, "element15");
    ASSERT_TRUE(program.Click(element15, QPoint(cell.width() / 2, cell.height() - 4)));
    ASSERT_EQ("element15", program.FocusName());
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("4"));
    ASSERT_TRUE(program.Click(LuEditorInPane(pane, "QPushButton{OK}")));
    EXPECT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, kTitle) == 0; }));
    EXPECT_EQ(4.0, Element(program, 15));

    // Reopened in the same pane; a change and Escape restore the matrix as it was on opening.
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, kTitle) == pane; }));
    ASSERT_TRUE(program.WaitFor([&] { return program.FocusName() == "element0"; }));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("-7"));
    EXPECT_EQ(-7.0, Element(program, 0));
    program.Screenshot("LuMatrixEditor_main", "@main");
    ASSERT_TRUE(program.Key("Escape"));
    EXPECT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, kTitle) == 0; }));
    EXPECT_EQ(1.0, Element(program, 0));
    EXPECT_EQ(4.0, Element(program, 15));

    // Open again, then undo everything down to the matrix's addition: the matrix goes, and
    // its editor with it.
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, kTitle) == pane; }));
    for (int i = 0; i < 10 && program.NodeExists(kNode) && program.CanUndo(); ++i)
        ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_FALSE(program.NodeExists(kNode));
    EXPECT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, kTitle) == 0; }));
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

// Each element's slider shows where it covers no other element and no button of the editor,
// and stays on the screen, for the last column too.
TEST(LuMatrixEditorGuiTest, SlidersCoverNoControlAndStayOnTheScreen)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kEffectPath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Add Variable", "Matrix", "Float(4x4)"}))
        << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists(kNode); }));
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    int pane = 0;
    ASSERT_TRUE(program.WaitFor([&] { return (pane = LuEditorPaneID(program, kTitle)); }));
    ASSERT_TRUE(program.WaitFor([&] { return program.FocusName() == "element0"; }))
        << program.FocusPath();
    std::vector<std::string> controls = {"identity", "QPushButton{OK}", "QPushButton{Cancel}"};
    for (int k = 0; k < 16; ++k)
        controls.push_back("element" + std::to_string(k));
    // Tab goes from element to element.
    for (int k = 0; k < 16; ++k) {
        const std::string element = "element" + std::to_string(k);
        ASSERT_TRUE(program.WaitFor([&] { return program.FocusName() == element; }))
            << program.FocusPath();
        EXPECT_EQ("", LuSliderProblem(program, pane, element, controls));
        if (k == 15)
            program.ScreenshotScreen("LuMatrixEditor_last_slider");
        ASSERT_TRUE(program.Key("Tab"));
    }
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

} // namespace
