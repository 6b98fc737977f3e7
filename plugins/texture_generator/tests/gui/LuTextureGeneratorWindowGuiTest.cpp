// The texture generator's window in the running program, driven as a user drives it: opened
// from the tree's generator menu on an example's texture, sizes typed, the texture generated,
// a compile error followed back to its line from the Output pane, the question on closing, and
// the size fields of cube maps and volumes. Its keys and menu entries are rows of the program's
// table of commands (LuTextureGeneratorCommandRows.cpp).
#include "LuTextureGeneratorGuiSteps.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace LuTextureGeneratorGui;

const char kTree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";
// The generator's settings on a texture carry its plug-in's id.
const char kGeneratorGuid[] = "PLUGIN_GUID=\"5be9ce61-89a1-4520-980c-044a0b23f33d\"";

// The texture as it is stored; "Compile Shader" stores the window's settings in it.
std::string StoredCode(LuProgramDriver &program)
{
    return program.NodeXml(kTexture);
}

// Double-clicks the Output pane's second line (the first holds "Compiling ..."), as a user
// does, until the code control has the focus: the line's height is the pane's font's.
bool DoubleClickSecondOutputLine(LuProgramDriver &program)
{
    for (int y = 4; y <= 64; y += 4) {
        if (!program.DoubleClick("@output", QPoint(60, y)))
            return false;
        if (program.WaitFor([&] { return program.FocusName() == "CodeControl"; }, 1))
            return true;
    }
    return false;
}

// An MDI child's frame on the screen; empty when no child has the title.
QRect MdiRect(LuProgramDriver &program, const std::string &title)
{
    const QJsonArray rect = program.MdiChild(title)[QStringLiteral("rect")].toArray();
    return rect.size() == 4
               ? QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt())
               : QRect();
}

} // namespace

TEST(LuTextureGeneratorWindowGuiTest, GeneratesTheTextureAndFollowsACompileErrorToItsLine)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(OpenFromTree(program)) << program.Error() << "\n" << program.OutputText();

    // The window shows the texture's own size and format and the default 2D function.
    EXPECT_EQ("256", program.WidgetText(Child("WidthEdit")));
    EXPECT_EQ("256", program.WidgetText(Child("HeightEdit")));
    EXPECT_EQ("Texture2DFill", program.WidgetText(Child("EntryEdit")));
    EXPECT_FALSE(program.Widget(Child("DepthEdit")).value(QStringLiteral("visible")).toBool());

    // Sizes typed, the texture generated.
    ASSERT_TRUE(TypeInto(program, Child("WidthEdit"), "64"));
    ASSERT_TRUE(TypeInto(program, Child("HeightEdit"), "32"));
    ASSERT_TRUE(program.Click(Child("GenerateButton")));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.OutputText().find("Done.") != std::string::npos;
    })) << program.OutputText();
    const std::string xml = program.NodeXml(kTexture);
    EXPECT_NE(std::string::npos, xml.find("PLUGIN_GUID=\"5be9ce61-89a1-4520-980c-044a0b23f33d\""))
        << xml.substr(0, 2000);
    EXPECT_NE(std::string::npos, xml.find("NAME=\"WIDTH\" API=\"\" ARTIST_EDITABLE=\"FALSE\" "
                                          "VARIABLE_SEMANTIC=\"\" VALUE=\"64\""))
        << xml.substr(0, 2000);
    EXPECT_NE(std::string::npos, xml.find("float4 Texture2DFill(")) << xml.substr(0, 2000);
    EXPECT_EQ("", program.NodeAttribute(kTexture, "FILE_NAME"));
    EXPECT_TRUE(program.CanUndo());
    program.Screenshot("LuTextureGenerator_generated");

    // A function with an error on line 3: the error line names the texture; a double-click on
    // it brings the caret to that line of the code, where typing lands.
    ASSERT_TRUE(program.RightClick("@output"));
    ASSERT_TRUE(program.ChoosePopupItem({"Clear"}));
    ASSERT_TRUE(program.Click(Child("CodeControl")));
    ASSERT_TRUE(program.Key("Ctrl+A"));
    ASSERT_TRUE(program.Type("float4 Texture2DFill(float2 p : POSITION) : COLOR\n{\n"
                             "return nothing;\n}\n"));
    ASSERT_TRUE(program.Click(Child("CompileButton")));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.OutputText().find("PROCEDURAL TEXTURE COMPILE ERROR: /Textured/Textured/"
                                         "Textured_HLSL/baseMap/ (3)") != std::string::npos;
    })) << program.OutputText();
    ASSERT_TRUE(DoubleClickSecondOutputLine(program)) << program.FocusPath();
    program.Screenshot("LuTextureGenerator_error_line");
    ASSERT_TRUE(program.Type("//"));
    ASSERT_TRUE(program.Click(Child("CompileButton")));
    const std::string code = StoredCode(program);
    EXPECT_NE(std::string::npos, code.find("//return nothing;")) << code.substr(0, 2000);
    EXPECT_EQ(std::string::npos, code.find("{//")) << "the caret was at the start of line 3";

    // Changed settings: closing asks whether to keep them; No leaves the stored ones.
    ASSERT_TRUE(TypeInto(program, Child("WidthEdit"), "16"));
    ASSERT_TRUE(program.ChooseMenu({"Window", "Close"}));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.DialogText().find("Would you like to save texture generation data in the "
                                         "texture node?") != std::string::npos;
    })) << program.DialogText();
    ASSERT_TRUE(program.PressDialogButton("No"));
    ASSERT_TRUE(program.WaitFor([&] { return CountMdiTitled(program, kTitle) == 0; }));
    EXPECT_NE(std::string::npos, program.NodeXml(kTexture).find("VALUE=\"64\""));

    program.RequestClose();
    if (program.WaitFor([&] { return !program.DialogText().empty(); }, 5))
        program.PressDialogButton("No");
    ASSERT_TRUE(program.WaitForExit(60));
    EXPECT_EQ("", program.ExitDescription());
    EXPECT_TRUE(program.StandardErrorProblems().empty()) << program.StandardError();
}

