/*
 * Exercises editing through the model: typing, deleting, indenting, clipboard work, find and
 * replace, opening files and menu commands. Tests put text into the fixture's model, place the
 * caret, send keys or commands, then compare lines, caret and selection, written as line:column
 * with both counted from 0. Effects outside the text are read back from the fixture's view, ui and
 * change log. Table rounds reuse one model, so a round sets its content or caret again, and the
 * change log is emptied before reports are counted.
 */
#include "LuEditorTestFixture.h"
#include "LuStr.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace LuEditorTest;

namespace {

// Adds nothing to the base fixture; GoogleTest takes the suite name from the class, so this gives
// the editing tests a suite of their own with the same setup.
class LuEditorEditingTest : public LuEditorModelTest
{
};

// A scratch folder with short paths (the editor keeps at most 63 characters of a file name).
class ScratchFolder
{
public:
    ScratchFolder()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/luedit-XXXXXX";
        if (mkdtemp(pattern)) {
            m_path = pattern;
        }
    }
    ~ScratchFolder()
    {
        // With an error_code the removal reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::u16string Write(const std::string &name, const std::string &bytes) const
    {
        const std::string path = m_path + "/" + name;
        // Binary mode keeps CR LF and zero bytes as given. The stream is a temporary, destroyed at
        // the end of this statement, so the file is flushed and closed before the path is handed
        // out.
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return LuUtf8ToUtf16(path);
    }

private:
    std::string m_path;
};

} // namespace

TEST_F(LuEditorEditingTest, TypingInsertsPrintableAsciiOnly)
{
    model.SetContent(u"ac");
    model.SetChangeCallback(&RecordChange);
    model.SetCursorPos(0, 1);
    Type(u"b");
    EXPECT_EQ(Lines()[0], u"abc");
    EXPECT_EQ(Caret(), "0:2");
    EXPECT_EQ(model.IsModified(), 1);
    ASSERT_EQ(g_changes.size(), 1u);
    EXPECT_EQ(g_changes[0].text, u"abc");
    EXPECT_EQ(g_changes[0].line, 0);

    model.Char(u'\u00e9', false); // not ASCII
    model.Char(u'\x07', false);   // not printable
    model.Char(u'x', true);       // Ctrl held
    EXPECT_EQ(Lines()[0], u"abc");
    EXPECT_EQ(g_changes.size(), 1u);

    model.SetEditable(0);
    Type(u"zz");
    EXPECT_EQ(Lines()[0], u"abc");
}

// From column 1 of abc, X and Y replace b and c; Z finds no character under the caret and
// lengthens the line to aXYZ.
TEST_F(LuEditorEditingTest, OverwriteModeReplacesAndExtends)
{
    model.SetContent(u"abc");
    view.focus = true;
    Press(LU_VK_INSERT);
    EXPECT_EQ(model.IsOverwriteMode(), 1);
    EXPECT_EQ(view.caretRecreations, 1);
    model.SetCursorPos(0, 1);
    Type(u"XYZ");
    EXPECT_EQ(Lines()[0], u"aXYZ");
    // Enter in overwrite mode splits nothing; on the last line it adds an empty line.
    model.SetCursorPos(0, 2);
    Press(LU_VK_RETURN);
    EXPECT_EQ(Lines(), (LineList{u"aXYZ", u""}));
    EXPECT_EQ(Caret(), "1:0");
    Press(LU_VK_INSERT);
    EXPECT_EQ(model.IsOverwriteMode(), 0);
}

// Two Shift+Right presses select he, and the typed J takes its place. The edit must also clear the
// band that HighlightLine set on the line.
TEST_F(LuEditorEditingTest, TypingSelectionAndHighlightBands)
{
    model.SetContent(u"hello world");
    model.HighlightLine(0, 0x00FFFF);
    model.SetCursorPos(0, 0);
    Press(LU_VK_RIGHT, true);
    Press(LU_VK_RIGHT, true);
    Type(u"J");
    EXPECT_EQ(Lines()[0], u"Jllo world");
    EXPECT_FALSE(model.HasSelection());
    EXPECT_EQ(model.GetLine(0)->highlighted, 0);
}

