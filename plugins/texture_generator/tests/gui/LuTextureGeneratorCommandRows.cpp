// The texture generator's rows of the program's table of commands: its entry in the tree's
// generator menu, the Window menu's entries for its window, and the window's keys, each pressed
// with the focus where a user has it.
#include "LuTextureGeneratorGuiSteps.h"

#include <regex>

namespace {

using namespace LuTextureGeneratorGui;

// Each row opens the generator's window on one texture with the shared steps, puts the focus or
// some text where its case needs it, sends at most one key or menu command, and then checks what
// can be observed: window titles, control texts, the Output pane or the texture's stored XML. The
// preparing steps are joined with && and return false at the first one that fails. This wrapper
// exists because a function passed as a value loses its default arguments, so OpenFromTree can't
// be handed to Prepare directly.
bool Open(LuProgramDriver &program)
{
    return OpenFromTree(program);
}

// Returns the texture as last stored, so code still being edited in the window shows up here only
// after "Compile Shader" has been clicked.
std::string StoredTexture(LuProgramDriver &program)
{
    return program.NodeXml(kTexture);
}

} // namespace

LU_PROGRAM_COMMAND_ROWS(TextureGeneratorRows)
{
    std::vector<LuCommandRow> rows;
    // The tree's context menu is the action here: it is chosen with real clicks while preparing.
    rows.push_back(LuCommandRow("TreeMenu_Generator_ProceduralTextureGenerator_OpensItsWindow")
                       .FocusTree(kTextureRow)
                       .Prepare(Open)
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_EQ(1, CountMdiTitled(program, kTitle));
                           EXPECT_EQ("Texture2DFill", program.WidgetText(Child("EntryEdit")));
                           // Opening leaves the focus in the code, so a user can type there at
                           // once; the focus path is printed when it is elsewhere.
                           EXPECT_EQ("CodeControl", program.FocusName()) << program.FocusPath();
                       }));
    rows.push_back(
        LuCommandRow("TreeMenu_Generator_ProceduralTextureGenerator_AgainActivatesTheOneWindow")
            .FocusTree(kTextureRow)
            .Prepare(Open)
            .Prepare([](LuProgramDriver &program) {
                // The click on the tree row takes the focus out of the window first, so the second
                // opening has something to bring back. Open also fails if a second window with the
                // same title appears.
                return program.ClickItem(kLuTreeView, kTextureRow) && Open(program);
            })
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                EXPECT_TRUE(program.WaitForMdiChild(kTitle)) << program.Error();
                // Comparing the whole list is stricter than counting one title: an extra window
                // under another title fails too.
                EXPECT_EQ(std::vector<std::string>{kTitle}, program.MdiTitlesBesidePreviews());
            }));
    rows.push_back(LuCommandRow("Return_InASizeEdit_ReadsNothing")
                       .FocusTree(kTextureRow)
                       .Prepare(Open)
                       .Prepare([](LuProgramDriver &program) {
                           return TypeInto(program, Child("WidthEdit"), "0");
                       })
                       .Keys("Return")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_EQ(std::string::npos, program.OutputText().find("negative"));
                           // The untouched 0 shows that the controls were not read: reading them
                           // turns 0 into 1, as the next row checks.
                           EXPECT_EQ("0", program.WidgetText(Child("WidthEdit")));
                           EXPECT_EQ(1, CountMdiTitled(program, kTitle)) << "Enter never closes";
                       }));
    rows.push_back(
        LuCommandRow("Return_OnTheMipmapList_ReadsTheControlsAndKeepsOneForZero")
            .FocusTree(kTextureRow)
            .Prepare(Open)
            .Prepare([](LuProgramDriver &program) {
                // The click drops the list down and Escape closes it again, so the focus stays on
                // the combo box and Return isn't spent on choosing an item.
                return TypeInto(program, Child("WidthEdit"), "0") &&
                       program.Click(Child("MipmapCombo")) && program.Key("Escape");
            })
            .Keys("Return")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                EXPECT_NE(std::string::npos,
                          program.OutputText().find("Procedural texture generator for texture "
                                                    "'baseMap': a texture dimension of 0 is not "
                                                    "allowed; texture dimensions are at least 1."));
                EXPECT_EQ("1", program.WidgetText(Child("WidthEdit")));
                EXPECT_TRUE(program.NodeExists(kTexture)) << "nothing was generated or removed";
            }));
    rows.push_back(LuCommandRow("CtrlZ_InTheCode_UndoesTheTypingThere")
                       .FocusTree(kTextureRow)
                       .Prepare(Open)
                       .Prepare([](LuProgramDriver &program) {
                           // Ctrl+End puts the caret behind the last character wherever the click
                           // landed, so "zz" is added as one piece at the end.
                           return program.Click(Child("CodeControl")) && program.Key("Ctrl+End") &&
                                  program.Type("zz");
                       })
                       .Keys("Ctrl+Z")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // "Compile Shader" stores the window's code in the texture.
                           ASSERT_TRUE(program.Click(Child("CompileButton")));
                           const std::string stored = StoredTexture(program);
                           EXPECT_EQ(std::string::npos, stored.find("zz"));
                           // The function must still be there: an undo that went past the typing
                           // and emptied the code would also pass the check for "zz".
                           EXPECT_NE(std::string::npos, stored.find("float4 Texture2DFill("));
                           // An unchanged tree shows that the key did not undo something in the
                           // workspace instead.
                           EXPECT_EQ(before.tree, program.WorkspaceTree());
                       }));
    rows.push_back(
        LuCommandRow("Delete_InTheCode_DeletesTheNextCharacterNeverANode")
            .FocusTree(kTextureRow)
            .Prepare(Open)
            .Prepare([](LuProgramDriver &program) {
                // Ctrl+Home puts the caret before the first character, so the expected result
                // doesn't depend on where the click landed.
                return program.Click(Child("CodeControl")) && program.Key("Ctrl+Home");
            })
            .Keys("Delete")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                EXPECT_TRUE(program.NodeExists(kTexture));
                ASSERT_TRUE(program.Click(Child("CompileButton")));
                // Only the first letter is gone: "float4 Texture2DFill(" becomes "loat4
                // Texture2DFill(". The line break after the CDATA opening is matched with or
                // without a carriage return.
                EXPECT_TRUE(std::regex_search(StoredTexture(program),
                                              std::regex("CDATA\\[\r?\nloat4 Texture2DFill\\(")));
            }));
    rows.push_back(LuCommandRow("WindowMenu_TheGeneratorsEntry_ActivatesItsWindow")
                       .FocusTree(kTextureRow)
                       .Prepare(Open)
                       .Prepare([](LuProgramDriver &program) {
                           // The focus goes back to the tree, so that the menu entry has to
                           // activate the window again.
                           return program.ClickItem(kLuTreeView, kTextureRow);
                       })
                       .Menu({"Window", kTitle})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitForMdiChild(kTitle)) << program.Error();
                       }));
    rows.push_back(
        LuCommandRow("WindowMenu_Close_AsksToKeepTheChangedSettings_Yes")
            .FocusTree(kTextureRow)
            .Prepare(Open)
            .Prepare([](LuProgramDriver &program) {
                // The new width is typed but not generated, so it differs from the stored settings
                // and closing has to ask.
                return TypeInto(program, Child("WidthEdit"), "16");
            })
            .Menu({"Window", "Close"})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                ASSERT_TRUE(program.WaitFor([&] {
                    return program.DialogText().find("Would you like to save texture generation "
                                                     "data in the texture node?") !=
                           std::string::npos;
                })) << program.DialogText();
                ASSERT_TRUE(program.PressDialogButton("Yes"));
                // The window goes only after the answer, so its title is waited for until it is no
                // longer listed.
                EXPECT_TRUE(program.WaitFor([&] { return CountMdiTitled(program, kTitle) == 0; }));
                // The whole run of attributes is matched because VALUE="16" alone could belong to
                // another parameter, such as the height.
                EXPECT_NE(std::string::npos,
                          StoredTexture(program).find("NAME=\"WIDTH\" API=\"\" ARTIST_EDITABLE="
                                                      "\"FALSE\" VARIABLE_SEMANTIC=\"\" "
                                                      "VALUE=\"16\""));
            }));
    return rows;
}
