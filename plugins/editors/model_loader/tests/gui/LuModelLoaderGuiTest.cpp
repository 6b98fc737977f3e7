// The model file editor in the running program: opening a model asks for a file in the open
// dialog, the chosen file is stored relative to the workspace, and Undo from the Edit menu puts
// the old one back.
#include "LuEditorProgramTest.h"

#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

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

// The Environment example with the first half of its torus written as a file of the models
// folder under the name: a .x file that ends in the middle of its mesh.
LuProgramOptions WithTruncatedModel(const std::string &name)
{
    LuProgramOptions options;
    options.workspace = "Environment.luw";
    options.prepare = [name](const std::filesystem::path &folder) {
        const std::filesystem::path models = folder / "Examples" / "Media" / "Models";
        std::ifstream in(models / "Torus.x", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        ASSERT_GT(text.size(), 1000u);
        std::ofstream(models / name, std::ios::binary) << text.substr(0, text.size() / 2);
    };
    return options;
}

// Lit pixels of the preview's middle, where the example's sphere lies.
int LitMiddle(const QImage &image)
{
    int lit = 0;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) {
            const QRgb pixel = image.pixel(x, y);
            lit += qRed(pixel) > 24 || qGreen(pixel) > 24 || qBlue(pixel) > 24;
        }
    return lit;
}

const char kPreview[] = "DirectX 9.0 Preview Window";

// A file chosen in the model loader that does not load leaves the model its file and its
// geometry (the preview still shows the sphere), and a message box says why.
TEST(LuModelLoaderGuiTest, AFileThatDoesNotLoadLeavesTheModelAsItWasAndSaysWhy)
{
    LuProgramDriver program(WithTruncatedModel("Truncated.x"));
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return LitMiddle(program.Grab(kPreview)) > 2000; }))
        << "the sphere shows";
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kModelPath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Edit With", "Model Loader"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.DialogTitle() == "Open Model for Sphere"; }));
    ASSERT_TRUE(program.Key("Ctrl+a"));
    ASSERT_TRUE(
        program.Type((program.ExamplesFolder() / "Media" / "Models" / "Truncated.x").string()));
    ASSERT_TRUE(program.Key("Return"));
    ASSERT_TRUE(program.WaitForDialog("could not load the model file")) << program.DialogText();
    const std::string text = program.DialogText();
    EXPECT_NE(std::string::npos, text.find("Truncated.x")) << text;
    EXPECT_NE(std::string::npos, text.find("\"Sphere\" keeps the model it has")) << text;
    program.ScreenshotScreen("LuModelLoader_refused");
    ASSERT_TRUE(program.PressDialogButton("OK")) << program.Error();
    EXPECT_EQ(".\\Media\\Models\\Sphere.x", program.NodeAttribute(kNode, "FILE_NAME"));
    EXPECT_FALSE(program.CanUndo());
    EXPECT_GT(LitMiddle(program.Grab(kPreview)), 2000) << "the sphere is gone";
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

// A workspace whose model file does not load: the load names the reader's reason, and the
// preview tells why the pass draws nothing.
TEST(LuModelLoaderGuiTest, AModelFileThatDoesNotLoadIsReportedWithThePass)
{
    LuProgramDriver program(WithTruncatedModel("Sphere.x"));
    ASSERT_TRUE(program.Start()) << program.Error();
    std::string output;
    EXPECT_TRUE(program.WaitFor([&] {
        output = program.OutputText();
        return output.find("Invalid model file for model data 'Sphere' in pass 'Pass 0") !=
               std::string::npos;
    })) << output;
    const size_t load = output.find("Models/Sphere.x\"...FAILED: ");
    ASSERT_NE(std::string::npos, load) << output;
    EXPECT_EQ(std::string::npos, output.find("no loader could read the file", load))
        << "the reader's reason: " << output.substr(load, 200);
    program.Screenshot("LuModelLoader_invalid_model", kPreview);
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

} // namespace