// A join puts the caret at the old end of the upper line: for abc and def that is 0:3, whether
// Backspace comes from 1:0 or Delete from 0:3.
TEST_F(LuEditorEditingTest, BackspaceDeleteAndEnter)
{
    struct Case
    {
        const char *name;
        const char16_t *text;
        int line, column;
        int key;
        LineList lines;
        std::string caret;
        // Change callbacks expected, which are not one per edit: Delete reports a join, while the
        // Backspace join and the Enter cases report none.
        size_t changes;
    } cases[] = {
        {"backspace in line", u"abc\ndef", 0, 2, LU_VK_BACK, {u"ac", u"def"}, "0:1", 1},
        {"backspace joins", u"abc\ndef", 1, 0, LU_VK_BACK, {u"abcdef"}, "0:3", 0},
        {"backspace at start", u"abc", 0, 0, LU_VK_BACK, {u"abc"}, "0:0", 0},
        {"delete in line", u"abc", 0, 0, LU_VK_DELETE, {u"bc"}, "0:0", 1},
        {"delete joins", u"abc\ndef", 0, 3, LU_VK_DELETE, {u"abcdef"}, "0:3", 1},
        {"delete at end of last", u"abc\ndef", 1, 3, LU_VK_DELETE, {u"abc", u"def"}, "1:3", 0},
        {"enter splits", u"abcdef", 0, 2, LU_VK_RETURN, {u"ab", u"cdef"}, "1:0", 0},
        {"enter at end", u"ab", 0, 2, LU_VK_RETURN, {u"ab", u""}, "1:0", 0},
    };
    model.SetChangeCallback(&RecordChange);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetContent(c.text);
        model.SetCursorPos(c.line, c.column);
        g_changes.clear();
        Press(c.key);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Caret(), c.caret);
        EXPECT_EQ(g_changes.size(), c.changes);
        // An edit also resets the column that Up and Down aim for, or the next vertical move would
        // return to the column from before the edit.
        EXPECT_EQ(model.GetPreferredColumn(), model.GetCaretColumn());
    }
}

TEST_F(LuEditorEditingTest, DeletingASelectionAcrossLines)
{
    model.SetContent(u"first\nmiddle\nlast line");
    model.SetCursorPos(0, 2);
    Press(LU_VK_DOWN, true);
    Press(LU_VK_DOWN, true);
    EXPECT_EQ(Selection(), "0:2-2:2");
    Press(LU_VK_BACK); // deletes only the selection
    EXPECT_EQ(Lines(), (LineList{u"fist line"}));
    EXPECT_EQ(Caret(), "0:2");
    EXPECT_FALSE(model.HasSelection());
}

TEST_F(LuEditorEditingTest, EditsNeverPassTheLineLimit)
{
    const std::u16string full(LU_EDITOR_MAX_LINE, u'a');
    model.SetContent((full + u"\nbb").c_str());
    // Typing into a full line is refused.
    model.SetCursorPos(0, 5);
    Type(u"x");
    EXPECT_EQ(model.GetLineLength(0), LU_EDITOR_MAX_LINE);
    EXPECT_EQ(Caret(), "0:5");
    // Joining with a full line is refused; nothing is lost.
    model.SetCursorPos(1, 0);
    Press(LU_VK_BACK);
    EXPECT_EQ(model.GetLineCount(), 2);
    model.SetCursorPos(0, LU_EDITOR_MAX_LINE);
    Press(LU_VK_DELETE);
    EXPECT_EQ(model.GetLineCount(), 2);
    // Tab fills only what fits.
    model.SetContent(std::u16string(LU_EDITOR_MAX_LINE - 1, u'a').c_str());
    model.SetCursorPos(0, 0);
    Press(LU_VK_TAB);
    EXPECT_EQ(model.GetLineLength(0), LU_EDITOR_MAX_LINE);
    EXPECT_EQ(Caret(), "0:1");
    // A selection deletion that joins two long lines continues the rest on a new line.
    model.SetContent((full + u"\n" + full).c_str());
    model.SetCursorPos(0, 1000);
    Press(LU_VK_DOWN, true);
    // Moves the caret but leaves the selection's start at 0:1000, so that Shift+Home can pull the
    // other end to 1:0.
    model.SetCursorPos(1, 0);
    Press(LU_VK_HOME, true);
    EXPECT_EQ(Selection(), "0:1000-1:0");
    Press(LU_VK_DELETE);
    EXPECT_EQ(model.GetContentSize(), 1000 + LU_EDITOR_MAX_LINE + 2 + 1);
}