TEST(LuTextureGeneratorWindowGuiTest, CubeMapsAndVolumesShowTheirOwnSizeFields)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    const struct
    {
        const char *texture;
        const char *title;
        bool height, depth;
        const char *widthLabel;
        const char *entry;
    } cases[] = {
        {"environmentMap", "Procedural texture generator: environmentMap", false, false,
         "Edge size:", "CubemapFill"},
        {"woodMap", "Procedural texture generator: woodMap", true, true, "Width:", "Texture3DFill"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.texture);
        std::string row;
        for (const QJsonValue &value : program.ViewRows(kTree, true)) {
            std::string path =
                value.toObject().value(QStringLiteral("path")).toString().toStdString();
            if (path.size() > std::strlen(c.texture) &&
                path.compare(path.size() - std::strlen(c.texture), std::string::npos, c.texture) ==
                    0 &&
                path.find("_HLSL") != std::string::npos &&
                (row.empty() || path.size() < row.size()))
                row = path;
        }
        ASSERT_FALSE(row.empty());
        // The effect's branch is opened as a user opens it: its row selected, then Right.
        ASSERT_TRUE(program.ClickItem(kTree, row.substr(0, row.rfind('/'))));
        ASSERT_TRUE(program.Key("Right"));
        ASSERT_TRUE(program.ClickItem(kTree, row, 3)) << program.Error();
        ASSERT_TRUE(program.ChoosePopupItem({"Generator", "Procedural Texture Generator"}));
        ASSERT_TRUE(program.WaitFor([&] { return CountMdiTitled(program, c.title) == 1; }));
        auto visible = [&](const char *name) {
            return program.Widget(Child(name)).value(QStringLiteral("visible")).toBool();
        };
        EXPECT_EQ(c.height, visible("HeightEdit"));
        EXPECT_EQ(c.depth, visible("DepthEdit"));
        EXPECT_EQ(c.widthLabel, program.WidgetText(Child("WidthLabel")));
        EXPECT_EQ(c.entry, program.WidgetText(Child("EntryEdit")));
        // The size of the texture the window opened on (64 and 32 texels in the examples).
        EXPECT_EQ(std::string(c.texture) == "woodMap" ? "32" : "64",
                  program.WidgetText(Child("WidthEdit")));
        program.Screenshot(std::string("LuTextureGenerator_") + c.texture, "@mdi");
    }
    program.RequestClose();
    while (program.WaitFor([&] { return !program.DialogText().empty(); }, 5))
        if (!program.PressDialogButton("No"))
            break;
    ASSERT_TRUE(program.WaitForExit(60));
    EXPECT_EQ("", program.ExitDescription());
}

