// The fur generator in the running program, driven as a user drives it: the sheet opened from
// the tree's generator menu on each of an example's effects, the fur textures written into a
// folder, the effect rebuilt from the fur template (Direct3D and OpenGL), the Effect page's
// live edits, the pages photographed, and the parameters kept in the effect when the sheet
// closes.
#include "LuFurGeneratorGuiSteps.h"
#include "LuPreviewDx9ProgramTest.h"
#include "LuPreviewGLProgram.h"

#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace LuFurGeneratorGui;

// Waits for the General page's messages to show the text.
bool WaitForMessage(LuProgramDriver &program, const std::string &text, int seconds = 60)
{
    return program.WaitFor(
        [&] { return program.WidgetText(InSheet("MessagesEdit")).find(text) != std::string::npos; },
        seconds);
}

// Clicks along the sheet's tab bar, as a user looks for a tab, until the page is showing.
bool ShowPage(LuProgramDriver &program, const std::string &title)
{
    const std::string bar = InSheet("QTabBar");
    const int width = program.WidgetRect(bar).width();
    for (int x = 8; x < width; x += 12) {
        if (program.WidgetText(bar) == title)
            return true;
        if (!program.Click(bar, QPoint(x, 8)))
            return false;
    }
    return program.WidgetText(bar) == title;
}

// Generates the fur textures into folder/prefix and rebuilds the effect from the template.
void FurTheEffect(LuProgramDriver &program, const std::string &row, const std::string &title,
                  const std::filesystem::path &folder, const std::string &prefix)
{
    ASSERT_TRUE(OpenSheet(program, row, title)) << program.Error();
    ASSERT_TRUE(TypeInto(program, InSheet("DirectoryEdit"), folder.string()));
    ASSERT_TRUE(TypeInto(program, InSheet("PrefixEdit"), prefix));
    ASSERT_TRUE(program.Click(InSheet("GenerateButton")));
    ASSERT_TRUE(WaitForMessage(program, "Done Generating Fur Textures"))
        << program.WidgetText(InSheet("MessagesEdit"));
    for (const char *file : {"Aniso-e00.tga", "Offset-e15.tga", "AnisoFin.tga", "OffsetFin.tga"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / (prefix + file))) << file;

    ASSERT_TRUE(program.Click(InSheet("SetupButton")));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.DialogText().find("The generated effect will completely overwrite the "
                                         "existing effect.") != std::string::npos;
    })) << program.DialogText();
    ASSERT_TRUE(program.PressDialogButton("Yes"));
    ASSERT_TRUE(WaitForMessage(program, "Done Setting Up Render Passes"))
        << program.WidgetText(InSheet("MessagesEdit"));
}

} // namespace