// Stops lie three columns apart, so Tab inserts 3 - column % 3 spaces: at column 4 that is 3 - 1 =
// 2, taking the caret to column 6.
TEST_F(LuEditorEditingTest, TabIndentsToTheNextStop)
{
    struct Case
    {
        int column;
        int inserted;
    } cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 3}, {4, 2}};
    model.SetChangeCallback(&RecordChange);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        model.SetContent(u"abcdef");
        model.SetCursorPos(0, c.column);
        g_changes.clear();
        Press(LU_VK_TAB);
        EXPECT_EQ(model.GetLineLength(0), 6 + c.inserted);
        EXPECT_EQ(model.GetCaretColumn(), c.column + c.inserted);
        EXPECT_EQ(g_changes.size(), 1u);
    }
    // A read-only editor inserts nothing but still reports the line.
    model.SetEditable(0);
    g_changes.clear();
    Press(LU_VK_TAB);
    EXPECT_EQ(model.GetLineLength(0), 8);
    EXPECT_EQ(g_changes.size(), 1u);
}

// With a selection, Tab works on whole lines. Shift+Tab removes up to three leading spaces: five
// become two, one becomes none. The selection is widened from column 0 of its first line to the
// end of its last, so the next Tab indents the same three lines and the end moves from 4 to 7.
TEST_F(LuEditorEditingTest, IndentAndUnindentASelection)
{
    model.SetContent(u"     five\n one\nnone\nafter");
    model.SetCursorPos(0, 3);
    Press(LU_VK_DOWN, true);
    Press(LU_VK_DOWN, true);
    Press(LU_VK_TAB, true); // Shift+Tab
    EXPECT_EQ(Lines(), (LineList{u"  five", u"one", u"none", u"after"}));
    EXPECT_EQ(Selection(), "0:0-2:4");
    EXPECT_EQ(Caret(), "2:4");
    Press(LU_VK_TAB);
    EXPECT_EQ(Lines(), (LineList{u"     five", u"   one", u"   none", u"after"}));
    EXPECT_EQ(Selection(), "0:0-2:7");
}

