// The preview's report of what keeps an effect from rendering, as edits come: a pass without a
// model is reported once, and edits of nodes the effect uses that change nothing about what is
// wrong (the stream map renamed in the workspace tree) do not write the report again; compiling
// the effect (F6) does.
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramCommandTable.h"
#include "LuProgramDriver.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// The Direct3D pass loses its model.
void WithoutModel(const std::filesystem::path &folder)
{
    const std::filesystem::path file = folder / "Examples" / "Textured.luw";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string reference = "<LuModelReference NAME=\"Cube\" API=\"\"/>";
    const size_t at = text.find(reference);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, reference.size());
    std::ofstream(file, std::ios::binary) << text;
}

int Reports(LuProgramDriver &p)
{
    const std::string text = p.OutputText();
    int count = 0;
    for (size_t at = text.find("Invalid geometry object in pass 'Pass 0'"); at != std::string::npos;
         at = text.find("Invalid geometry object in pass 'Pass 0'", at + 1))
        ++count;
    return count;
}

TEST(LuPreviewDx9ReportRepeatGuiTest, AnUnchangedReportIsNotWrittenAgainOnEveryEdit)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.prepare = WithoutModel;
    LuProgramDriver p(options);
    ASSERT_TRUE(p.Start()) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    ASSERT_TRUE(p.WaitFor([&] { return Reports(p) > 0; })) << p.OutputText();
    const int before = Reports(p);

    // One click selects the map; it stays the tree's current item through its renames (a
    // second click there would be a double-click, which opens its editor).
    const char tree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";
    ASSERT_TRUE(p.ClickItem(tree, "Textured/Textured/Textured_HLSL/Stream Mapping")) << p.Error();
    for (const char *renamed : {"Streams 1", "Streams 2", "Streams 3"}) {
        SCOPED_TRACE(renamed);
        ASSERT_TRUE(p.Key("F2") && p.Key("Ctrl+a") && p.Type(renamed) && p.Key("Return"));
        ASSERT_TRUE(p.WaitFor([&] {
            return p.NodeExists(std::string("Textured/Textured_HLSL/") + renamed);
        })) << p.WorkspaceTree();
    }
    p.Settle(300);
    EXPECT_EQ(before, Reports(p)) << "the same report came again with each edit:\n"
                                  << p.OutputText();
    p.Screenshot("LuPreviewDx9_report_not_repeated");

    // Compiling the effect (F6 in the preview) clears the pane and reports it once more.
    ASSERT_TRUE(p.Click(kLuPreviewView, QPoint(5, 5)) && p.Key("F6"));
    EXPECT_TRUE(p.WaitFor([&] {
        return p.OutputText().find("Compiling") != std::string::npos && Reports(p) == 1;
    })) << p.OutputText();
    EXPECT_EQ("", LuCloseProgram(p, "No"));
}

} // namespace