TEST(LuFurGeneratorSheetGuiTest, FursBothExampleEffectsFromTheSheet)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    const std::filesystem::path folder = program.Folder() / "FurOut";
    std::filesystem::create_directories(folder);

    // Direct3D: the textures into the folder, the effect rebuilt with 16 shells.
    FurTheEffect(program, kEffectRow, "Fur Generator: Textured_HLSL", folder, "Test");
    const std::string tree = program.WorkspaceTree();
    for (const char *pass : {"Skin Pass (LuPass)", "Shell Pass_0 (LuPass)",
                             "Shell Pass_15 (LuPass)", "Fin Pass (LuPass)"})
        EXPECT_NE(std::string::npos, tree.find(pass)) << pass << "\n" << tree;
    EXPECT_EQ(std::string::npos, tree.find("Shell Pass_16"));
    const std::string shell3 = program.NodeAttribute(
        "Textured/Textured_HLSL/Shell Pass_3/FurShellAnisoOpacityTexture", "FILE_NAME");
    EXPECT_NE(std::string::npos, shell3.find("TestAniso-e03.tga")) << shell3;
    EXPECT_NE(std::string::npos,
              program.NodeAttribute("Textured/Textured_HLSL/Model", "FILE_NAME").find("FurBall.x"));
    // One undo step takes the rebuild back.
    EXPECT_TRUE(program.CanUndo());
    program.Screenshot("LuFurGenerator_general_page", kSheet);
    program.Screenshot("LuFurGenerator_furred_effect");

    // The Effect page's check box edits the effect's variable at once.
    ASSERT_TRUE(ShowPage(program, "Effect Properties"));
    // The box itself, at the left of the check box.
    ASSERT_TRUE(program.Click(InSheet("FurThinningCheck"), QPoint(8, 8)));
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeXml("Textured/Textured_HLSL/bFurThinning").find("VALUE=\"TRUE\"") !=
               std::string::npos;
    })) << program.NodeXml("Textured/Textured_HLSL/bFurThinning");
    program.Screenshot("LuFurGenerator_effect_page", kSheet);
    ASSERT_TRUE(ShowPage(program, "Shells and Fins"));
    EXPECT_EQ("128", program.WidgetText(InSheet("WidthCombo")));
    EXPECT_EQ("16", program.WidgetText(InSheet("DepthCombo")));
    program.Screenshot("LuFurGenerator_shells_page", kSheet);
    ASSERT_TRUE(ShowPage(program, "Fur Properties"));
    program.Screenshot("LuFurGenerator_fur_page", kSheet);

    // Closing the sheet stores its parameters in the effect, the prefix among them.
    ASSERT_TRUE(program.Key("Escape"));
    ASSERT_TRUE(
        program.WaitFor([&] { return CountSheets(program, "Fur Generator: Textured_HLSL") == 0; }));
    const std::string effect = program.NodeXml("Textured/Textured_HLSL");
    EXPECT_NE(std::string::npos, effect.find("NAME=\"strFilenamePrefix\""))
        << effect.substr(0, 800);
    EXPECT_NE(std::string::npos, effect.find("Test")) << effect.substr(0, 800);

    // OpenGL: the OpenGL template's passes. The furred effect's long branch is folded first,
    // as a user makes room for the next effect's row.
    ASSERT_TRUE(program.ClickItem(kLuTreeView, kEffectRow));
    ASSERT_TRUE(program.Key("Left"));
    FurTheEffect(program, kGLEffectRow, "Fur Generator: Textured_GLSL", folder, "Gl");
    const std::string glTree = program.WorkspaceTree();
    EXPECT_NE(std::string::npos, glTree.find("Shell Pass_15 (LuGLPass)")) << glTree;
    EXPECT_NE(std::string::npos, glTree.find("Fin Pass (LuGLPass)")) << glTree;
    program.Screenshot("LuFurGenerator_furred_gl_effect");

    // The program closes with the sheet still open; the workspace is not saved.
    EXPECT_EQ("", LuCloseProgram(program, "No"));
}

namespace {

// Pixels of the fur's colour (the template's skin colour, a brown of 0.72, 0.5, 0.3, lit
// between a quarter and full strength): red above green above blue, bright enough to tell from
// the black around the model.
int FurPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            count += qRed(p) > 40 && qRed(p) > qGreen(p) + 8 && qGreen(p) > qBlue(p) + 8;
        }
    return count;
}

// Closes the sheet with Escape, its window first given the focus.
bool CloseSheet(LuProgramDriver &program, const std::string &title)
{
    return program.Click(InSheet("QTabBar"), QPoint(8, 8)) && program.Key("Escape") &&
           program.WaitFor([&] { return CountSheets(program, title) == 0; });
}

} // namespace

