// The renderable texture editor in the running program, on a renderable texture the user adds
// from the tree's menu: a typed size (committed when the edit is left, clamped), the switch to
// viewport dimensions with its power-of-two question answered "No", the format chosen from the
// list, Undo from the Edit menu, and Escape restoring the texture.
#include "LuEditorProgramTest.h"

#include <gtest/gtest.h>

namespace {

const char kNode[] = "Environment/Reflection_HLSL/renderTexture";
const char kEffectPath[] = "Environment/Environment/Reflection_HLSL";
const char kTreePath[] = "Environment/Environment/Reflection_HLSL/renderTexture";
const char kDialog[] = "CLuRenderableTextureEditorWindow";

std::string In(const std::string &step)
{
    return std::string(kDialog) + " > " + step;
}

TEST(LuRenderableTextureEditorGuiTest, SizeViewportQuestionFormatUndoAndEscape)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kEffectPath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Add Texture", "Add Renderable Texture"}))
        << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists(kNode); }))
        << program.WorkspaceTree();
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(kDialog); }));
    EXPECT_EQ("renderTexture",
              program.Widget(kDialog)[QStringLiteral("title")].toString().toStdString());
    EXPECT_EQ("A8R8G8B8", program.WidgetText(In("format")));
    // The default workspace's template makes it follow the viewport, without mip maps: the
    // ratio edits take the focus, the size edits are off.
    ASSERT_EQ("TRUE", program.NodeAttribute(kNode, "USE_VIEWPORT_DIMENSIONS"));
    EXPECT_TRUE(program.WaitFor([&] { return program.FocusName() == "widthRatio"; }))
        << program.FocusPath();
    EXPECT_FALSE(program.Widget(In("width"))[QStringLiteral("enabled")].toBool());

    // A fixed size, and mip maps on.
    ASSERT_TRUE(program.Click(In("useViewport")));
    EXPECT_EQ("FALSE", program.NodeAttribute(kNode, "USE_VIEWPORT_DIMENSIONS"));
    ASSERT_TRUE(program.Click(In("mipMaps")));
    EXPECT_EQ("TRUE", program.NodeAttribute(kNode, "GENERATE_MIPMAPS"));

    // A width typed and left with Tab: stored; a height of 5000 is held at 2048.
    ASSERT_TRUE(program.Click(In("width")));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("300"));
    EXPECT_EQ("512", program.NodeAttribute(kNode, "WIDTH")); // not before the edit is left
    ASSERT_TRUE(program.Key("Tab"));
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(kNode, "WIDTH") == "300"; }));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("5000"));
    // Enter commits the edit in focus and keeps the dialog open.
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(kNode, "HEIGHT") == "2048"; }));
    EXPECT_EQ("2048", program.WidgetText(In("height")));
    EXPECT_TRUE(program.WidgetExists(kDialog));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type("200"));
    ASSERT_TRUE(program.Key("Tab"));
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(kNode, "HEIGHT") == "200"; }));

    // Viewport dimensions with neither side a power of two and mip maps on: the question; No
    // keeps mip maps and promotes the size.
    ASSERT_TRUE(program.Click(In("useViewport")));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.DialogText().find("power of two") != std::string::npos;
    })) << program.DialogText();
    EXPECT_NE(std::string::npos, program.DialogText().find("largets power-of-two value"));
    program.ScreenshotScreen("LuRenderableTextureEditor_question");
    ASSERT_TRUE(program.PressDialogButton("No")) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(kNode, "WIDTH") == "512"; }));
    EXPECT_EQ("256", program.NodeAttribute(kNode, "HEIGHT"));
    EXPECT_EQ("TRUE", program.NodeAttribute(kNode, "USE_VIEWPORT_DIMENSIONS"));
    EXPECT_NE(std::string::npos, program.OutputText().find(
                                     "Keeping mip map chain for renderable texture "
                                     "'renderTexture' but new texture dimensions are 512 x 256."));
    // Unchecked: the fixed size from before comes back.
    ASSERT_TRUE(program.Click(In("useViewport")));
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(kNode, "WIDTH") == "300"; }));
    EXPECT_EQ("200", program.NodeAttribute(kNode, "HEIGHT"));

    // A format from the list.
    ASSERT_TRUE(program.Click(In("format")));
    ASSERT_TRUE(program.Key("Home"));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(kNode, "FORMAT") == "20"; }));
    program.Screenshot("LuRenderableTextureEditor_dialog", kDialog);

    // Undo takes the format back.
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeAttribute(kNode, "FORMAT") == "21"; }));

    // Escape: the texture as it was when the editor opened, and the dialog goes.
    ASSERT_TRUE(program.Click(In("height")));
    ASSERT_TRUE(program.Key("Escape"));
    EXPECT_TRUE(program.WaitFor([&] { return !program.WidgetExists(kDialog); }));
    EXPECT_EQ("512", program.NodeAttribute(kNode, "WIDTH"));
    EXPECT_EQ("512", program.NodeAttribute(kNode, "HEIGHT"));
    EXPECT_EQ("TRUE", program.NodeAttribute(kNode, "USE_VIEWPORT_DIMENSIONS"));
    EXPECT_EQ("FALSE", program.NodeAttribute(kNode, "GENERATE_MIPMAPS"));
    program.Screenshot("LuRenderableTextureEditor_main", "@main");
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

// Enter closes the dialog as OK does, except in the numeric edits, where it commits the number
// and keeps the dialog open; each control takes the focus as a user moves it there with Tab.
TEST(LuRenderableTextureEditorGuiTest, EnterClosesTheDialogOutsideTheNumericEdits)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kEffectPath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Add Texture", "Add Renderable Texture"}))
        << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists(kNode); }));
    const struct
    {
        const char *control;
        bool staysOpen;
    } cases[] = {
        {"useViewport", false}, {"mipMaps", false},    {"format", false},
        {"widthRatio", true},   {"heightRatio", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        if (!program.WidgetExists(kDialog)) {
            ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
            ASSERT_TRUE(program.WaitFor([&] { return program.FocusName() == "widthRatio"; }))
                << program.FocusPath();
        }
        for (int i = 0; i < 12 && program.FocusName() != c.control; ++i)
            ASSERT_TRUE(program.Key("Tab"));
        ASSERT_EQ(c.control, program.FocusName()) << program.FocusPath();
        ASSERT_TRUE(program.Key("Return"));
        program.Settle(100);
        EXPECT_EQ(c.staysOpen, program.WidgetExists(kDialog));
    }
    // Enter changed nothing: the texture is as the tree made it.
    EXPECT_EQ("TRUE", program.NodeAttribute(kNode, "USE_VIEWPORT_DIMENSIONS"));
    EXPECT_EQ("FALSE", program.NodeAttribute(kNode, "GENERATE_MIPMAPS"));
    EXPECT_EQ("21", program.NodeAttribute(kNode, "FORMAT"));
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

} // namespace
