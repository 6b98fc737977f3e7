/*
 * Runs the shader editor's kernel from start-up to shutdown around each test. Init is given the
 * source directory, after which the parsers, tips and settings can be queried; the counting and
 * copying functions work on plain text or on the workspace's shaders. Settings pass through the
 * fixture's registry: Init reads them, and the plug-in's handler writes them when
 * LU_MSG_APPLICATION_CLOSING arrives. The kernel therefore has to start after the base fixture and
 * stop before it.
 */
#include "CLuShaderEditorKernel.h"
#include "CLuShaderEditorPlugIn.h"
#include "LuHLSLShader.h"
#include "LuMFCShaderASMParser.h"
#include "LuMFCShaderHLSLParser.h"
#include "LuShaderEditorTestFixture.h"

namespace {

const char16_t kSourceDir[] = LU_SOURCE_DIR;

class LuShaderEditorKernelTest : public LuShaderEditorTestFixture
{
protected:
    void SetUp() override
    {
        LuShaderEditorTestFixture::SetUp();
        // Comes after the base SetUp because Init reads the stored settings from the registry
        // prepared there.
        ASSERT_TRUE(kernel.Init(nullptr, kSourceDir));
    }
    void TearDown() override
    {
        // Released in the reverse order of set-up, while the host, registry and workspace still
        // exist.
        kernel.FreePlugIn();
        kernel.Uninitialize();
        LuShaderEditorTestFixture::TearDown();
    }
    CLuShaderEditorKernel &kernel = GetShaderEditorKernel();
};

TEST_F(LuShaderEditorKernelTest, StartUpReadsTheKeywordFilesAndBuildsTheTips)
{
    EXPECT_NE(nullptr, kernel.GetPlugIn());
    // The keyword counts follow the files and are only bounded from below; the tip counts are
    // exact.
    EXPECT_GT(kernel.GetASMParser().GetInstructionCount(), 50);
    EXPECT_GT(kernel.GetHLSLParser().GetKeywordCount(), 50);
    EXPECT_EQ(77, kernel.GetHLSLTips().GetCount());
    EXPECT_EQ(65, kernel.GetGLSLTips().GetCount());
    EXPECT_EQ(&kernel.GetGLSLTips(), &kernel.GetTips(true));
    // Missing files leave the holders empty and nothing else changes.
    kernel.LoadKeywordFiles(u"/nonexistent");
    // Down from more than 50 to 0, so a load replaces the earlier keywords and does not add to
    // them.
    EXPECT_EQ(0, kernel.GetASMParser().GetInstructionCount());
    EXPECT_EQ(3, kernel.GetTabSize());
}

TEST_F(LuShaderEditorKernelTest, CountsFollowTheVersion)
{
    const std::u16string code = u"vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\nmov oD0, c4\n";
    LuShaderInstructionCounts counts =
        kernel.CountInstructions(1, code.c_str(), static_cast<int>(code.size()));
    // m4x4 counts as four ALU instructions and each mov as one, so the sum is 4 + 1 = 5, with the
    // version line and the declaration left out.
    EXPECT_EQ(5, counts.alu);
    EXPECT_EQ(0, counts.tex);
    EXPECT_EQ(5, counts.total);
    const std::u16string pixel = u"ps_2_0\ndcl_2d s0\ndcl t0\ntexld r0, t0, s0\nmov oC0, r0\n";
    counts = kernel.CountInstructions(10, pixel.c_str(), static_cast<int>(pixel.size()));
    // texld is the one texture instruction and mov the one ALU instruction; both dcl lines count
    // nothing.
    EXPECT_EQ(1, counts.alu);
    EXPECT_EQ(1, counts.tex);
    // Null code gives zero counts whatever length comes with it, and so does a length of 0 with
    // real code.
    counts = kernel.CountInstructions(10, nullptr, 10);
    EXPECT_EQ(0, counts.total);
    counts = kernel.CountInstructions(10, pixel.c_str(), 0);
    EXPECT_EQ(0, counts.total);

    // A shader's counts come from its last disassembly at its target's version.
    ws.pixelShader->SetTarget(u"ps_2_0");
    ws.pixelShader->SetDisassemblyCode(pixel.c_str());
    counts = kernel.CountShaderInstructions(ws.pixelShader);
    EXPECT_EQ(2, counts.total);
    EXPECT_EQ(0, kernel.CountShaderInstructions(nullptr).total);
    EXPECT_EQ(10, kernel.GetShaderVersion(ws.pixelShader));
}

TEST_F(LuShaderEditorKernelTest, CopiesOfShaderCodeAreTheCallersOwn)
{
    ws.vertexShader->SetCode(u"float4 main() : POSITION { return 0; }");
    LuString<LuWChar> copy = kernel.CopyShaderCode(ws.vertexShader);
    ws.vertexShader->SetCode(u"changed");
    EXPECT_EQ(u"float4 main() : POSITION { return 0; }", std::u16string(copy.GetBuffer()));
    EXPECT_EQ(0, kernel.CopyShaderCode(nullptr).GetLength());
    ws.vertexShader->SetCode(u"");
    EXPECT_EQ(0, kernel.CopyShaderCode(ws.vertexShader).GetLength());
}

TEST_F(LuShaderEditorKernelTest, SettingsAreReadAtStartUpAndWrittenWhenTheApplicationCloses)
{
    LuShaderEditorSettings stored;
    stored.tabSize = 6;
    stored.useSpaces = false;
    stored.font.faceName = u"Mono";
    stored.font.weight = 700;
    ASSERT_TRUE(LuSaveShaderEditorSettings(*host, registry, stored));
    // Stored settings are picked up by Init, so the kernel has to be started again to see them.
    kernel.FreePlugIn();
    ASSERT_TRUE(kernel.Init(nullptr, kSourceDir));
    EXPECT_EQ(6, kernel.GetTabSize());
    EXPECT_FALSE(kernel.GetUseSpacesForTabs());
    EXPECT_EQ(u"Mono", kernel.GetFontName());
    EXPECT_TRUE(kernel.GetFontSpec().IsBold());

    kernel.SetTabSize(2);
    LuShaderFontSpec font = kernel.GetFontSpec();
    font.faceName = u"Courier";
    // Saving keeps boldness as a flag that is set for weight 700, so 600 comes back as not bold.
    font.weight = 600;
    kernel.SetEditorFont(font);
    kernel.GetPlugIn()->MessageHandler(LU_MSG_APPLICATION_CLOSING, 0, 0, nullptr);
    LuShaderEditorSettings read;
    ASSERT_TRUE(LuLoadShaderEditorSettings(registry, read));
    EXPECT_EQ(2, read.tabSize);
    EXPECT_EQ(u"Courier", read.font.faceName);
    EXPECT_FALSE(read.font.IsBold());
}

} // namespace