// A saved workspace remembers the generated texture and its open window: started again, the
// program makes the texture anew from its settings while the workspace loads, without a file,
// and the window opens again where the user had moved it, at the size it was given.
TEST(LuTextureGeneratorWindowGuiTest, ASavedWorkspaceRegeneratesTheTextureAndReopensTheWindow)
{
    std::filesystem::path folder;
    QRect placed;
    {
        LuProgramDriver program("Textured.luw");
        ASSERT_TRUE(program.Start()) << program.Error();
        program.KeepFolder();
        folder = program.Folder();
        ASSERT_TRUE(OpenFromTree(program)) << program.Error();
        ASSERT_TRUE(TypeInto(program, Child("WidthEdit"), "32"));
        ASSERT_TRUE(TypeInto(program, Child("HeightEdit"), "16"));
        ASSERT_TRUE(program.Click(Child("GenerateButton")));
        ASSERT_TRUE(program.WaitFor(
            [&] { return program.OutputText().find("Done.") != std::string::npos; }));
        // The user moves the window by its title bar and makes it larger by its corner.
        const QRect opened = MdiRect(program, kTitle);
        // Up and to the left, so that its lower right corner is inside the MDI area.
        ASSERT_TRUE(program.Drag(opened.topLeft() + QPoint(80, 10),
                                 opened.topLeft() + QPoint(80 - 240, 10 - 100)));
        const QRect moved = MdiRect(program, kTitle);
        ASSERT_EQ(opened.translated(-240, -100), moved) << "the window did not move";
        ASSERT_TRUE(program.Drag(moved.bottomRight(), moved.bottomRight() + QPoint(70, 50)));
        placed = MdiRect(program, kTitle);
        ASSERT_EQ(QRect(moved.topLeft(), moved.size() + QSize(70, 50)), placed)
            << "the window was not resized: " << placed.width() << "x" << placed.height();
        program.Screenshot("LuTextureGenerator_moved");
        ASSERT_TRUE(program.Key("Ctrl+S"));
        ASSERT_TRUE(
            program.WaitFor([&] { return !program.State()[QStringLiteral("modified")].toBool(); }));
        EXPECT_EQ("", LuCloseProgram(program, "No"));
    }
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.folder = folder;
    LuProgramDriver again(options);
    ASSERT_TRUE(again.Start()) << again.Error();
    EXPECT_TRUE(again.WaitFor([&] { return CountMdiTitled(again, kTitle) == 1; }))
        << "the open window is reopened with the workspace";
    const std::string output = again.OutputText();
    EXPECT_NE(std::string::npos,
              output.find("Generating procedural texture contents using function "
                          "'Texture2DFill'... for texture 'baseMap"))
        << output;
    EXPECT_EQ(std::string::npos, output.find("base.tga")) << "the texture has no file any more";
    // The preview comes up with the workspace too and may be the active window.
    EXPECT_EQ("32", again.WidgetText(ChildOfFrame("WidthEdit")));
    EXPECT_EQ("16", again.WidgetText(ChildOfFrame("HeightEdit")));
    const QRect reopened = MdiRect(again, kTitle);
    EXPECT_EQ(placed, reopened) << "moved to " << placed.x() << "," << placed.y() << " "
                                << placed.width() << "x" << placed.height() << ", reopened at "
                                << reopened.x() << "," << reopened.y() << " " << reopened.width()
                                << "x" << reopened.height();
    again.Screenshot("LuTextureGenerator_reopened");
    EXPECT_EQ("", LuCloseProgram(again, "No"));
    std::filesystem::remove_all(folder);
}

