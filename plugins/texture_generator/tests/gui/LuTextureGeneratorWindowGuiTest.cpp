// The texture generator's window in the running program, driven as a user drives it: opened
// from the tree's generator menu on an example's texture, sizes typed, the texture generated,
// a compile error followed back to its line with the next-message key, the question on closing,
// and the window's keys and menu entries as rows of the program's table of commands.
#include "LuProgramDriver.h"

#include <QImage>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

const char kTree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";
const char kWindow[] = "@mdi > LuTextureGeneratorWindow";
const char kTitle[] = "Procedural texture generator: baseMap";
const char kTexture[] = "Textured/Textured_HLSL/baseMap";

// The tree row of the D3D example's texture.
std::string TextureRow(LuProgramDriver &program)
{
    for (const QJsonValue &row : program.ViewRows(kTree, true)) {
        std::string path = row.toObject().value(QStringLiteral("path")).toString().toStdString();
        if (path.find("Textured_HLSL") != std::string::npos && path.size() >= 7 &&
            path.compare(path.size() - 7, 7, "baseMap") == 0)
            return path;
    }
    return std::string();
}

int CountMdiTitled(LuProgramDriver &program, const std::string &title)
{
    int count = 0;
    for (const QJsonValue &child : program.MdiChildren())
        if (child.toObject().value(QStringLiteral("title")).toString().toStdString() == title)
            ++count;
    return count;
}

// Opens the generator on the texture from the tree's context menu.
bool OpenFromTree(LuProgramDriver &program)
{
    std::string row = TextureRow(program);
    if (row.empty() || !program.ClickItem(kTree, row, 3))
        return false;
    return program.ChoosePopupItem({"Generator", "Procedural Texture Generator"}) &&
           program.WaitFor([&] { return CountMdiTitled(program, kTitle) == 1; });
}

// Replaces an edit's text as a user does: click, select all, type.
bool TypeInto(LuProgramDriver &program, const std::string &selector, const std::string &text)
{
    return program.Click(selector) && program.Key("Ctrl+A") && program.Type(text);
}

std::string Child(const char *name)
{
    return std::string(kWindow) + " > " + name;
}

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

// The window's rows of the program's table of commands: each menu item, key and button as a
// user reaches it, with the focus where a user has it, and what must follow.
TEST(LuTextureGeneratorWindowGuiTest, CommandTableRows)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();

    struct Row
    {
        const char *name;
        std::function<bool()> act;
        std::function<bool()> check;
    };
    const std::vector<Row> rows = {
        {"tree menu Generator > Procedural Texture Generator opens the window",
         [&] { return OpenFromTree(program); },
         [&] { return CountMdiTitled(program, kTitle) == 1; }},
        {"the same menu item again activates the one window",
         [&] { return program.ClickItem(kTree, TextureRow(program)) && OpenFromTree(program); },
         [&] { return CountMdiTitled(program, kTitle) == 1; }},
        {"Enter in a size edit reads nothing",
         [&] { return TypeInto(program, Child("WidthEdit"), "0") && program.Key("Return"); },
         [&] {
             return program.OutputText().find("negative values") == std::string::npos &&
                    program.WidgetText(Child("WidthEdit")) == "0";
         }},
        {"Enter on the mip-map list reads the controls (and keeps 1 for 0)",
         [&] {
             return program.Click(Child("MipmapCombo")) && program.Key("Escape") &&
                    program.Key("Return");
         },
         [&] {
             return program.OutputText().find("'baseMap': negative values are not allowed for "
                                              "texture dimensions.") != std::string::npos &&
                    program.WidgetText(Child("WidthEdit")) == "1";
         }},
        {"Ctrl+Z in the code undoes typing there, not in the workspace",
         [&] {
             return program.Click(Child("CodeControl")) && program.Key("Ctrl+End") &&
                    program.Type("zz") && program.Key("Ctrl+Z") &&
                    program.Click(Child("CompileButton"));
         },
         [&] {
             const std::string code = StoredCode(program);
             return code.find("zz") == std::string::npos &&
                    code.find("float4 Texture2DFill(") != std::string::npos;
         }},
        {"Del in the code deletes the character after the caret, never a tree node",
         [&] {
             return program.Click(Child("CodeControl")) && program.Key("Ctrl+Home") &&
                    program.Key("Delete") && program.Click(Child("CompileButton"));
         },
         [&] {
             const std::string code = StoredCode(program);
             return std::regex_search(code, std::regex("CDATA\\[\r?\nloat4 Texture2DFill\\(")) &&
                    program.NodeExists(kTexture);
         }},
        {"the Window menu lists the window and its entry activates it",
         [&] {
             return program.ClickItem(kTree, TextureRow(program)) &&
                    program.ChooseMenu({"Window", kTitle});
         },
         [&] {
             for (const QJsonValue &child : program.MdiChildren()) {
                 QJsonObject c = child.toObject();
                 if (c.value(QStringLiteral("title")).toString().toStdString() == kTitle)
                     return c.value(QStringLiteral("active")).toBool();
             }
             return false;
         }},
        {"Window > Close asks about the changed settings; Yes stores them",
         [&] {
             return TypeInto(program, Child("WidthEdit"), "16") &&
                    program.ChooseMenu({"Window", "Close"}) &&
                    program.WaitFor([&] { return !program.DialogText().empty(); }) &&
                    program.PressDialogButton("Yes");
         },
         [&] {
             return CountMdiTitled(program, kTitle) == 0 &&
                    program.NodeXml(kTexture).find("NAME=\"WIDTH\" API=\"\" ARTIST_EDITABLE="
                                                   "\"FALSE\" VARIABLE_SEMANTIC=\"\" "
                                                   "VALUE=\"16\"") != std::string::npos;
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.act()) << program.Error();
        EXPECT_TRUE(program.WaitFor(row.check, 10)) << program.FocusPath() << "\n"
                                                    << program.OutputText();
    }
    program.Screenshot("LuTextureGenerator_command_rows");
    program.RequestClose();
    if (program.WaitFor([&] { return !program.DialogText().empty(); }, 5))
        program.PressDialogButton("No");
    ASSERT_TRUE(program.WaitForExit(60));
    EXPECT_EQ("", program.ExitDescription());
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