// Fur generated on the textured example's model shows in both previews: the Direct3D preview
// of the HLSL effect and the OpenGL viewer of the GLSL effect each change from the textured
// model to the fur ball covered in the fur's brown.
TEST(LuFurGeneratorSheetGuiTest, TheFurShowsInBothPreviews)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    const std::filesystem::path folder = program.Folder() / "FurOut";
    std::filesystem::create_directories(folder);

    ASSERT_TRUE(program.WaitFor([&] { return LuPreviewLit(program.Grab(kLuPreviewView)) > 400; }))
        << "the Direct3D preview stays empty";
    // The viewers draw continuously: a steady picture is one of the rebuilt, compiled effect.
    const QImage cube = LuPreviewSteadyPicture(program, kLuPreviewView);
    FurTheEffect(program, kEffectRow, "Fur Generator: Textured_HLSL", folder, "Dx");
    ASSERT_TRUE(CloseSheet(program, "Fur Generator: Textured_HLSL"));
    const QImage furred = LuPreviewSteadyPicture(program, kLuPreviewView);
    program.Screenshot("LuFurGenerator_fur_in_direct3d_preview", kLuPreviewView);
    EXPECT_GT(LuPreviewDiffering(furred, cube), 1000);
    EXPECT_GT(FurPixels(furred), 2000) << "no fur in the Direct3D preview";

    // The OpenGL effect furred too (its long branch folded first, as a user makes room for the
    // next effect's row), then shown in the OpenGL viewer with F3.
    ASSERT_TRUE(program.ClickItem(kLuTreeView, kEffectRow));
    ASSERT_TRUE(program.Key("Left"));
    FurTheEffect(program, kGLEffectRow, "Fur Generator: Textured_GLSL", folder, "Gl");
    ASSERT_TRUE(CloseSheet(program, "Fur Generator: Textured_GLSL"));
    std::string why;
    ASSERT_TRUE(LuOpenOpenGLViewer(program, &why)) << why;
    const QImage glFurred = LuPreviewSteadyPicture(program, kLuGLView);
    program.Screenshot("LuFurGenerator_fur_in_opengl_preview", kLuGLView);
    program.Screenshot("LuFurGenerator_fur_in_both_previews");
    EXPECT_GT(FurPixels(glFurred), 2000) << "no fur in the OpenGL viewer";

    EXPECT_EQ("", LuCloseProgram(program, "No"));
}

namespace {

// The Textured example with fur parameters of its own in the HLSL effect: a shell width of 100,
// which no item of the width list begins with.
void AddStoredWidth(const std::filesystem::path &folder)
{
    const std::filesystem::path file = folder / "Examples" / "Textured.luw";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string workspace = text.str();
    const std::string effect = "<LuDirectXEffect NAME=\"Textured_HLSL\"";
    const size_t at = workspace.find('>', workspace.find(effect)) + 1;
    workspace.insert(at, "<LuPlugInData NAME=\"Fur Generator\" API=\"\" "
                         "PLUGIN_GUID=\"21518022-cd26-4a39-bc57-d45bbd41206e\">"
                         "<LuIntegerVariable NAME=\"mWidth32i\" API=\"\" ARTIST_EDITABLE=\"FALSE\" "
                         "VARIABLE_SEMANTIC=\"\" VALUE=\"100\" MIN=\"-10\" MAX=\"10\" "
                         "CLAMP=\"FALSE\"/></LuPlugInData>");
    std::ofstream(file, std::ios::trunc) << workspace;
}

// The stored shell width of the HLSL effect's fur parameters ("" when there is none).
std::string StoredWidth(LuProgramDriver &program)
{
    const std::string xml = program.NodeXml("Textured/Textured_HLSL/Fur Generator/mWidth32i");
    const size_t at = xml.find("VALUE=\"");
    return at == std::string::npos ? "" : xml.substr(at + 7, xml.find('"', at + 7) - at - 7);
}

} // namespace

