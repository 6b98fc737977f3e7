// The camera a pass is drawn through when it names none: the viewer's preview camera, not the
// effect's active camera. The example's OpenGL pass loses its camera reference; the viewer shows
// the torus from the preview camera's home place, the same picture the tool bar's Camera Home
// button gives (it puts the effect's camera there too).
#include "LuPreviewGLProgram.h"
#include "LuProgramCommandTable.h"

#include <QImage>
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
    // The OpenGL pass's reference comes second in the file.
    const std::string reference =
        "<LuCameraReference NAME=\"Camera\" API=\"\" USE_ACTIVE_CAMERA=\"TRUE\"/>";
    const size_t first = text.find(reference);
    ASSERT_NE(first, std::string::npos);
    const size_t at = text.find(reference, first + 1);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, reference.size());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(LuPreviewGLPassCameraGuiTest, APassWithoutACameraLooksThroughThePreviewCamera)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.prepare = WithoutCameraReference;
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    std::string why;
    ASSERT_TRUE(LuOpenOpenGLViewer(program, &why)) << why;
    program.Settle(300);
    const QImage opened = LuGLViewPicture(program);
    program.Screenshot("LuPreviewGL_pass_camera_opened", kLuGLView);
    // The effect's camera looks at the torus from 60 units in front; the preview camera's home
    // is 200 units behind it. Camera Home puts both cameras at home.
    ASSERT_TRUE(program.ClickToolButton("Camera Home")) << program.Error();
    program.Settle(500);
    const QImage home = LuGLViewPicture(program);
    program.Screenshot("LuPreviewGL_pass_camera_home", kLuGLView);
    EXPECT_LT(LuGLCountDifferent(opened, home, 12), 40)
        << "the pass was drawn through another camera than the preview's";
    EXPECT_EQ(LuCloseProgram(program, "No"), "");
}

} // namespace
