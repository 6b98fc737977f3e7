// A second pass that draws with its own pixel shader loses it (deleted in the workspace tree):
// from then on it draws with the pixel shader it inherits from the first pass, and what the
// preview reports names no shader the pass no longer has, nor the first pass's shader as if it
// were the second pass's.
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramCommandTable.h"
#include "LuProgramDriver.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Pass 1 of the Direct3D effect: the cube again, with a pixel shader of its own that samples
// nothing (so the pass has no texture object), the vertex shader inherited from Pass 0.
void AddSecondPass(const std::filesystem::path &folder)
{
    const std::filesystem::path file = folder / "Examples" / "Textured.luw";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string end = "</LuPass>";
    const size_t at = text.find(end);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + end.size(),
                "\n    <LuPass NAME=\"Pass 1\" API=\"D3D\" PASS_INDEX=\"1\" ENABLED=\"TRUE\">\n"
                "     <LuModelReference NAME=\"Cube\" API=\"\"/>\n"
                "     <LuHLSLShader NAME=\"Glow Shader\" API=\"D3D\" PIXEL_SHADER=\"TRUE\" "
                "TARGET=\"ps_2_0\" ENTRY_POINT=\"ps_main\"><LuShaderCode TYPE=\"TEXT\"><![CDATA[\n"
                "float4 ps_main() : COLOR0 { return float4(0.0, 0.2, 0.0, 0.0); }\n"
                "]]></LuShaderCode></LuHLSLShader>\n"
                "     <LuStreamMapReference NAME=\"Stream Mapping\" API=\"\"/>\n"
                "    </LuPass>");
    std::ofstream(file, std::ios::binary) << text;
}

TEST(LuPreviewDx9InheritedShaderGuiTest, AReportNamesOnlyShadersThePassHas)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.prepare = AddSecondPass;
    LuProgramDriver p(options);
    ASSERT_TRUE(p.Start()) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    ASSERT_TRUE(p.WaitFor([&] {
        return p.OutputText().find("Glow Shader/ ...success") != std::string::npos;
    })) << p.OutputText();
    ASSERT_EQ(std::string::npos, p.OutputText().find("RENDERING ERROR")) << p.OutputText();

    // The tree deletes Pass 1's pixel shader.
    const char tree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";
    ASSERT_TRUE(p.ClickItem(tree, "Textured/Textured/Textured_HLSL/Pass 1") && p.Key("Right"));
    ASSERT_TRUE(p.ClickItem(tree, "Textured/Textured/Textured_HLSL/Pass 1/Glow Shader"))
        << p.Error() << p.WorkspaceTree();
    ASSERT_TRUE(p.Key("Delete"));
    ASSERT_TRUE(p.WaitFor([&] {
        return !p.NodeExists("Textured/Textured_HLSL/Pass 1/Glow Shader");
    })) << p.WorkspaceTree();
    p.Settle(500);
    const std::string output = p.OutputText();
    EXPECT_EQ(std::string::npos, output.find("'Glow Shader'")) << output;
    EXPECT_EQ(std::string::npos, output.find("in pass 'Pass 1'")) << output;
    // What the preview shows: the cube, no error text over it.
    QImage picture;
    EXPECT_TRUE(p.WaitFor([&] {
        picture = LuPreviewSteadyPicture(p);
        return LuPreviewLit(picture, QRect(0, 0, 200, 40)) == 0;
    })) << "the preview shows a rendering-error text";
    p.Screenshot("LuPreviewDx9_inherited_pixel_shader");
    EXPECT_EQ("", LuCloseProgram(p, "No"));
}

} // namespace
