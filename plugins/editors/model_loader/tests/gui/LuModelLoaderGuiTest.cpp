// The model file editor in the running program: opening a model asks for a file in the open
// dialog, the chosen file is stored relative to the workspace, and Undo from the Edit menu puts
// the old one back.
#include "LuEditorProgramTest.h"

#include <gtest/gtest.h>

namespace {

const char kNode[] = "Environment/Reflection_HLSL/Sphere";
const char kModelPath[] = "Environment/Environment/Reflection_HLSL/Sphere";

TEST(LuModelLoaderGuiTest, AChosenModelFileIsStoredRelativeAndUndone)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_EQ(".\\Media\\Models\\Sphere.x", program.NodeAttribute(kNode, "FILE_NAME"));
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kModelPath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Edit With", "Model Loader"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.DialogTitle() == "Open Model for Sphere"; }))
        << program.DialogTitle();
    program.ScreenshotScreen("LuModelLoader_dialog");
    EXPECT_EQ("Sphere.x", program.WidgetText("@modal > fileNameEdit"));
    // The dialog starts where the model's file lies, proposing it; another file is typed.
    const std::string torus = (program.ExamplesFolder() / "Media" / "Models" / "Torus.x").string();
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(program.Type(torus));
    ASSERT_TRUE(program.Key("Return"));
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeAttribute(kNode, "FILE_NAME") == ".\\Media\\Models\\Torus.x";
    })) << program.NodeAttribute(kNode, "FILE_NAME");
    EXPECT_TRUE(LuEditorWorkspaceModified(program));
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeAttribute(kNode, "FILE_NAME") == ".\\Media\\Models\\Sphere.x";
    })) << program.NodeAttribute(kNode, "FILE_NAME");
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

} // namespace
