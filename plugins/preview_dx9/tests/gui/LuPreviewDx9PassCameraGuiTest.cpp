// The camera a pass is drawn through when it names none: the preview's own camera, not the
// effect's active camera. The textured example's pass loses its camera reference; the preview
// shows the cube from the preview camera's home place, the same picture the tool bar's Camera
// Home button gives (it puts the effect's camera there too).
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramDriver.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

void WithoutCameraReference(const std::filesystem::path &folder)
{
    const std::filesystem::path file = folder / "Examples" / "Textured.luw";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The first pass of the file is the Direct3D one.
    const std::string reference =
        "<LuCameraReference NAME=\"Camera\" API=\"\" USE_ACTIVE_CAMERA=\"TRUE\"/>";
    const size_t at = text.find(reference);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, reference.size());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(LuPreviewDx9PassCameraGuiTest, APassWithoutACameraLooksThroughThePreviewCamera)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.prepare = WithoutCameraReference;
    LuProgramDriver p(options);
    ASSERT_TRUE(p.Start()) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewLit(p.Grab(kLuPreviewView)) > 400; }));
    const QImage opened = LuPreviewSteadyPicture(p);
    p.Screenshot("LuPreviewDx9_pass_camera_opened", kLuPreviewView);
    // The effect's camera (60 units away) would show the cube larger than the home view does
    // (200 units away); Camera Home puts both cameras at home.
    ASSERT_TRUE(p.ClickToolButton("Camera Home")) << p.Error();
    p.Settle(300);
    const QImage home = LuPreviewSteadyPicture(p);
    p.Screenshot("LuPreviewDx9_pass_camera_home", kLuPreviewView);
    EXPECT_LT(LuPreviewDiffering(opened, home), 20)
        << "the pass was drawn through another camera than the preview's";
    EXPECT_EQ(LuPreviewLitBounds(opened), LuPreviewLitBounds(home));
    EXPECT_EQ("", p.Close());
}

} // namespace