// A file given to a generated texture makes it a loaded one again: its generator settings go
// and the generator's window closes without asking to keep them.
TEST(LuTextureGeneratorWindowGuiTest, AFileGivenToTheTextureDropsTheGeneratorAndClosesItsWindow)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(OpenFromTree(program)) << program.Error();
    ASSERT_TRUE(TypeInto(program, Child("WidthEdit"), "32"));
    ASSERT_TRUE(program.Click(Child("GenerateButton")));
    ASSERT_TRUE(
        program.WaitFor([&] { return program.OutputText().find("Done.") != std::string::npos; }));
    ASSERT_EQ("", program.NodeAttribute(kTexture, "FILE_NAME"));
    ASSERT_NE(std::string::npos, program.NodeXml(kTexture).find(kGeneratorGuid));

    // The texture viewer's Browse... sets the file, as a user gives a texture its image.
    ASSERT_TRUE(program.DoubleClickItem(kTree, kTextureRow)) << program.Error();
    std::string button;
    ASSERT_TRUE(program.WaitFor([&] {
        for (const QJsonValue &value : program.Panes()) {
            const QJsonObject pane = value.toObject();
            if (pane[QStringLiteral("title")].toString() != QStringLiteral("baseMap"))
                continue;
            button = "@pane:" + pane[QStringLiteral("name")].toString().mid(5).toStdString() +
                     " > texture > QPushButton{Browse...}";
        }
        return !button.empty() && program.WidgetExists(button);
    })) << "no texture viewer on baseMap";
    program.Screenshot("LuTextureGenerator_before_file");
    ASSERT_TRUE(program.Click(button));
    const std::string file =
        (program.ExamplesFolder() / "Media" / "Textures" / "Tiles.dds").string();
    ASSERT_TRUE(program.AnswerFileDialog(file)) << program.Error();

    EXPECT_TRUE(program.WaitFor([&] { return CountMdiTitled(program, kTitle) == 0; }))
        << "the generator's window stayed open";
    EXPECT_TRUE(program.DialogText().empty()) << program.DialogText();
    EXPECT_NE(std::string::npos, program.NodeAttribute(kTexture, "FILE_NAME").find("Tiles.dds"))
        << program.NodeAttribute(kTexture, "FILE_NAME");
    EXPECT_EQ(std::string::npos, program.NodeXml(kTexture).find(kGeneratorGuid))
        << program.NodeXml(kTexture).substr(0, 2000);
    program.Screenshot("LuTextureGenerator_after_file");
    EXPECT_EQ("", LuCloseProgram(program, "No"));
}

// The window opens whole inside the MDI area, also when a docked editor has made the area
// narrow, and its maximise button fills the area with it.
TEST(LuTextureGeneratorWindowGuiTest, TheWindowOpensInsideTheAreaAndMaximises)
{
    const char title[] = "Procedural texture generator: environmentMap";
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    // A float's editor docked on the right narrows the MDI area.
    const QRect wide = program.WidgetRect("QMdiArea");
    ASSERT_TRUE(
        program.DoubleClickItem(kTree, "Environment/Environment/Reflection_HLSL/fresnelPower"))
        << program.Error();
    ASSERT_TRUE(
        program.WaitFor([&] { return program.WidgetRect("QMdiArea").width() < wide.width(); }));
    ASSERT_TRUE(
        OpenFromTree(program, "Environment/Environment/Reflection_HLSL/environmentMap", title))
        << program.Error();
    program.Settle(200);
    const QRect area = program.WidgetRect("QMdiArea");
    const QRect opened = MdiRect(program, title);
    program.ScreenshotScreen("LuTextureGenerator_opened_narrow");
    // Narrower than its settings, the window scrolls them sideways.
    const std::string window = std::string("CLuMDIChildFrame{") + title + "}";
    program.Screenshot("LuTextureGenerator_narrow_window", window);
    EXPECT_TRUE(program.Widget(window + " > SettingsStrip > QScrollBar")[QStringLiteral("visible")]
                    .toBool());
    EXPECT_TRUE(area.contains(opened))
        << opened.x() << "," << opened.y() << " " << opened.width() << "x" << opened.height()
        << " in " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    // The title bar's buttons: close at the right end, maximise left of it.
    const QRect shown = opened.intersected(area);
    ASSERT_TRUE(program.ClickAt(QPoint(shown.right() - 30, shown.top() + 10)));
    EXPECT_TRUE(program.WaitFor(
        [&] { return program.MdiChild(title)[QStringLiteral("maximized")].toBool(); }));
    program.ScreenshotScreen("LuTextureGenerator_maximised");
    EXPECT_EQ(area, MdiRect(program, title));
    EXPECT_EQ("", LuCloseProgram(program, "No"));
}

