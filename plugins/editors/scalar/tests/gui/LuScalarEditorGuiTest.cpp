// The scalar editor in the running program: opened from the workspace tree, a float typed into
// its value edit (clamped into the range), undone from the Edit menu, Enter keeping the editor
// open, Escape cancelling every edit of the session and closing the pane.
#include "LuEditorProgramTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const char kNode[] = "Environment/Reflection_HLSL/fresnelPower";
const char kTreePath[] = "Environment/Environment/Reflection_HLSL/fresnelPower";

TEST(LuScalarEditorGuiTest, EditingAFloatWithUndoEnterAndEscape)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_DOUBLE_EQ(3.0, LuEditorNodeNumber(program, kNode, "VALUE"));

    // A double-click on the variable opens its editor in a pane titled with its name, and
    // the value edit takes the focus.
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    int pane = 0;
    ASSERT_TRUE(program.WaitFor([&] { return (pane = LuEditorPaneID(program, "fresnelPower")); }))
        << program.Error();
    const std::string value = LuEditorInPane(pane, "value");
    ASSERT_TRUE(program.WaitFor([&] { return program.FocusName() == "value"; }))
        << program.FocusPath();
    EXPECT_EQ("3.0", program.WidgetText(value));
    EXPECT_EQ("0.5", program.WidgetText(LuEditorInPane(pane, "minimum")));
    EXPECT_EQ("8.0", program.WidgetText(LuEditorInPane(pane, "maximum")));

    // Typing writes the variable at once.
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("5.25"));
    EXPECT_DOUBLE_EQ(5.25, LuEditorNodeNumber(program, kNode, "VALUE"));
    EXPECT_TRUE(program.CanUndo());
    // The edit is the workspace's: closing the program would ask to save it.
    EXPECT_TRUE(LuEditorWorkspaceModified(program));

    // Enter commits the number and keeps the editor open with the focus in the edit.
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_NE(0, LuEditorPaneID(program, "fresnelPower"));
    EXPECT_EQ("value", program.FocusName());
    program.Screenshot("LuScalarEditor_edited", LuEditorInPane(pane, "LuDockPaneEditorWindow"));

    // Edit > Undo takes the typing back as one step; the edit shows the restored value.
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return LuEditorNodeNumber(program, kNode, "VALUE") == 3.0; }))
        << program.NodeAttribute(kNode, "VALUE");
    EXPECT_TRUE(program.WaitFor([&] { return program.WidgetText(value) == "3.0"; }))
        << program.WidgetText(value);
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Redo"})) << program.Error();
    EXPECT_TRUE(
        program.WaitFor([&] { return LuEditorNodeNumber(program, kNode, "VALUE") == 5.25; }));

    // A number above the range is pulled to the maximum (the variable is clamped).
    ASSERT_TRUE(program.Click(value));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("20"));
    EXPECT_DOUBLE_EQ(8.0, LuEditorNodeNumber(program, kNode, "VALUE"));

    // The clamp box off, then a number outside the range stays as typed.
    ASSERT_TRUE(program.Click(LuEditorInPane(pane, "clamp")));
    EXPECT_EQ("FALSE", program.NodeAttribute(kNode, "CLAMP"));
    ASSERT_TRUE(program.Click(value));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("12"));
    EXPECT_DOUBLE_EQ(12.0, LuEditorNodeNumber(program, kNode, "VALUE"));
    program.Screenshot("LuScalarEditor_unclamped", LuEditorInPane(pane, "LuDockPaneEditorWindow"));

    // Escape cancels: value and clamp return to what they were when the editor opened, and
    // the pane closes.
    ASSERT_TRUE(program.Key("Escape"));
    EXPECT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, "fresnelPower") == 0; }));
    EXPECT_DOUBLE_EQ(3.0, LuEditorNodeNumber(program, kNode, "VALUE"));
    EXPECT_EQ("TRUE", program.NodeAttribute(kNode, "CLAMP"));

    // Opened again, the editor comes back in the same pane.
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, "fresnelPower") == pane; }));
    program.Screenshot("LuScalarEditor_main", "@main");
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

// The value's, minimum's and maximum's sliders show where they cover no other control of the
// editor (OK and Cancel among them) and stay on the screen.
TEST(LuScalarEditorGuiTest, SlidersCoverNoControlAndStayOnTheScreen)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    int pane = 0;
    ASSERT_TRUE(program.WaitFor([&] { return (pane = LuEditorPaneID(program, "fresnelPower")); }))
        << program.Error();
    const std::vector<std::string> controls = {"value",   "clamp",           "minimum",
                                               "maximum", "QPushButton{OK}", "QPushButton{Cancel}"};
    for (const char *edit : {"value", "minimum", "maximum"}) {
        SCOPED_TRACE(edit);
        ASSERT_TRUE(program.Click(LuEditorInPane(pane, edit)));
        ASSERT_TRUE(program.WaitFor([&] { return program.FocusName() == edit; }))
            << program.FocusPath();
        EXPECT_EQ("", LuSliderProblem(program, pane, edit, controls));
    }
    program.ScreenshotScreen("LuScalarEditor_maximum_slider");
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

} // namespace
