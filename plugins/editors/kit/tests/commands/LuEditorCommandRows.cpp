// Rows of the node editors in the program's table of commands (LuProgramCommandTable.h): the
// keys that open them from the workspace tree, the keys and menu items that act on them while
// the focus is inside one, and the Window and Preferences entries they add.
#include "LuProgramCommandTable.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Builds the rows that check the node editors' keys and menu items in the running program. Each
// row names the workspace to load, brings the focus to a tree row or into an open scalar editor,
// gives one key or menu command, and then checks the outcome through the driver. Panes, dialogs
// and focus changes are mostly awaited with WaitFor, as they may appear some time after the
// command. The float fresnelPower, which starts at 3, serves most rows, and its value is compared
// as text with six decimals.
const char kWorkspace[] = "Environment.luw";
const char kEffectRow[] = "Environment/Environment/Reflection_HLSL";
const char kFloatRow[] = "Environment/Environment/Reflection_HLSL/fresnelPower";
// A node's path has one "Environment" level less than its row in the tree: use this form for
// NodeExists and NodeAttribute, the row form for clicks and focus.
const char kFloatNode[] = "Environment/Reflection_HLSL/fresnelPower";
const char kCubeRow[] = "Environment/Environment/Reflection_HLSL/environmentMap";
const char kStreamRow[] = "Environment/Environment/Reflection_HLSL/Stream Mapping";
const char kModelRow[] = "Environment/Environment/Reflection_HLSL/Sphere";

// The visible docking pane titled so, 0 when none.
int PaneTitled(LuProgramDriver &program, const std::string &title)
{
    // Both conditions matter: a hidden pane with the same title does not count as open.
    for (const QJsonValue &value : program.Panes()) {
        const QJsonObject pane = value.toObject();
        // The id is what follows the five characters of "pane_": "pane_1007" gives 1007. The
        // result doubles as a truth value in the waits below, where 0 means not there yet.
        if (pane[QStringLiteral("title")].toString().toStdString() == title &&
            pane[QStringLiteral("visible")].toBool())
            return pane[QStringLiteral("name")].toString().mid(5).toInt();
    }
    return 0;
}

// Enter on the float's row: its scalar editor opens with the focus in the value.
bool OpenScalarEditor(LuProgramDriver &program)
{
    // The steps stop at the first that fails. Waiting for the focus matters because the keys of
    // later steps go to whatever holds it.
    return program.ClickItem(kLuTreeView, kFloatRow) && program.Key("Return") &&
           program.WaitFor([&] { return program.FocusName() == "value"; });
}

std::string FloatValue(LuProgramDriver &program)
{
    // Reads the node itself, not the text in the edit, so it shows whether an edit has reached the
    // workspace.
    return program.NodeAttribute(kFloatNode, "VALUE");
}

} // namespace

