// The render target editor in the running program, on a render target the user adds to a pass:
// the colour clear switched off (its swatch disabled) and on, the colour picker opened once for
// two clicks, the depth clear value held inside 0 to 1, Undo, and Escape restoring the target.
#include "LuEditorProgramTest.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const char kPassPath[] = "Environment/Environment/Reflection_HLSL/Pass 0";
const char kNode[] = "Environment/Reflection_HLSL/Pass 0/RenderTarget0";
const char kTreePath[] = "Environment/Environment/Reflection_HLSL/Pass 0/RenderTarget0";
const char kDialog[] = "CLuRenderTargetEditorWindow";

std::string In(const std::string &step)
{
    return std::string(kDialog) + " > " + step;
}

int Pickers(LuProgramDriver &program)
{
    int count = 0;
    for (const QJsonValue &window : program.Windows())
        if (window.toObject()[QStringLiteral("title")].toString().endsWith(
                QStringLiteral(": Clear Color")))
            ++count;
    return count;
}

TEST(LuRenderTargetEditorGuiTest, ClearFlagsColourPickerDepthUndoAndEscape)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kPassPath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Add Render Target"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists(kNode); }))
        << program.WorkspaceTree();
    const std::string colorClear = program.NodeAttribute(kNode, "COLOR_CLEAR");
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(kDialog); }));

    // The colour clear box: off disables the swatch, on enables it again.
    ASSERT_TRUE(program.Click(In("colorClear")));
    EXPECT_NE(colorClear, program.NodeAttribute(kNode, "COLOR_CLEAR"));
    const bool cleared = program.NodeAttribute(kNode, "COLOR_CLEAR") == "TRUE";
    EXPECT_EQ(cleared, program.Widget(In("clearColor"))[QStringLiteral("enabled")].toBool());
    if (!cleared) {
        ASSERT_TRUE(program.Click(In("colorClear")));
    }
    EXPECT_TRUE(program.Widget(In("clearColor"))[QStringLiteral("enabled")].toBool());

    // The depth clear value: a number above 1 is held at 1 (the depth buffer's range).
    if (program.NodeAttribute(kNode, "DEPTH_CLEAR") != "TRUE") {
        ASSERT_TRUE(program.Click(In("depthClear")));
    }
    ASSERT_TRUE(program.Click(In("depth")));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("0.25"));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeAttribute(kNode, "DEPTH_CLEAR_VALUE") == "0.250000";
    })) << program.NodeAttribute(kNode, "DEPTH_CLEAR_VALUE");
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("1.5"));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeAttribute(kNode, "DEPTH_CLEAR_VALUE") == "1.000000";
    })) << program.NodeAttribute(kNode, "DEPTH_CLEAR_VALUE");
    EXPECT_TRUE(program.WidgetExists(kDialog)); // Enter in the value keeps the dialog
    program.Screenshot("LuRenderTargetEditor_dialog", kDialog);

    // Undo takes the last edit back.
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeAttribute(kNode, "DEPTH_CLEAR_VALUE") == "0.250000";
    })) << program.NodeAttribute(kNode, "DEPTH_CLEAR_VALUE");

    // The swatch opens one picker; a second click only brings it forward.
    ASSERT_TRUE(program.Click(In("clearColor")));
    EXPECT_TRUE(program.WaitFor([&] { return Pickers(program) == 1; }));
    ASSERT_TRUE(program.Click(In("clearColor")));
    program.Settle(100);
    EXPECT_EQ(1, Pickers(program));
    program.ScreenshotScreen("LuRenderTargetEditor_picker");

    // Escape: everything as it was when the editor opened; the picker goes with the dialog.
    ASSERT_TRUE(program.Click(In("colorClear")));
    ASSERT_TRUE(program.Key("Escape"));
    EXPECT_TRUE(program.WaitFor([&] { return !program.WidgetExists(kDialog); }));
    EXPECT_EQ(colorClear, program.NodeAttribute(kNode, "COLOR_CLEAR"));
    EXPECT_EQ(0, Pickers(program));
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

} // namespace
