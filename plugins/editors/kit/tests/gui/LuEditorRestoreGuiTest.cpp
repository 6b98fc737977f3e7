// What comes back with a saved workspace, in the running program: node editors in docking panes
// return in their panes on their nodes when the workspace's docking layout is restored, and
// floating editors open again at their places when the workspace loads. Each test saves the
// workspace, closes the program and starts it again in the same folder with its settings.
#include "LuEditorProgramTest.h"
#include "LuProgramCommandTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char kEffectRow[] = "Environment/Environment/Reflection_HLSL";
const char kEffectNode[] = "Environment/Reflection_HLSL";

struct DockedEditor
{
    const char *title; // the pane's title: the edited node's name
    const char *row;   // the node's row in the tree
};

// The scalar, matrix and dynamic variable editors; the last two edit variables the test adds.
const DockedEditor kDocked[] = {
    {"fresnelPower", "Environment/Environment/Reflection_HLSL/fresnelPower"},
    {"f4x4MyMatrix", "Environment/Environment/Reflection_HLSL/f4x4MyMatrix"},
    {"fNxMMyFloat", "Environment/Environment/Reflection_HLSL/fNxMMyFloat"},
};

// How many visible panes carry this title.
int CountPanesTitled(LuProgramDriver &program, const std::string &title)
{
    int count = 0;
    for (const QJsonValue &value : program.Panes()) {
        const QJsonObject pane = value.toObject();
        count += pane[QStringLiteral("title")].toString().toStdString() == title &&
                 pane[QStringLiteral("visible")].toBool();
    }
    return count;
}

bool Near(const QRect &a, const QRect &b, int tolerance = 2)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance &&
           std::abs(a.width() - b.width()) <= tolerance &&
           std::abs(a.height() - b.height()) <= tolerance;
}

std::string Describe(const QRect &r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Saves from the File menu and waits until the workspace counts as saved.
bool Save(LuProgramDriver &program)
{
    return program.ChooseMenu({"File", "Save"}) &&
           program.WaitFor([&] { return !LuEditorWorkspaceModified(program); }, 30);
}

} // namespace

TEST(LuEditorRestoreGuiTest, DockedEditorsComeBackInTheirPanesOnTheirNodes)
{
    fs::path folder;
    std::map<std::string, int> paneOf;
    std::map<std::string, QRect> placeOf;
    {
        LuProgramDriver program("Environment.luw");
        ASSERT_TRUE(program.Start()) << program.Error();
        program.KeepFolder();
        folder = program.Folder();
        for (const char *kind : {"Float(4x4)", "Float(NxM)"}) {
            ASSERT_TRUE(program.ClickItem(kEditorTestTree, kEffectRow, 3)) << program.Error();
            ASSERT_TRUE(program.ChoosePopupItem({"Add Variable", "Matrix", kind}))
                << program.Error();
        }
        ASSERT_TRUE(program.WaitFor(
            [&] { return program.NodeExists(std::string(kEffectNode) + "/fNxMMyFloat"); }));
        for (const DockedEditor &editor : kDocked) {
            ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, editor.row)) << program.Error();
            int pane = 0;
            ASSERT_TRUE(program.WaitFor([&] {
                return (pane = LuEditorPaneID(program, editor.title));
            })) << editor.title;
            paneOf[editor.title] = pane;
        }
        // The panes are laid out once all are open; where they stand now is what is saved.
        for (const DockedEditor &editor : kDocked) {
            placeOf[editor.title] =
                program.WidgetRect("@pane:" + std::to_string(paneOf[editor.title]));
            // Each pane shows its editor, not only its title bar.
            EXPECT_GE(placeOf[editor.title].height(), 60)
                << editor.title << ": " << Describe(placeOf[editor.title]);
        }
        ASSERT_TRUE(Save(program)) << program.Error();
        program.Screenshot("LuEditorRestore_docked_before");
        EXPECT_EQ("", LuCloseProgram(program));
    }

    LuProgramOptions options;
    options.folder = folder;
    options.workspace = "Environment.luw";
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    for (const DockedEditor &editor : kDocked) {
        const int pane = paneOf[editor.title];
        EXPECT_TRUE(program.WaitFor([&] { return LuEditorPaneID(program, editor.title) == pane; }))
            << editor.title << " did not come back in pane " << pane;
        const QRect place = program.WidgetRect("@pane:" + std::to_string(pane));
        EXPECT_TRUE(Near(placeOf[editor.title], place))
            << editor.title << ": " << Describe(placeOf[editor.title]) << " became "
            << Describe(place);
    }
    // Each pane edits its node again: the scalar editor shows the variable's value.
    EXPECT_EQ("3.0", program.WidgetText(LuEditorInPane(paneOf["fresnelPower"], "value")));
    EXPECT_TRUE(program.WidgetExists(LuEditorInPane(paneOf["fNxMMyFloat"], "cell1_2")));
    EXPECT_FALSE(LuEditorWorkspaceModified(program)) << "restoring changed the workspace";
    program.Screenshot("LuEditorRestore_docked_after");

    // Opening the open workspace again restores its layout once more: one pane per editor.
    ASSERT_TRUE(program.ChooseMenu({"File", "Recent Workspaces", "*/Environment.luw"}))
        << program.Error();
    ASSERT_TRUE(program.WaitUntilStarted()) << program.Error();
    for (const DockedEditor &editor : kDocked)
        EXPECT_TRUE(program.WaitFor([&] { return CountPanesTitled(program, editor.title) == 1; }))
            << editor.title << " is shown in " << CountPanesTitled(program, editor.title)
            << " panes";
    program.Screenshot("LuEditorRestore_docked_reopened");
    EXPECT_EQ("", LuCloseProgram(program));
    fs::remove_all(folder);
}

