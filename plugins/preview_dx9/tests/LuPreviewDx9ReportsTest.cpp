// What the viewer writes: compile reports, device descriptions, the key help, the answer to a
// compile request with the preview closed.
#include "LuPreviewDx9Reports.h"

#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuWorkspaceTestWorkspace.h"

#include <gtest/gtest.h>

namespace {

// Checks the viewer's texts character by character, blanks and line feeds included, because they
// are written out as they come. The report, description and help tests call plain functions and
// need no host. The last test hangs a workspace on the test host, fills a group with effects of
// two APIs and asks for the message twice over: for the active effect alone and for the whole
// workspace.
const char16_t kName[] = u"API(D3D) /G/E/P/S/ ";

TEST(LuPreviewReportTest, CompileReports)
{
    // The first argument chooses pixel or vertex shader, the last one says whether the compile
    // failed. kName ends in a blank and the report puts another before each message, hence the two
    // blanks in the error and warning lines below.
    EXPECT_EQ(u"Compiling pixel shader API(D3D) /G/E/P/S/ ...success\n",
              LuPreviewCompileReport(true, kName, u"", false));
    EXPECT_EQ(u"", LuPreviewCompileReport(true, kName, u"", true))
        << "a failure without messages writes nothing";
    // One error: every message line behind its own marker, the final line feed kept.
    EXPECT_EQ(u"Compiling vertex shader API(D3D) /G/E/P/S/ \n\tCOMPILE ERROR: API(D3D) /G/E/P/S/  "
              u"(3): error X3000: syntax error\n",
              LuPreviewCompileReport(false, kName, u"(3): error X3000: syntax error\n", true));
    // Two warnings: two markers.
    EXPECT_EQ(u"Compiling pixel shader API(D3D) /G/E/P/S/ \n\tCOMPILE WARNING: API(D3D) /G/E/P/S/  "
              u"(1): warning X3206: a\n\tCOMPILE WARNING: API(D3D) /G/E/P/S/  (2): warning "
              u"X3206: b\n",
              LuPreviewCompileReport(true, kName, u"(1): warning X3206: a\n(2): warning X3206: b\n",
                                     false));
    // A message text with a '%' stays as it is.
    EXPECT_EQ(u"Compiling pixel shader %s \n\tCOMPILE ERROR: %s  (1): error: 100%d\n",
              LuPreviewCompileReport(true, u"%s ", u"(1): error: 100%d\n", true));
}

TEST(LuPreviewReportTest, DeviceDescriptions)
{
    EXPECT_EQ(u"32-bit RGB pixel format, where 8 bits are reserved for each color",
              LuPreviewBackBufferDescription(22));
    // Each function knows only its own kind of format: 75 has no text as a back buffer and 22 none
    // as a depth buffer. An unknown number gives an empty string, not an error.
    EXPECT_EQ(u"", LuPreviewBackBufferDescription(75));
    EXPECT_EQ(u"16-bit z-buffer bit depth (no stencil).", LuPreviewDepthStencilDescription(80));
    EXPECT_EQ(u"", LuPreviewDepthStencilDescription(22));
    EXPECT_EQ(u"No multisamping selected", LuPreviewMultisampleDescription(0));
    EXPECT_EQ(u"Non maskable multisampling", LuPreviewMultisampleDescription(1));
    // From 2 to 16 the number is itself the sample count; 0 and 1 have texts of their own, and 17
    // is the first value past the range.
    EXPECT_EQ(u"2 sample multisampling type", LuPreviewMultisampleDescription(2));
    EXPECT_EQ(u"16 sample multisampling type", LuPreviewMultisampleDescription(16));
    EXPECT_EQ(u"", LuPreviewMultisampleDescription(17));
}

TEST(LuPreviewReportTest, HelpHasElevenLinesWithoutR)
{
    const std::vector<std::u16string> &lines = LuPreviewHelpLines();
    // Fatal, because the lines at 0 and 10 are read by index next.
    ASSERT_EQ(11u, lines.size());
    EXPECT_EQ(u"D i r e c t X   P r e v i e w     w i n d o w    s h o r t c u t s:\n", lines[0]);
    EXPECT_EQ(u"\tspace: update rendering output in REF\n", lines[10]);
    for (const std::u16string &line : lines)
        EXPECT_EQ(std::u16string::npos, line.find(u"'r'"));
}

class LuPreviewCompileClosedTest : public LuHostTest
{
protected:
    void SetUp() override
    {
        LuHostTest::SetUp();
        LuPrepareWorkspaceHost(host);
        workspace = new LuEffectWorkspace(u"W");
        host->workspace = workspace;
    }
    void TearDown() override
    {
        // The host must let go of the workspace before it is deleted, or its own teardown would
        // run with a dangling pointer.
        host->workspace = nullptr;
        delete workspace;
        LuHostTest::TearDown();
    }
    LuEffect *Add(LuEffectGroup *group, LuEffect *effect)
    {
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a method
        // returning a pointer cannot do.
        EXPECT_TRUE(group->AddChild(effect));
        return effect;
    }
    LuEffectWorkspace *workspace = nullptr;
};

// Names are arguments, never formats: an effect named with '%' prints as it is.
TEST_F(LuPreviewCompileClosedTest, NamesTheEffects)
{
    EXPECT_EQ(u"", LuPreviewCompileWithoutViewerText(workspace, true))
        << "no Direct3D effect: nothing is said";
    LuEffectGroup *group = new LuEffectGroup(u"G");
    ASSERT_TRUE(workspace->AddChild(group));
    LuEffect *first = Add(group, new LuDirectXEffect(u"100%s done"));
    Add(group, new LuOpenGLEffect(u"GL"));
    Add(group, new LuDirectXEffect(u"Second"));
    workspace->SetActiveEffect(first);
    EXPECT_EQ(u"Cannot compile shaders in '100%s done' effect because the DirectX preview window "
              u"is closed.\nPlease open the DirectX preview window to compile shaders.\n",
              LuPreviewCompileWithoutViewerText(workspace, false));
    // With true the active effect plays no part: the effects are listed in the order they were
    // added, and the OpenGL one between them is left out.
    EXPECT_EQ(u"Cannot compile shaders for effects: '100%s done', 'Second' because the DirectX "
              u"preview window is closed. \nPlease open the DirectX preview window to compile "
              u"shaders in these effects.\n",
              LuPreviewCompileWithoutViewerText(workspace, true));
    // A list longer than 80 characters gets a line break after the separator.
    for (int i = 0; i < 8; ++i)
        Add(group, new LuDirectXEffect(u"An effect with a long name"));
    // Eight more names of 26 characters, each with quotes and a separator, add some 240
    // characters, so the list must pass the limit. The search asks only for a break between a
    // separator and the next opening quote, not for its exact place.
    std::u16string text = LuPreviewCompileWithoutViewerText(workspace, true);
    EXPECT_NE(std::u16string::npos, text.find(u", \n'"));
    // The active effect of another API: nothing.
    workspace->SetActiveEffect(static_cast<LuEffect *>(group->GetChild(u"GL")));
    // The Direct3D effects in the same group do not count here, since false asks about the active
    // effect alone.
    EXPECT_EQ(u"", LuPreviewCompileWithoutViewerText(workspace, false));
}

} // namespace