// Swaps the characters on both sides of the caret: at column 1 a and b, at column 2 b and c. The
// other columns are expected to leave the text alone, and the caret stays put.
TEST_F(LuEditorEditingTest, TransposeSwapsAroundTheCaret)
{
    model.AddBinding('T', EDITOR_TRANSPOSE_CHARS);
    struct Case
    {
        int column;
        const char16_t *expected;
    } cases[] = {{0, u"abcd"}, {1, u"bacd"}, {2, u"acbd"}, {3, u"abcd"}, {4, u"abcd"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        model.SetContent(u"abcd");
        model.SetCursorPos(0, c.column);
        model.KeyDown('T', true, false);
        EXPECT_EQ(Lines()[0], c.expected);
        EXPECT_EQ(model.GetCaretColumn(), c.column);
    }
}

// Both spellings are stored as N and both count, but the first entry is the one used, so Ctrl+N
// goes to 1:0 and not to the line end at 0:3. Actions 0 and 20 are refused.
TEST_F(LuEditorEditingTest, BindingsAreBoundedAndFirstWins)
{
    model.SetContent(u"abc\ndef");
    model.AddBinding('n', EDITOR_NEXT_LINE); // lower case binds 'N'
    model.AddBinding('N', EDITOR_END);
    model.AddBinding('X', 0);
    model.AddBinding('X', 20);
    EXPECT_EQ(model.GetBindingCount(), 2);
    model.KeyDown('N', true, false);
    EXPECT_EQ(Caret(), "1:0");
    // A key without binding does nothing; the same key without Ctrl is no action.
    model.KeyDown('Q', true, false);
    EXPECT_EQ(Caret(), "1:0");
    model.KeyDown('N', false, false);
    EXPECT_EQ(Caret(), "1:0");

    model.ClearBindings();
    for (int i = 0; i < 70; ++i) {
        model.AddBinding('A' + i % 26, EDITOR_HOME);
    }
    EXPECT_EQ(model.GetBindingCount(), LU_EDITOR_MAX_BINDINGS);
}

TEST_F(LuEditorEditingTest, ActionsThatSendCommandsToTheWindow)
{
    model.AddBinding('F', EDITOR_FIND);
    model.AddBinding('H', EDITOR_REPLACE);
    model.AddBinding('S', EDITOR_SAVE);
    model.KeyDown('F', true, false);
    model.KeyDown('H', true, false);
    model.KeyDown('S', true, false);
    EXPECT_EQ(view.commands,
              (std::vector<int>{LU_EDITOR_CMD_FIND, LU_EDITOR_CMD_REPLACE, LU_EDITOR_CMD_SAVE}));
}

TEST_F(LuEditorEditingTest, CopyTakesTheSelectionOrTheCaretLine)
{
    model.SetContent(u"one two\nthree\n\nfour");
    model.SetCursorPos(1, 2);
    model.Copy();
    EXPECT_EQ(Clipboard(), "three");
    EXPECT_EQ(Selection(), "1:0-1:5"); // shown selected afterwards

    // Two lines, selected backwards: the ends are ordered and joined by CR LF.
    model.SetCursorPos(1, 3);
    Press(LU_VK_UP); // clears the selection
    model.SetCursorPos(1, 3);
    Press(LU_VK_UP, true);
    Press(LU_VK_RIGHT, true);
    EXPECT_EQ(Selection(), "1:3-0:4");
    model.Command(LU_EDITOR_CMD_COPY, 0);
    EXPECT_EQ(Clipboard(), "two\r\nthr");
    EXPECT_EQ(Selection(), "0:4-1:3");

    // An empty caret line copies nothing.
    ui.SetClipboardData(LU_EDITOR_CLIPBOARD_FORMAT, "kept");
    model.SetCursorPos(2, 0);
    // Home without Shift drops the selection left by the previous copy, which Copy would otherwise
    // take instead of the empty line.
    Press(LU_VK_HOME);
    model.Copy();
    EXPECT_EQ(Clipboard(), "kept");
}

TEST_F(LuEditorEditingTest, CopyWorksInAReadOnlyEditorAndCutDoesNotDelete)
{
    model.SetContent(u"output line");
    model.SetEditable(0);
    model.Cut();
    EXPECT_EQ(Clipboard(), "output line");
    EXPECT_EQ(Lines()[0], u"output line");
    model.SetEditable(1);
    model.Cut();
    EXPECT_EQ(Lines()[0], u"");
    EXPECT_EQ(model.GetLineCount(), 1);
}

// The first clipboard line joins ab, and cd follows the last one. Text that ends in a line feed
// has an empty last line, so cd gets a line of its own and the caret ends at 2:0.
TEST_F(LuEditorEditingTest, PasteInsertsLinesAtTheCaret)
{
    struct Case
    {
        const char *name;
        // A pasted tab becomes three spaces even at column 2, where the Tab key would add one: 2 +
        // 3 + 1 for Z gives column 6. Columns count characters, so two UTF-8 bytes that form one
        // character move the caret by one.
        std::string clipboard;
        LineList lines;
        std::string caret;
    } cases[] = {
        {"one line", "XY", {u"abXYcd", u"ef"}, "0:4"},
        {"two lines", "X\r\nY", {u"abX", u"Ycd", u"ef"}, "1:1"},
        {"three lines", "X\r\nmid\r\nY", {u"abX", u"mid", u"Ycd", u"ef"}, "2:1"},
        {"line feeds of this platform", "X\nY\n", {u"abX", u"Y", u"cd", u"ef"}, "2:0"},
        {"tabs", "\tZ", {u"ab   Zcd", u"ef"}, "0:6"},
        {"UTF-8", "\xC3\xA9", {u"ab\u00e9cd", u"ef"}, "0:3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetContent(u"abcd\nef");
        model.SetCursorPos(0, 2);
        ui.SetClipboardData(LU_EDITOR_CLIPBOARD_FORMAT, c.clipboard);
        model.Paste();
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Caret(), c.caret);
        EXPECT_FALSE(model.HasSelection());
    }
}

TEST_F(LuEditorEditingTest, PasteReplacesTheSelectionAndScrollsToTheCaret)
{
    model.SetContent(u"abcd");
    model.SetCursorPos(0, 1);
    Press(LU_VK_RIGHT, true);
    Press(LU_VK_RIGHT, true);
    std::string many;
    for (int i = 0; i < 15; ++i) {
        many += "x\r\n";
    }
    ui.SetClipboardData(LU_EDITOR_CLIPBOARD_FORMAT, many);
    model.Paste();
    EXPECT_EQ(Lines().front(), u"ax");
    EXPECT_EQ(Lines().back(), u"d");
    EXPECT_EQ(Caret(), "15:0");
    EXPECT_EQ(model.GetFirstVisibleLine(), 15 - 10 + 1);

    // A read-only editor pastes nothing.
    model.SetEditable(0);
    model.Paste();
    EXPECT_EQ(model.GetLineCount(), 16);
}

// Each press moves the caret's line, with CR LF, to the clipboard. The following line slides up
// under the caret, so a second press appends three to two.
TEST_F(LuEditorEditingTest, AddLineToClipboardCollectsConsecutiveLines)
{
    model.AddBinding('L', EDITOR_ADD_LINE_TO_CB);
    model.SetContent(u"one\ntwo\nthree\nfour");
    model.SetCursorPos(1, 1);
    model.KeyDown('L', true, false);
    model.KeyDown('L', true, false);
    EXPECT_EQ(Clipboard(), "two\r\nthree\r\n");
    EXPECT_EQ(Lines(), (LineList{u"one", u"four"}));
    EXPECT_EQ(model.GetCaretLine(), 1);

    // A key without Ctrl in between starts afresh.
    Press(LU_VK_UP);
    model.KeyDown('L', true, false);
    EXPECT_EQ(Clipboard(), "one\r\n");
    EXPECT_EQ(Lines(), (LineList{u"four"}));

    // The only line is emptied, never removed; the last line leaves the caret on a valid one.
    model.KeyDown('L', true, false);
    EXPECT_EQ(Clipboard(), "one\r\nfour\r\n");
    EXPECT_EQ(Lines(), (LineList{u""}));
    model.SetContent(u"a\nb");
    model.SetCursorPos(1, 1);
    Press(LU_VK_END);
    model.KeyDown('L', true, false);
    EXPECT_EQ(Lines(), (LineList{u"a"}));
    EXPECT_EQ(Caret(), "0:1");
}

// The search runs from the caret through the following lines and round to the caret's own line:
// from 1:3, thing is found at 1:2, behind the caret. Whole word passes over the ab in abc because
// a letter follows it. Upwards takes the first hit of the earlier line, 0:0, and not the nearest
// one at 0:7.
TEST_F(LuEditorEditingTest, FindHonoursCaseWholeWordWrapAndSeveralHitsPerLine)
{
    model.SetContent(u"abc ab Ab\nnothing\nxab ab");
    struct Case
    {
        const char *name;
        int line, column;
        const char16_t *text;
        int options;
        std::string selection;
    } cases[] = {
        {"first hit", 0, 0, u"ab", 0, "0:0-0:2"},
        {"second hit in the same line", 0, 2, u"ab", 0, "0:4-0:6"},
        {"case-insensitive", 0, 5, u"ab", 0, "0:7-0:9"},
        {"match case skips Ab", 0, 5, u"ab", LU_EDITOR_FIND_MATCH_CASE, "2:1-2:3"},
        {"whole word in abc ab", 0, 0, u"ab", LU_EDITOR_FIND_WHOLE_WORD, "0:4-0:6"},
        {"whole word, later line", 0, 7, u"ab", LU_EDITOR_FIND_WHOLE_WORD | 1, "2:4-2:6"},
        {"wraps to the top", 2, 5, u"abc", 0, "0:0-0:3"},
        {"wraps to the caret line's start", 1, 3, u"thing", 0, "1:2-1:7"},
        {"upwards to the previous line's first hit", 1, 0, u"ab", LU_EDITOR_FIND_UP, "0:0-0:2"},
        {"upwards wraps to the last line", 0, 9, u"xab", LU_EDITOR_FIND_UP, "2:0-2:3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetCursorPos(c.line, c.column);
        EXPECT_TRUE(model.Find(c.text, c.options));
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(model.GetCaretLine(), model.GetActiveLine());
        EXPECT_EQ(model.GetCaretColumn(), model.GetActiveColumn());
    }
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}

TEST_F(LuEditorEditingTest, FindWithoutAMatchReportsOnceAndChangesNothing)
{
    model.SetContent(u"alpha\nbeta");
    model.SetCursorPos(1, 2);
    Press(LU_VK_RIGHT, true);
    const std::string selection = Selection();
    // A non-null pointer marks a find dialog as open, which is why an activation is expected
    // below.
    LuEditorGetFindState().dialog = &view;
    EXPECT_FALSE(model.Find(u"gamma", 0));
    EXPECT_EQ(Selection(), selection);
    EXPECT_EQ(Caret(), "1:3");
    const std::vector<LuUiCall> boxes = ui.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Cannot find sting 'gamma'.");
    EXPECT_EQ(boxes[0].caption, u"Lumora");
    EXPECT_EQ(boxes[0].flags & LU_MB_ICONMASK, LU_MB_ICONWARNING);
    EXPECT_EQ(view.activations, 1); // the open find dialog comes back to the front
    // Whole word: "ph" occurs, but never as a word.
    EXPECT_FALSE(model.Find(u"ph", LU_EDITOR_FIND_WHOLE_WORD));
    EXPECT_EQ(ui.GetMessageBoxes().size(), 2u);
}

TEST_F(LuEditorEditingTest, FindNextUsesTheSharedSearchText)
{
    model.AddBinding('G', EDITOR_FIND_NEXT);
    model.SetContent(u"x = Value;\nvalue = 2;");
    LuEditorFindState &find = LuEditorGetFindState();
    LuStrCopyW(find.findWhat, u"value", -1);
    find.options = LU_EDITOR_FIND_MATCH_CASE;
    model.KeyDown('G', true, false);
    EXPECT_EQ(Selection(), "1:0-1:5");
    EXPECT_EQ(model.GetFirstVisibleLine(), 0);
}

TEST_F(LuEditorEditingTest, FindDialogIsPrefilledAndOpensOncePerProcess)
{
    model.SetContent(u"float4 color_out;\nx");
    model.SetCursorPos(0, 9);
    model.Command(LU_EDITOR_CMD_FIND, 0);
    LuEditorFindState &find = LuEditorGetFindState();
    EXPECT_EQ(std::u16string(find.findWhat), u"color_out");
    EXPECT_EQ(view.dialogs, std::vector<bool>{false});
    // While a dialog is open no other opens, and the buffer stays.
    model.SetCursorPos(1, 0);
    model.Command(LU_EDITOR_CMD_REPLACE, 0);
    EXPECT_EQ(view.dialogs.size(), 1u);
    EXPECT_EQ(std::u16string(find.findWhat), u"color_out");
    // Closed: a selection on one line prefills the replace dialog.
    find.dialog = nullptr;
    model.SetCursorPos(0, 0);
    Press(LU_VK_HOME);
    Press(LU_VK_RIGHT, true);
    Press(LU_VK_RIGHT, true);
    model.Command(LU_EDITOR_CMD_REPLACE, 0);
    EXPECT_EQ(std::u16string(find.findWhat), u"fl");
    EXPECT_EQ(view.dialogs, (std::vector<bool>{false, true}));
}

// Replace changes the selection if it matches, then searches on. The second call changes nothing,
// yet returns true because it found another match.
TEST_F(LuEditorEditingTest, ReplaceChangesAMatchingSelectionThenFindsTheNext)
{
    model.SetContent(u"a cat, a Cat\ncat");
    model.SetCursorPos(0, 0);
    ASSERT_TRUE(model.Find(u"cat", 0));
    EXPECT_TRUE(model.Replace(u"cat", u"dog", 0));
    EXPECT_EQ(Lines()[0], u"a dog, a Cat");
    EXPECT_EQ(Selection(), "0:9-0:12");
    EXPECT_TRUE(model.Replace(u"cat", u"dog", LU_EDITOR_FIND_MATCH_CASE));
    // "Cat" is not "cat" with match case: nothing replaced, the next is found.
    EXPECT_EQ(Lines()[0], u"a dog, a Cat");
    EXPECT_EQ(Selection(), "1:0-1:3");
    EXPECT_EQ(model.IsModified(), 1);
}

// Each round starts from the content old, so a load that did nothing would show. A tab becomes
// three spaces and a zero byte one space.
TEST_F(LuEditorEditingTest, OpenFileDecodesUtf8AndUtf16)
{
    ScratchFolder folder;
    struct Case
    {
        const char *name;
        // Bytes with zeros need an explicit length, as a plain literal would end at the first one:
        // two for the mark and two for each of four characters make 10. The UTF-8 mark is a
        // literal of its own because the c, a and f after it are hex digits and would extend the
        // escape.
        std::string bytes;
        LineList lines;
    } cases[] = {
        {"UTF-8 with mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\nline 2",
         {u"caf\u00e9", u"line 2"}},
        {"UTF-8 without mark", "a\tb\n", {u"a   b", u""}},
        {"UTF-16 with mark", std::string("\xFF\xFEh\0i\0\n\0!\0", 10), {u"hi", u"!"}},
        {"zero byte", std::string("a\0b", 3), {u"a b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetContent(u"old");
        const std::u16string path = folder.Write("file.txt", c.bytes);
        EXPECT_TRUE(model.OpenFile(path.c_str()));
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(std::u16string(model.GetFilename()), path);
    }
}

// The editor finds files as every reader of the system does: a stored path with '\\'
// separators and a name whose case differs from the file's.
TEST_F(LuEditorEditingTest, OpenFileGoesThroughThePathModule)
{
    ScratchFolder folder;
    const std::u16string path = folder.Write("Shader.TXT", "found");
    // Keeps the real folder but puts one backslash before the name, written in lower case, while
    // the file on disk is Shader.TXT.
    std::u16string stored = path.substr(0, path.rfind(u'/')) + u"\\shader.txt";
    EXPECT_TRUE(model.OpenFile(stored.c_str()));
    EXPECT_EQ(Lines(), (LineList{u"found"}));
}

// Result and stored name are separate: an empty file gives false but its name is kept, while a
// missing file or too long a name changes neither name nor text.
TEST_F(LuEditorEditingTest, OpenFileRefusalsLeaveTheContent)
{
    ScratchFolder folder;
    model.SetContent(u"kept");
    const std::u16string empty = folder.Write("empty.txt", "");
    EXPECT_FALSE(model.OpenFile(empty.c_str()));
    EXPECT_EQ(std::u16string(model.GetFilename()), empty); // opened: the name is kept
    EXPECT_FALSE(model.OpenFile(u"/tmp/no/such/file.txt"));
    // The name alone has 60 + 4 = 64 characters, one more than the editor keeps, before the folder
    // is counted.
    const std::u16string longName = folder.Write(std::string(60, 'n') + ".txt", "text");
    EXPECT_FALSE(model.OpenFile(longName.c_str()));
    EXPECT_EQ(std::u16string(model.GetFilename()), empty);
    EXPECT_EQ(Lines(), (LineList{u"kept"}));
}

// Select all leaves the caret at 0:0 instead of moving it to the selection's end. Clear keeps one
// empty line and doesn't reset the modified flag.
TEST_F(LuEditorEditingTest, CommandsFromTheMenu)
{
    model.SetContent(u"a\nb");
    model.SetModified(1);
    model.Command(LU_EDITOR_CMD_SELECT_ALL, 0);
    EXPECT_EQ(Selection(), "0:0-1:1");
    EXPECT_EQ(Caret(), "0:0");
    model.Command(LU_EDITOR_CMD_CLEAR, 0);
    EXPECT_EQ(Lines(), (LineList{u""}));
    EXPECT_EQ(model.IsModified(), 1);
    EXPECT_TRUE(view.repaints.back()); // with erasing
}
