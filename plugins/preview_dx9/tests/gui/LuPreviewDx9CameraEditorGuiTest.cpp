// The camera editor the preview's "Camera Settings" opens goes with the preview: for an effect
// without a camera of its own the editor edits the preview's camera, which the preview takes
// with it when it closes. (A camera editor of the tests stands in for one: the program has
// none.)
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramDriver.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

const char kEditorTitle[] = "Camera: DirectX Preview Window Camera";

// The Direct3D effect without an active camera: the preview looks through its own.
void WithoutActiveCamera(const std::filesystem::path &folder)
{
    const std::filesystem::path file = folder / "Examples" / "Textured.luw";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string effect = "NAME=\"Textured_HLSL\" API=\"D3D\" ACTIVE_CAMERA=\"Camera\"";
    const size_t at = text.find(effect);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, effect.size(), "NAME=\"Textured_HLSL\" API=\"D3D\" ACTIVE_CAMERA=\"\"");
    std::ofstream(file, std::ios::binary) << text;
}

bool EditorOpen(LuProgramDriver &p)
{
    return !p.MdiChild(kEditorTitle).isEmpty();
}

TEST(LuPreviewDx9CameraEditorGuiTest, ThePreviewsCameraEditorClosesWithThePreview)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.testEditor = true;
    options.prepare = WithoutActiveCamera;
    LuProgramDriver p(options);
    ASSERT_TRUE(p.Start()) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    ASSERT_TRUE(p.RightClick(kLuPreviewView, QPoint(20, 20)) &&
                p.ChoosePopupItem({"Camera Settings"}))
        << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return EditorOpen(p); })) << p.Error();
    p.Screenshot("LuPreviewDx9_camera_editor_open");
    ASSERT_TRUE(p.ClickToolButton("Preview")) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return !LuPreviewOpen(p); }));
    EXPECT_TRUE(p.WaitFor([&] { return !EditorOpen(p); }))
        << "the editor of the camera that went with the preview is still open";
    // The program goes on, and the preview opens again.
    ASSERT_TRUE(p.ClickToolButton("Preview")) << p.Error();
    EXPECT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    EXPECT_EQ("", p.Close());
}

} // namespace
