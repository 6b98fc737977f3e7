// The fur generator's rows of the program's table of commands: its entry in the tree's
// generator menu, the keys of its sheet and its Window menu entry.
#include "LuFurGeneratorGuiSteps.h"

namespace {

using namespace LuFurGeneratorGui;

// The sheet's title ends in the effect's name. The same text finds its window and its entry in the
// Window menu.
const char kTitle[] = "Fur Generator: Textured_HLSL";

bool Open(LuProgramDriver &program)
{
    return OpenSheet(program, kEffectRow, kTitle);
}

// Gives an empty string while no window is active, so a caller that waits for a name simply tries
// again.
std::string ActiveWindowName(LuProgramDriver &program)
{
    return program.State()[QStringLiteral("activeWindow")]
        .toObject()[QStringLiteral("name")]
        .toString()
        .toStdString();
}

// The row leaves the program as it found it: the sheet is closed with Escape.
void CloseSheet(LuProgramDriver &program)
{
    // The click gives the sheet the keyboard focus first; Escape would otherwise go to whichever
    // window is active.
    ASSERT_TRUE(program.Click(InSheet("PrefixEdit")) && program.Key("Escape"));
    EXPECT_TRUE(program.WaitFor([&] { return CountSheets(program, kTitle) == 0; }));
}

} // namespace

// Each row starts from the effect's tree row with the sheet opened by Open, and each ends with the
// sheet closed, so the rows do not depend on their order.
LU_PROGRAM_COMMAND_ROWS(FurGeneratorRows)
{
    std::vector<LuCommandRow> rows;
    // The tree's context menu is the action here: it is chosen with real clicks while preparing.
    rows.push_back(LuCommandRow("TreeMenu_Generator_FurGenerator_OpensTheEffectsSheet")
                       .FocusTree(kEffectRow)
                       .Prepare(Open)
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           EXPECT_EQ(1, CountSheets(program, kTitle));
                           EXPECT_EQ("FurTex", program.WidgetText(InSheet("PrefixEdit")));
                           EXPECT_EQ(before.tree, program.WorkspaceTree())
                               << "opening the sheet changes nothing";
                           CloseSheet(program);
                       }));
    rows.push_back(LuCommandRow("TreeMenu_Generator_FurGenerator_AgainBringsTheOneSheetForward")
                       .FocusTree(kEffectRow)
                       .Prepare(Open)
                       .Prepare([](LuProgramDriver &program) {
                           // The plain click takes the focus back to the tree, so the sheet is no
                           // longer in front when the menu command is chosen the second time. A
                           // second sheet for the same effect would make the count 2.
                           return program.ClickItem(kLuTreeView, kEffectRow) &&
                                  program.ClickItem(kLuTreeView, kEffectRow, 3) &&
                                  program.ChoosePopupItem({"Generator", "Fur Generator"});
                       })
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_EQ(1, CountSheets(program, kTitle));
                           // Activation reaches the program's state some time after the command,
                           // so the check waits for it and does not read it once.
                           EXPECT_TRUE(program.WaitFor([&] {
                               return ActiveWindowName(program) == kSheet;
                           })) << ActiveWindowName(program);
                           CloseSheet(program);
                       }));
    rows.push_back(LuCommandRow("Escape_InTheSheet_ClosesItAndStoresTheParameters")
                       .FocusTree(kEffectRow)
                       .Prepare(Open)
                       .Prepare([](LuProgramDriver &program) {
                           return TypeInto(program, InSheet("PrefixEdit"), "Otter");
                       })
                       .Keys("Escape")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // The parameters are stored as the sheet closes, so the XML is read
                           // only after its window is gone.
                           EXPECT_TRUE(
                               program.WaitFor([&] { return CountSheets(program, kTitle) == 0; }));
                           // The node path has one leading level less than the tree row's path in
                           // kEffectRow.
                           const std::string xml = program.NodeXml("Textured/Textured_HLSL");
                           EXPECT_NE(std::string::npos, xml.find("NAME=\"Fur Generator\"")) << xml;
                           EXPECT_NE(std::string::npos, xml.find("Otter")) << xml;
                       }));
    rows.push_back(LuCommandRow("WindowMenu_TheSheetsEntry_BringsItForward")
                       .FocusTree(kEffectRow)
                       .Prepare(Open)
                       .Prepare([](LuProgramDriver &program) {
                           // Clicking the tree moves the focus out of the sheet; without it the
                           // menu entry would have nothing to change.
                           return program.ClickItem(kLuTreeView, kEffectRow);
                       })
                       .Menu({"Window", kTitle})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor([&] {
                               // The focus lands on some widget within the sheet, so the sheet's
                               // name is looked for anywhere in the path.
                               return program.FocusPath().find(kSheet) != std::string::npos;
                           })) << program.FocusPath();
                           CloseSheet(program);
                       }));
    return rows;
}