namespace {

const char kNoteDialog[] = "CLuNoteEditorDlg";
const char kStreamDialog[] = "CLuStreamEditorWindow";
const char kNoteRow[] = "Environment/Environment/Reflection_HLSL/Reflection_HLSLNotes";
const char kStreamRow[] = "Environment/Environment/Reflection_HLSL/Stream Mapping";

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Moves the placement a saved workspace keeps for the note's editor by (dx, dy); "" when done,
// else why not.
std::string MoveStoredNotePlacement(const fs::path &workspace, int dx, int dy)
{
    std::string text = ReadFile(workspace);
    size_t at = text.find("NAME=\"NoteEditor\"");
    if (at != std::string::npos)
        at = text.find("NAME=\"NodeRepository\"", at);
    if (at != std::string::npos)
        at = text.find("Reflection_HLSLNotes\"", at);
    if (at == std::string::npos)
        return "no stored placement of the note's editor";
    for (const auto &[key, delta] : {std::pair<const char *, int>{"NAME=\"X\"", dx},
                                     std::pair<const char *, int>{"NAME=\"Y\"", dy}}) {
        const size_t name = text.find(key, at);
        const size_t value = text.find("VALUE=\"", name);
        if (name == std::string::npos || value == std::string::npos)
            return std::string("no ") + key;
        const size_t start = value + 7, end = text.find('"', start);
        text.replace(start, end - start,
                     std::to_string(std::stoi(text.substr(start, end - start)) + delta));
    }
    std::ofstream(workspace, std::ios::binary | std::ios::trunc) << text;
    return "";
}

} // namespace

TEST(LuEditorRestoreGuiTest, FloatingEditorsReopenWithTheWorkspaceAtTheirPlaces)
{
    fs::path folder;
    QRect note, stream;
    {
        LuProgramDriver program("Environment.luw");
        ASSERT_TRUE(program.Start()) << program.Error();
        program.KeepFolder();
        folder = program.Folder();
        ASSERT_TRUE(program.ClickItem(kEditorTestTree, kEffectRow, 3)) << program.Error();
        ASSERT_TRUE(program.ChoosePopupItem({"Add Note"})) << program.Error();
        ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kNoteRow)) << program.Error();
        ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(kNoteDialog); }));
        ASSERT_TRUE(program.Type("kept across sessions"));
        ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kStreamRow)) << program.Error();
        ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(kStreamDialog); }));
        note = program.WidgetRect(kNoteDialog);
        stream = program.WidgetRect(kStreamDialog);
        ASSERT_TRUE(Save(program)) << program.Error();
        program.ScreenshotScreen("LuEditorRestore_floating_before");
        EXPECT_EQ("", LuCloseProgram(program));
    }
    // Elsewhere than where the program would put it by itself: the stored place is the one used.
    ASSERT_EQ("", MoveStoredNotePlacement(folder / "Examples" / "Environment.luw", 37, 23));

    LuProgramOptions options;
    options.folder = folder;
    options.workspace = "Environment.luw";
    // The reopened editors take the activation from the main window.
    options.waitForWorkspace = false;
    LuProgramDriver program(options);
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.WaitUntilStarted()) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] {
        return program.WidgetExists(kNoteDialog) && program.WidgetExists(kStreamDialog);
    })) << "the editors open at the workspace's load";
    EXPECT_EQ("kept across sessions", program.WidgetText(std::string(kNoteDialog) + " > note"));
    EXPECT_EQ("Reflection_HLSLNotes",
              program.Widget(kNoteDialog)[QStringLiteral("title")].toString().toStdString());
    EXPECT_TRUE(program.WidgetExists(std::string(kStreamDialog) + " > row1"));
    const QRect movedNote = note.translated(37, 23);
    EXPECT_TRUE(Near(movedNote, program.WidgetRect(kNoteDialog)))
        << Describe(movedNote) << " expected, " << Describe(program.WidgetRect(kNoteDialog));
    EXPECT_TRUE(Near(stream, program.WidgetRect(kStreamDialog)))
        << Describe(stream) << " expected, " << Describe(program.WidgetRect(kStreamDialog));
    for (const char *dialog : {kNoteDialog, kStreamDialog})
        EXPECT_TRUE(program.Widget(dialog)[QStringLiteral("visible")].toBool()) << dialog;
    EXPECT_FALSE(LuEditorWorkspaceModified(program)) << "reopening changed the workspace";
    program.Screenshot("LuEditorRestore_floating_note_after", kNoteDialog);
    program.Screenshot("LuEditorRestore_floating_stream_after", kStreamDialog);
    EXPECT_EQ("", LuCloseProgram(program));
    fs::remove_all(folder);
}