// A width of 0 typed and generated: the Output pane says that 0 is not allowed (it is no
// negative value), and the texture is made 1 texel wide.
TEST(LuTextureGeneratorWindowGuiTest, AZeroSizeIsToldAsWhatItIs)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(OpenFromTree(program)) << program.Error();
    ASSERT_TRUE(TypeInto(program, Child("WidthEdit"), "0"));
    ASSERT_TRUE(program.Click(Child("GenerateButton")));
    EXPECT_TRUE(program.WaitFor([&] {
        return program.OutputText().find(
                   "Procedural texture generator for texture 'baseMap': a texture dimension of 0 "
                   "is not allowed; texture dimensions are at least 1.") != std::string::npos;
    })) << program.OutputText();
    EXPECT_EQ(std::string::npos, program.OutputText().find("negative values"));
    EXPECT_EQ("1", program.WidgetText(Child("WidthEdit")));
    EXPECT_EQ("", LuCloseProgram(program, "No"));
}

// Every change asks to be saved before File > New drops it: a generation in a saved workspace,
// and after a save its undo and then its redo.
TEST(LuTextureGeneratorWindowGuiTest, AGenerationAndItsUndoAndRedoAskToBeSaved)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    auto modified = [&] { return program.State()[QStringLiteral("modified")].toBool(); };
    // File > New must ask; Cancel keeps the workspace and the change.
    auto newAsks = [&](const char *step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(program.ChooseMenu({"File", "New"})) << program.Error();
        ASSERT_TRUE(program.WaitForDialog("Save Current Workspace?")) << program.Error();
        ASSERT_TRUE(program.PressDialogButton("Cancel")) << program.Error();
        EXPECT_TRUE(program.WaitFor([&] { return program.DialogText().empty(); }));
        EXPECT_TRUE(program.NodeExists(kTexture));
    };
    auto save = [&] {
        ASSERT_TRUE(program.ChooseMenu({"File", "Save"})) << program.Error();
        ASSERT_TRUE(program.WaitFor([&] { return !modified(); }));
    };
    // The window open on a saved workspace, as one that was saved with it comes back.
    ASSERT_TRUE(OpenFromTree(program)) << program.Error();
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_TRUE(TypeInto(program, Child("WidthEdit"), "32"));
    ASSERT_TRUE(TypeInto(program, Child("HeightEdit"), "16"));
    ASSERT_TRUE(program.Click(Child("GenerateButton")));
    ASSERT_TRUE(
        program.WaitFor([&] { return program.OutputText().find("Done.") != std::string::npos; }));
    EXPECT_TRUE(modified());
    ASSERT_NO_FATAL_FAILURE(newAsks("after Generate"));

    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return program.CanRedo(); }));
    EXPECT_TRUE(modified());
    ASSERT_NO_FATAL_FAILURE(newAsks("after Undo"));

    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Redo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return !program.CanRedo(); }));
    EXPECT_TRUE(modified());
    ASSERT_NO_FATAL_FAILURE(newAsks("after Redo"));
    EXPECT_EQ("", LuCloseProgram(program, "No"));
}