// Saving the workspace with the sheet open stores the parameters as the pages show them; a
// page never opened keeps its stored values (a width of 100, which its list cannot show).
TEST(LuFurGeneratorSheetGuiTest, SavingKeepsTheValuesOfPagesNeverOpened)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.prepare = AddStoredWidth;
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_EQ("100", StoredWidth(program)) << program.NodeXml("Textured/Textured_HLSL");
    ASSERT_TRUE(OpenSheet(program, kEffectRow, "Fur Generator: Textured_HLSL")) << program.Error();
    ASSERT_TRUE(TypeInto(program, InSheet("PrefixEdit"), "Kept"));
    ASSERT_TRUE(program.ChooseMenu({"File", "Save"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeXml("Textured/Textured_HLSL/Fur Generator/strFilenamePrefix")
                   .find("Kept") != std::string::npos;
    })) << program.NodeXml("Textured/Textured_HLSL");
    EXPECT_EQ("100", StoredWidth(program));
    EXPECT_EQ("", LuCloseProgram(program, "No"));
}

// With an output folder and prefix of the user's, the rebuilt effect's fins read the fin files
// generated there, as its shells do; generating into files that exist asks once, and No keeps
// them. The shipped example's fur, in the default folder, is not overwritten unasked either.
TEST(LuFurGeneratorSheetGuiTest, TheFinsFollowTheOutputFolderAndOverwritingIsAsked)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    const std::filesystem::path folder = program.Folder() / "FurOut";
    std::filesystem::create_directories(folder);
    FurTheEffect(program, kEffectRow, "Fur Generator: Textured_HLSL", folder, "Test");
    for (const char *texture : {"FurFinAnisoOpacityTexture", "FurFinOffsetThreshTexture"}) {
        SCOPED_TRACE(texture);
        const std::string file = program.NodeAttribute(
            std::string("Textured/Textured_HLSL/Fin Pass/") + texture, "FILE_NAME");
        const std::string kind = texture == std::string("FurFinAnisoOpacityTexture")
                                     ? "TestAnisoFin.tga"
                                     : "TestOffsetFin.tga";
        EXPECT_NE(std::string::npos, file.find("FurOut\\" + kind)) << file;
    }
    program.Screenshot("LuFurGenerator_fins_in_their_folder");

    // The same folder and prefix again: one question; No generates nothing.
    const auto written = std::filesystem::last_write_time(folder / "TestAnisoFin.tga");
    ASSERT_TRUE(program.Click(InSheet("GenerateButton")));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.DialogText().find("already holds fur textures") != std::string::npos;
    })) << program.DialogText();
    program.ScreenshotScreen("LuFurGenerator_overwrite_question");
    ASSERT_TRUE(program.PressDialogButton("No"));
    EXPECT_TRUE(WaitForMessage(program, "the existing files are kept"))
        << program.WidgetText(InSheet("MessagesEdit"));
    EXPECT_EQ(written, std::filesystem::last_write_time(folder / "TestAnisoFin.tga"));

    // The default folder holds the shipped fur: asked too, and kept.
    ASSERT_TRUE(CloseSheet(program, "Fur Generator: Textured_HLSL"));
    ASSERT_TRUE(program.ClickItem(kLuTreeView, kEffectRow));
    ASSERT_TRUE(program.Key("Left"));
    ASSERT_TRUE(OpenSheet(program, kGLEffectRow, "Fur Generator: Textured_GLSL"))
        << program.Error();
    const std::filesystem::path shipped =
        program.ExamplesFolder() / "Media" / "Textures" / "Fur" / "FurTexAnisoFin.tga";
    const auto shippedTime = std::filesystem::last_write_time(shipped);
    ASSERT_TRUE(program.Click(InSheet("GenerateButton")));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.DialogText().find("already holds fur textures") != std::string::npos;
    })) << program.DialogText()
        << program.WidgetText(InSheet("MessagesEdit"));
    ASSERT_TRUE(program.PressDialogButton("No"));
    EXPECT_TRUE(WaitForMessage(program, "the existing files are kept"));
    EXPECT_EQ(shippedTime, std::filesystem::last_write_time(shipped));
    EXPECT_EQ("", LuCloseProgram(program, "No"));
}