// The lambdas given to the rows capture nothing from this function, so they stay valid after the
// rows are returned. The lambdas inside them capture by reference, which is fine as WaitFor runs
// them within the same call.
LU_PROGRAM_COMMAND_ROWS(EditorRows)
{
    std::vector<LuCommandRow> rows;
    rows.push_back(
        LuCommandRow("Return_OnAFloat_OpensTheScalarEditorWithTheFocusInItsValue")
            .Workspace(kWorkspace)
            .FocusTree(kFloatRow)
            .Keys("Return")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                EXPECT_TRUE(program.WaitFor([&] { return PaneTitled(program, "fresnelPower"); }));
                EXPECT_TRUE(program.WaitFor([&] { return program.FocusName() == "value"; }))
                    << program.FocusPath();
            }));
    rows.push_back(
        LuCommandRow("Return_OnACubeMap_OpensTheTextureViewerInAPane")
            .Workspace(kWorkspace)
            .FocusTree(kCubeRow)
            .Keys("Return")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                // Set by the wait's condition, so that the id of the pane found is at hand for the
                // selector below. It stays 0 if the pane never comes.
                int pane = 0;
                EXPECT_TRUE(program.WaitFor(
                    [&] { return (pane = PaneTitled(program, "environmentMap")); }));
                // The title alone would not show which editor opened; the texture control inside
                // the pane does.
                EXPECT_TRUE(program.WidgetExists("@pane:" + std::to_string(pane) + " > texture"));
            }));
    rows.push_back(
        LuCommandRow("Return_OnAStreamMap_OpensTheStreamEditor")
            .Workspace(kWorkspace)
            .FocusTree(kStreamRow)
            .Keys("Return")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                // This editor is a window of its own, so it is looked for by class and not by pane
                // title.
                EXPECT_TRUE(
                    program.WaitFor([&] { return program.WidgetExists("CLuStreamEditorWindow"); }));
                EXPECT_TRUE(program.WaitFor([&] { return program.FocusName() == "usage"; }))
                    << program.FocusPath();
                // Escape leaves the map as it is and closes the dialog.
                EXPECT_TRUE(program.Key("Escape"));
                EXPECT_TRUE(program.WaitFor(
                    [&] { return !program.WidgetExists("CLuStreamEditorWindow"); }));
            }));
    rows.push_back(LuCommandRow("Return_OnAModel_AsksForItsFileAndEscapeChangesNothing")
                       .Workspace(kWorkspace)
                       .FocusTree(kModelRow)
                       .Keys("Return")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &before) {
                           // The title includes the node's name, which shows that the dialog was
                           // opened for this model.
                           EXPECT_TRUE(program.WaitFor([&] {
                               return program.DialogTitle() == "Open Model for Sphere";
                           })) << program.DialogTitle();
                           EXPECT_TRUE(program.Key("Escape"));
                           // An empty title means that no dialog is open any more. The tree is
                           // compared only after that.
                           EXPECT_TRUE(
                               program.WaitFor([&] { return program.DialogTitle().empty(); }));
                           // The tree as recorded before the keys were sent must be unchanged, and
                           // a cancelled dialog must not leave an undo step either.
                           EXPECT_EQ(before.tree, program.WorkspaceTree());
                           EXPECT_FALSE(program.CanUndo());
                       }));
    // Home puts the caret before the first character, so that Delete has one to remove.
    rows.push_back(LuCommandRow("Del_InTheScalarEditorsValue_EditsTheNumberNotTheTree")
                       .Workspace(kWorkspace)
                       .Prepare(OpenScalarEditor)
                       .Prepare([](LuProgramDriver &program) { return program.Key("Home"); })
                       .Keys("Delete")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // "3.0" less its first character reads as 0, which the clamp raises to 0.5.
                           EXPECT_TRUE(program.NodeExists(kFloatNode));
                           // The clamped result proves that the key reached the edit; the node's
                           // existence above proves that it did not also delete the tree's row.
                           EXPECT_EQ("0.500000", FloatValue(program));
                           EXPECT_EQ("value", program.FocusName());
                       }));
    rows.push_back(LuCommandRow("EditUndo_AfterATypedValue_PutsTheValueBack")
                       .Workspace(kWorkspace)
                       .Prepare(OpenScalarEditor)
                       .Prepare([](LuProgramDriver &program) {
                           // Ctrl+a selects the old text so that the 6 replaces it. The node must
                           // hold 6 before the menu is used, or a later 3 would prove nothing; it
                           // gets there without Return.
                           return program.Key("Ctrl+a") && program.Type("6") &&
                                  FloatValue(program) == "6.000000";
                       })
                       .Menu({"Edit", "Undo"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor([&] {
                               return FloatValue(program) == "3.000000";
                           })) << FloatValue(program);
                           // A redo step shows that the 3 came from an undo and not from an edit
                           // that never took hold.
                           EXPECT_TRUE(program.CanRedo());
                       }));
    rows.push_back(LuCommandRow("Escape_InTheScalarEditor_CancelsItsEditsAndClosesThePane")
                       .Workspace(kWorkspace)
                       .Prepare(OpenScalarEditor)
                       .Prepare([](LuProgramDriver &program) {
                           // Makes sure that there is an applied edit for Escape to take back.
                           return program.Key("Ctrl+a") && program.Type("6") &&
                                  FloatValue(program) == "6.000000";
                       })
                       .Keys("Escape")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // Waits for PaneTitled to find nothing. The value is read only then,
                           // once the editor has finished closing.
                           EXPECT_TRUE(program.WaitFor(
                               [&] { return PaneTitled(program, "fresnelPower") == 0; }));
                           EXPECT_EQ("3.000000", FloatValue(program));
                       }));
    rows.push_back(LuCommandRow("Return_InTheScalarEditorsValue_KeepsTheEditorOpen")
                       .Workspace(kWorkspace)
                       .Prepare(OpenScalarEditor)
                       .Prepare([](LuProgramDriver &program) {
                           return program.Key("Ctrl+a") && program.Type("4");
                       })
                       .Keys("Return")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           // Return opens the editor from the tree, but inside the value it must
                           // neither close the pane nor move the focus.
                           EXPECT_NE(0, PaneTitled(program, "fresnelPower"));
                           EXPECT_EQ("value", program.FocusName());
                           // The new value stays in the workspace when the row ends, so the save
                           // question is answered with No.
                           EXPECT_EQ("4.000000", FloatValue(program));
                       })
                       .AnswerSaveWith("No"));
    // The second preparation clicks another row of the tree, so the command is given from outside
    // the editor. The menu item bears the pane's title, which is the node's name.
    rows.push_back(
        LuCommandRow("WindowMenu_BringsTheEditorsPaneForward")
            .Workspace(kWorkspace)
            .Prepare(OpenScalarEditor)
            .Prepare(
                [](LuProgramDriver &program) { return program.ClickItem(kLuTreeView, kEffectRow); })
            .Menu({"Window", "fresnelPower"})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                EXPECT_TRUE(program.WaitFor([&] { return PaneTitled(program, "fresnelPower"); }));
            }));
    rows.push_back(
        LuCommandRow("EditPreferences_HasTheExternalFileEditorsPage")
            .Workspace(kWorkspace)
            .FocusTree(kEffectRow)
            .Menu({"Edit", "Preferences..."})
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                // The sheet must be up before its controls are looked for, since WidgetExists by
                // itself does not wait.
                EXPECT_TRUE(program.WaitFor(
                    [&] { return program.WidgetExists("CLuPreferencesPropertySheet"); }));
                // The two program fields, for models and for textures, identify the page.
                EXPECT_TRUE(program.WidgetExists("CLuPreferencesPropertySheet > modelsProgram"));
                EXPECT_TRUE(program.WidgetExists("CLuPreferencesPropertySheet > texturesProgram"));
                // Cancel leaves the preferences as they were, and the wait below makes sure the
                // sheet is gone before the row ends.
                EXPECT_TRUE(program.PressDialogButton("Cancel"));
                EXPECT_TRUE(program.WaitFor(
                    [&] { return !program.WidgetExists("CLuPreferencesPropertySheet"); }));
            }));
    return rows;
}
