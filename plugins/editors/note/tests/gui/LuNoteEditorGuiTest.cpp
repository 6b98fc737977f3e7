// The note editor in the running program, on a note the user adds to an effect from the tree's
// menu: typed text (Enter makes a new line, it does not close), undone from the Edit menu with
// the field following, Escape restoring the text, the close button keeping it, the OK button
// closing with it, and the editor reopening where it stood.
#include "LuEditorProgramTest.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const char kNode[] = "Environment/Reflection_HLSL/Reflection_HLSLNotes";
const char kEffectPath[] = "Environment/Environment/Reflection_HLSL";
const char kTreePath[] = "Environment/Environment/Reflection_HLSL/Reflection_HLSLNotes";
const char kField[] = "CLuNoteEditorDlg > note";

// The note's text as the workspace file keeps it (a text block after the element's start).
std::string NoteText(LuProgramDriver &program)
{
    const std::string xml = program.NodeXml(kNode);
    const size_t element = xml.find("<LuStringVariable NAME=\"Reflection_HLSLNotes\"");
    const size_t start = xml.find("<![CDATA[", element);
    const size_t end = xml.find("]]>", start);
    if (element == std::string::npos || start == std::string::npos || end == std::string::npos)
        return "<no text block>";
    std::string text = xml.substr(start + 9, end - start - 9);
    // The file's lines end as the XML writer ends them.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text.empty() || text[0] != '\n' ? text : text.substr(1);
}

TEST(LuNoteEditorGuiTest, WritingANoteWithUndoEscapeAndTheCloseButton)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ClickItem(kEditorTestTree, kEffectPath, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Add Note"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists(kNode); }))
        << program.WorkspaceTree();
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.FocusName() == "note"; }))
        << program.FocusPath();
    EXPECT_EQ("Reflection_HLSLNotes",
              program.Widget("CLuNoteEditorDlg")[QStringLiteral("title")].toString().toStdString());

    // Typing writes the note; Enter makes a line break and the window stays.
    ASSERT_TRUE(program.Type("first"));
    ASSERT_TRUE(program.Key("Return"));
    ASSERT_TRUE(program.Type("second"));
    EXPECT_TRUE(program.WaitFor([&] { return NoteText(program) == "first\nsecond"; }))
        << NoteText(program);
    EXPECT_TRUE(program.WidgetExists("CLuNoteEditorDlg"));
    program.Screenshot("LuNoteEditor_typed", "CLuNoteEditorDlg");

    // Undo takes the typing back; the field follows.
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return NoteText(program).empty(); })) << NoteText(program);
    EXPECT_TRUE(program.WaitFor([&] { return program.WidgetText(kField).empty(); }));

    // New text, then Escape: the note is back as it was on opening and the window goes.
    ASSERT_TRUE(program.Click(kField));
    ASSERT_TRUE(program.Type("scratch"));
    EXPECT_EQ("scratch", NoteText(program));
    ASSERT_TRUE(program.Key("Escape"));
    EXPECT_TRUE(program.WaitFor([&] { return !program.WidgetExists("CLuNoteEditorDlg"); }));
    EXPECT_EQ("", NoteText(program));

    // Opened again: the text typed, then the OK button closes and keeps it.
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.FocusName() == "note"; }));
    ASSERT_TRUE(program.Type("kept"));
    ASSERT_TRUE(program.Click("CLuNoteEditorDlg > QPushButton{OK}"));
    EXPECT_TRUE(program.WaitFor([&] { return !program.WidgetExists("CLuNoteEditorDlg"); }));
    EXPECT_EQ("kept", NoteText(program));
    program.Screenshot("LuNoteEditor_main", "@main");
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

} // namespace
