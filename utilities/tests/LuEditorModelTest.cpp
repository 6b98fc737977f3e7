/*
 * Covers the model's storage and navigation: splitting text into lines, copying it out, colour
 * runs for keywords, caret movement, selection, scrolling and the mouse. Text enters through
 * SetContent, which replaces, or AddText, which appends; keys, scroll requests or mouse points
 * follow, and the resulting lines, caret or first visible line and column are compared. The
 * expected numbers assume a view of 40 columns and 10 lines with the text starting 20 pixels from
 * the left. Several tables carry the scroll position from one row to the next, so the order of
 * their rows matters.
 */
#include "LuEditorTestFixture.h"

using namespace LuEditorTest;

namespace {

// The callback is handed a text and a line but no test object, so its records go to a shared
// vector that the test empties before it starts.
std::vector<ChangeRecord> g_doubleClicks;
void RecordDoubleClick(const LuWChar *text, int line)
{
    g_doubleClicks.push_back({text, line});
}

} // namespace

// Text is appended to the last line until a line feed opens a new one, so b and a later c give bc.
// A carriage return disappears even when its line feed arrives in the next call.
TEST_F(LuEditorModelTest, AddTextSplitsAtLineFeedsAndContinuesTheLastLine)
{
    struct Case
    {
        std::vector<std::u16string> added;
        LineList expected;
    } cases[] = {
        {{u"a\r\nb"}, {u"a", u"b"}},
        {{u"a\r\nb", u"c"}, {u"a", u"bc"}},
        {{u"x\n"}, {u"x", u""}},
        {{u"x\n", u"y"}, {u"x", u"y"}},
        {{u"a\tb"}, {u"a   b"}},
        {{u"\tCOMPILE ERROR: x\n"}, {u"   COMPILE ERROR: x", u""}},
        {{u"one", u" two\r", u"\n"}, {u"one two", u""}},
    };
    for (const Case &c : cases) {
        // AddText appends, so each case needs a model of its own, given the same 40 by 10 view
        // before text arrives.
        LuEditorModel fresh;
        fresh.Resize(20 + 40 * kCharWidth, 10 * kLineHeight);
        for (const std::u16string &text : c.added) {
            fresh.AddText(text.c_str());
        }
        LineList lines;
        for (int i = 0; i < fresh.GetLineCount(); ++i) {
            lines.push_back(fresh.GetLine(i)->text);
        }
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(fresh.GetCaretLine(), fresh.GetLineCount() - 1);
        EXPECT_EQ(fresh.GetCaretColumn(), 0);
    }
}

TEST_F(LuEditorModelTest, AddTextScrollsToTheLastLine)
{
    for (int i = 0; i < 30; ++i) {
        model.AddText(u"line\n");
    }
    EXPECT_EQ(model.GetCaretLine(), 30);
    // The caret stands on the second-to-last visible line.
    EXPECT_EQ(model.GetFirstVisibleLine(), 30 - 10 + 2);
    EXPECT_FALSE(view.repaints.empty());
    EXPECT_FALSE(view.repaints.back()); // without erasing
}

TEST_F(LuEditorModelTest, ContentRoundTripAndSize)
{
    model.SetContent(u"x\r\ny");
    LuWChar buffer[16];
    model.GetContent(buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"x\ny\n");
    // Every line counts its characters plus a line feed, and the terminator adds one: 2 + 2 + 1 =
    // 5. Empty content still has one line, hence 2 below.
    EXPECT_EQ(model.GetContentSize(), 5);

    model.SetContent(u"");
    EXPECT_EQ(Lines(), (LineList{u""}));
    EXPECT_EQ(model.GetContentSize(), 2);

    model.ClearContent();
    EXPECT_EQ(Lines(), (LineList{u""}));
}

// The size includes the terminator, so 5 leaves room for the four characters of abc and its line
// feed. With size 0 not even a terminator may be written.
TEST_F(LuEditorModelTest, GetContentNeverWritesPastTheBuffer)
{
    model.SetContent(u"abc\ndef");
    struct Case
    {
        int size;
        std::u16string expected;
    } cases[] = {{1, u""},       {2, u"a"},          {4, u"abc"},        {5, u"abc\n"},
                 {6, u"abc\nd"}, {9, u"abc\ndef\n"}, {20, u"abc\ndef\n"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        std::u16string buffer(32, u'#');
        model.GetContent(&buffer[0], c.size);
        EXPECT_EQ(std::u16string(buffer.c_str()), c.expected);
        // The first character past the stated size must still be the filler; the buffer of 32 is
        // longer than the largest size, so this index is valid.
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], u'#');
    }
    std::u16string untouched(4, u'#');
    model.GetContent(&untouched[0], 0);
    EXPECT_EQ(untouched, u"####");
}

TEST_F(LuEditorModelTest, SetContentResetsCaretScrollAndSelection)
{
    model.SetContent(u"a\nb\nc\nd");
    model.SetCursorPos(3, 1);
    model.KeyDown(LU_VK_LEFT, false, true);
    ASSERT_TRUE(model.HasSelection());
    model.SetContent(u"new");
    EXPECT_EQ(Caret(), "0:0");
    EXPECT_FALSE(model.HasSelection());
    EXPECT_EQ(model.GetFirstVisibleLine(), 0);
}

TEST_F(LuEditorModelTest, OverlongTextContinuesOnNewLines)
{
    const std::u16string long2000(2000, u'a');
    model.SetContent(long2000.c_str());
    ASSERT_EQ(model.GetLineCount(), 2);
    EXPECT_EQ(model.GetLineLength(0), LU_EDITOR_MAX_LINE);
    EXPECT_EQ(model.GetLineLength(1), 2000 - LU_EDITOR_MAX_LINE);

    model.SetContent(std::u16string(1020, u'b').c_str());
    model.AddText(u"\tccc\nd");
    // Tab expansion pushed the line past the limit: nothing is lost.
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(model.GetLineLength(0), LU_EDITOR_MAX_LINE);
    EXPECT_EQ(Lines()[1], u"ccc");
    EXPECT_EQ(Lines()[2], u"d");
    // Three spaces for the tab bring 1020 to 1023, a full line, and ccc moves on to the next. Each
    // line adds its line feed, and the last 1 is the terminator.
    EXPECT_EQ(model.GetContentSize(), (LU_EDITOR_MAX_LINE + 1) + (3 + 1) + (1 + 1) + 1);
}

TEST_F(LuEditorModelTest, GetLineChecksItsIndex)
{
    model.SetContent(u"a\nb");
    EXPECT_NE(model.GetLine(1), nullptr);
    EXPECT_EQ(model.GetLine(2), nullptr);
    EXPECT_EQ(model.GetLine(-1), nullptr);
}

TEST_F(LuEditorModelTest, FindLineMatchesLineBeginnings)
{
    model.SetContent(u"   COMPILE ERROR: a\nok\n   COMPILE WARNING: b\n   COMPILE ERROR: c");
    struct Case
    {
        int after;
        const char16_t *text;
        int expected;
    } cases[] = {
        {-1, u"   COMPILE ERROR:", 0},  {0, u"   COMPILE ERROR:", 3},
        {3, u"   COMPILE ERROR:", -1},  {-1, u"   COMPILE WARNING:", 2},
        {-1, u"   compile error:", -1}, {-5, u"ok", 1},
        {-1, u"ok but longer", -1},     {1, u"", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.after);
        EXPECT_EQ(model.FindLine(c.after, c.text), c.expected);
    }
    EXPECT_EQ(model.FindLine(-1, nullptr), -1);
}

// A run covers start up to but not including end. A keyword made of letters must not touch another
// letter, digit or underscore, so float in float4 and int in print get no run. The plus sign needs
// no such gap: int+float gives three runs side by side.
TEST_F(LuEditorModelTest, ColourRunsFollowWordBoundaries)
{
    model.AddKeyword(u"float", 0x0000FF);
    model.AddKeyword(u"+", 0x00FF00);
    model.AddKeyword(u"int", 0xFF0000);
    struct Case
    {
        const char16_t *line;
        std::vector<std::pair<int, int>> runs;
    } cases[] = {
        {u"float4 x; float y;", {{10, 15}}},
        {u"a+b", {{1, 2}}},
        {u"print int4 int", {{11, 14}}},
        {u"int+float", {{0, 3}, {3, 4}, {4, 9}}},
        {u"_int float_", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        model.SetContent(c.line);
        const LuEditorLine *line = model.GetLine(0);
        std::vector<std::pair<int, int>> runs;
        // An empty run, with start equal to end, closes the array; there is no separate count.
        for (const LuEditorRun *run = line->runs; run->start != run->end; ++run) {
            runs.push_back({run->start, run->end});
        }
        EXPECT_EQ(runs, c.runs);
    }
}

// A name of 32 characters and an empty name are refused, and removing an unknown name changes
// nothing, so two keywords remain after five calls.
TEST_F(LuEditorModelTest, KeywordsAreSortedUniqueAndBounded)
{
    model.AddKeyword(u"b", 1);
    model.AddKeyword(u"a", 2);
    model.AddKeyword(u"b", 3); // already present: keeps colour 1
    model.AddKeyword(std::u16string(32, u'k').c_str(), 4);
    model.AddKeyword(u"", 5);
    EXPECT_EQ(model.GetKeywordCount(), 2);
    model.SetContent(u"b a");
    // Runs are in column order whatever the keywords' order.
    EXPECT_EQ(model.GetLine(0)->runs[0].start, 0);
    EXPECT_EQ(model.GetLine(0)->runs[0].color, 1u);
    EXPECT_EQ(model.GetLine(0)->runs[1].start, 2);
    EXPECT_EQ(model.GetLine(0)->runs[1].color, 2u);
    model.RemoveKeyword(u"a");
    model.RemoveKeyword(u"zz");
    EXPECT_EQ(model.GetKeywordCount(), 1);
    model.ClearKeywords();
    EXPECT_EQ(model.GetKeywordCount(), 0);
    model.AddKeyword(u"x", 6);
    EXPECT_EQ(model.GetKeywordCount(), 1);
}

TEST_F(LuEditorModelTest, AtMost255RunsPerLine)
{
    model.AddKeyword(u"+", 7);
    model.SetContent(std::u16string(400, u'+').c_str());
    const LuEditorLine *line = model.GetLine(0);
    EXPECT_EQ(line->runs[LU_EDITOR_MAX_RUNS - 1].start, LU_EDITOR_MAX_RUNS - 1);
    // The entry after the last usable run has to be the empty one, or a loop over the runs of a
    // full line would not stop.
    EXPECT_EQ(line->runs[LU_EDITOR_MAX_RUNS].start, line->runs[LU_EDITOR_MAX_RUNS].end);
}

TEST_F(LuEditorModelTest, RunsAreRecomputedOnlyForChangedLines)
{
    model.SetContent(u"int a\nint b");
    model.AddKeyword(u"int", 9);
    // Lines already stored keep their (empty) runs.
    EXPECT_EQ(model.GetLine(0)->runs[0].end, 0);
    model.SetCursorPos(1, 5);
    Type(u"x");
    EXPECT_EQ(model.GetLine(0)->runs[0].end, 0);
    EXPECT_EQ(model.GetLine(1)->runs[0].start, 0);
    EXPECT_EQ(model.GetLine(1)->runs[0].end, 3);
    // An edit that moves a keyword moves its run.
    model.SetCursorPos(1, 0);
    Type(u"  ");
    EXPECT_EQ(model.GetLine(1)->runs[0].start, 2);
    EXPECT_EQ(model.GetLine(1)->runs[0].end, 5);
    // Breaking the word removes the run.
    model.SetCursorPos(1, 3);
    Type(u"q");
    EXPECT_EQ(model.GetLine(1)->runs[0].end, 0);
}

// Moving down from 0:3 passes the one-character line at column 1 and returns to column 3, because
// the short line limits the caret but not the preferred column.
TEST_F(LuEditorModelTest, CaretMovementAtLineEnds)
{
    struct Case
    {
        const char *name;
        int line, column;
        std::vector<int> keys;
        std::string caret;
    } cases[] = {
        {"right past end goes to next line", 0, 3, {LU_VK_RIGHT}, "1:0"},
        {"right at end of last line stays", 2, 10, {LU_VK_RIGHT}, "2:10"},
        {"left at column 0 goes to previous end", 1, 0, {LU_VK_LEFT}, "0:3"},
        {"left at start stays", 0, 0, {LU_VK_LEFT}, "0:0"},
        {"down keeps the preferred column", 0, 2, {LU_VK_DOWN}, "1:1"},
        {"down then down returns to column", 0, 3, {LU_VK_END, LU_VK_DOWN, LU_VK_DOWN}, "2:3"},
        {"up from line 0 stays", 0, 2, {LU_VK_UP}, "0:2"},
        {"end and home", 2, 4, {LU_VK_END}, "2:10"},
        {"home", 2, 4, {LU_VK_HOME}, "2:0"},
    };
    model.SetContent(u"abc\nx\n0123456789");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetCursorPos(c.line, c.column);
        for (int key : c.keys) {
            model.KeyDown(key, false, false);
        }
        EXPECT_EQ(Caret(), c.caret);
    }
}

TEST_F(LuEditorModelTest, DownOverAShortLineReturnsToThePreferredColumn)
{
    model.SetContent(u"0123456789ab\nxyz\n0123456789ab");
    model.SetCursorPos(0, 9);
    Press(LU_VK_RIGHT); // preferred column 10
    Press(LU_VK_DOWN);
    EXPECT_EQ(Caret(), "1:3");
    Press(LU_VK_DOWN);
    EXPECT_EQ(Caret(), "2:10");
}

// Shift extends the selection for one key, and a plain key drops it. In selection mode plain keys
// and Ctrl actions extend it too, so Ctrl+B pulls the end back from 3 to 2.
TEST_F(LuEditorModelTest, ShiftAndSelectionModeExtendTheSelection)
{
    model.SetContent(u"abc");
    Press(LU_VK_RIGHT, true);
    EXPECT_EQ(Selection(), "0:0-0:1");
    Press(LU_VK_RIGHT);
    EXPECT_FALSE(model.HasSelection());

    model.AddBinding('S', EDITOR_START_SELECTION);
    model.SetCursorPos(0, 1);
    model.KeyDown('S', true, false);
    EXPECT_TRUE(model.IsSelectionMode());
    Press(LU_VK_RIGHT);
    Press(LU_VK_RIGHT);
    EXPECT_EQ(Selection(), "0:1-0:3");
    // Ctrl actions extend only in selection mode.
    model.AddBinding('B', EDITOR_PREV_CHAR);
    model.KeyDown('B', true, false);
    EXPECT_EQ(Selection(), "0:1-0:2");
}

TEST_F(LuEditorModelTest, PagesMoveCaretAndViewByTheVisibleLines)
{
    std::u16string text;
    for (int i = 0; i < 25; ++i) {
        text += u"line\n";
    }
    model.SetContent(text.c_str()); // 26 lines
    Press(LU_VK_NEXT);
    EXPECT_EQ(model.GetCaretLine(), 10);
    EXPECT_EQ(model.GetFirstVisibleLine(), 10);
    Press(LU_VK_NEXT);
    Press(LU_VK_NEXT);
    // The view stops at line count - visible lines, then keeping the caret (on the last
    // line) in view moves it on to put the caret on the second-to-last visible line.
    EXPECT_EQ(model.GetCaretLine(), 25);
    EXPECT_EQ(model.GetFirstVisibleLine(), 25 - 10 + 2);
    Press(LU_VK_PRIOR);
    EXPECT_EQ(model.GetCaretLine(), 15);
    // Caret and view both move up by ten, from 25 to 15 and from 17 to 7; two more pages would
    // pass the top and stop at 0.
    EXPECT_EQ(model.GetFirstVisibleLine(), 7);
    Press(LU_VK_PRIOR);
    Press(LU_VK_PRIOR);
    EXPECT_EQ(model.GetCaretLine(), 0);
    EXPECT_EQ(model.GetFirstVisibleLine(), 0);
}

// Rows depend on the view left by the row before. Column 10 counts as left of the view because the
// previous row set the first column to 41 - 20 = 21; likewise 50 is left of 80 and gives 50 - 20 =
// 30.
TEST_F(LuEditorModelTest, KeepingTheCaretInView)
{
    model.SetContent(std::u16string(200, u'x').c_str());
    model.AddText(u"\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
    struct Case
    {
        int line, column;
        int firstLine, firstColumn;
    } cases[] = {
        {20, 0, 12, 0}, // more than 8 lines below: the caret becomes the 9th visible line
        {0, 0, 0, 0},   // above: the caret line becomes the first
        {0, 41, 0, 21}, // right of the view: 20 columns of context to the caret's right
        {0, 10, 0, 0},  // left of the view: 20 columns to the left, not below 0
        {0, 100, 0, 80}, {0, 50, 0, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.column));
        model.SetCursorPos(c.line, c.column);
        EXPECT_EQ(model.GetFirstVisibleLine(), c.firstLine);
        EXPECT_EQ(model.GetFirstVisibleColumn(), c.firstColumn);
    }
}

// Each request starts from the position the previous one left. Paging down from 45 would reach 55
// and stops at 49, which puts the last line at the top. Thumb tracking moves the view by itself,
// so the thumb position request that follows is ignored, as its 3 shows.
TEST_F(LuEditorModelTest, ScrollRequestsStayInRange)
{
    std::u16string text;
    for (int i = 0; i < 49; ++i) {
        text += u"\n";
    }
    model.SetContent(text.c_str()); // 50 lines, range 0..49
    struct Case
    {
        int request, track, expected;
    } cases[] = {
        {LU_SB_LINEDOWN, 0, 1},       {LU_SB_LINEUP, 0, 0},       {LU_SB_LINEUP, 0, 0},
        {LU_SB_PAGEDOWN, 0, 10},      {LU_SB_THUMBTRACK, 45, 45}, {LU_SB_PAGEDOWN, 0, 49},
        {LU_SB_THUMBPOSITION, 3, 49}, {LU_SB_ENDSCROLL, 0, 49},   {LU_SB_TOP, 0, 0},
        {LU_SB_BOTTOM, 0, 49},        {LU_SB_PAGEUP, 0, 39},      {LU_SB_THUMBTRACK, 500, 49},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        model.VerticalScroll(c.request, c.track);
        EXPECT_EQ(model.GetFirstVisibleLine(), c.expected);
    }
    model.HorizontalScroll(LU_SB_BOTTOM, 0);
    EXPECT_EQ(model.GetFirstVisibleColumn(), 1024);
    model.HorizontalScroll(LU_SB_PAGEUP, 0);
    // A horizontal page is the 40 visible columns.
    EXPECT_EQ(model.GetFirstVisibleColumn(), 1024 - 40);
}

// One line takes 120 / 3 = 40 units. After -120 the view is at 3; -60 moves one line and keeps 20,
// and -30 makes that 50, so one more line and 5. Turning back drops the remaining 10, and 120 goes
// up three lines to 2.
TEST_F(LuEditorModelTest, WheelMovesThreeLinesPerNotch)
{
    model.SetContent(u"1\n2\n3\n4\n5\n6\n7");
    // Parts of a notch add up in one direction; turning back starts afresh.
    struct Case
    {
        int delta, expected;
    } cases[] = {{-120, 3}, {-60, 4}, {-30, 5}, {120, 2}, {240, 0}, {-360, 7}, {-120, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delta);
        model.MouseWheel(c.delta);
        EXPECT_EQ(model.GetFirstVisibleLine(), c.expected);
    }
}

TEST_F(LuEditorModelTest, SmoothWheelStepsScrollAsMuchAsWholeNotches)
{
    model.SetContent(u"1\n2\n3\n4\n5\n6\n7\n8\n9");
    // A touch pad's eight small steps are one notch: three lines.
    for (int i = 0; i < 8; ++i)
        model.MouseWheel(-15);
    EXPECT_EQ(model.GetFirstVisibleLine(), 3);
    for (int i = 0; i < 8; ++i)
        model.MouseWheel(15);
    EXPECT_EQ(model.GetFirstVisibleLine(), 0);
}

// The column is the distance from the 20 pixel margin divided by the character width, so the extra
// pixel still falls in column 3. Moves extend the selection while the button is down; after
// MouseUp they leave it alone.
TEST_F(LuEditorModelTest, MouseSelectsBetweenPressAndMove)
{
    model.SetContent(u"hello world\nsecond");
    // Column 3 of line 0, then column 2 of line 1.
    model.MouseDown(20 + 3 * kCharWidth + 1, 2);
    EXPECT_EQ(Caret(), "0:3");
    model.MouseMove(20 + 2 * kCharWidth, kLineHeight + 3);
    EXPECT_EQ(Selection(), "0:3-1:2");
    model.MouseUp();
    model.MouseMove(0, 0);
    EXPECT_EQ(Selection(), "0:3-1:2");
    // Points past the text are limited to it.
    model.MouseDown(2000, 5 * kLineHeight);
    EXPECT_EQ(Caret(), "1:6");
    model.MouseUp();
}

TEST_F(LuEditorModelTest, DoubleClickSelectsWords)
{
    model.SetContent(u"a value_2 = (b);");
    struct Case
    {
        int column;
        std::string selection;
        bool selected;
    } cases[] = {
        {5, "0:2-0:9", true},    // inside value_2: the whole word
        {1, "0:0-0:0", false},   // a space clears the selection
        {12, "0:12-0:13", true}, // another character: itself
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        // Selects the a at the start, so that the click on a space has a selection to clear.
        model.SelectWord(0, 0);
        model.DoubleClick(20 + c.column * kCharWidth + 1, 1);
        EXPECT_EQ(model.HasSelection(), c.selected);
        EXPECT_EQ(Selection(), c.selection);
        // The caret stays at the clicked column and doesn't go to the end of the selected word.
        EXPECT_EQ(model.GetCaretColumn(), c.column);
    }
}

TEST_F(LuEditorModelTest, DoubleClickCallbackReceivesTheLineInstead)
{
    g_doubleClicks.clear();
    model.SetContent(u"first\n   COMPILE ERROR: x\nlast");
    model.SetDoubleClickCallback(&RecordDoubleClick);
    model.DoubleClick(20 + 4 * kCharWidth, kLineHeight + 2);
    ASSERT_EQ(g_doubleClicks.size(), 1u);
    EXPECT_EQ(g_doubleClicks[0].text, u"   COMPILE ERROR: x");
    EXPECT_EQ(g_doubleClicks[0].line, 1);
    EXPECT_FALSE(model.HasSelection());

    // The emulated double-click limits the line, selects the word and calls back.
    model.SetCursorPos(0, 2);
    model.EmulateDoubleClick(99);
    ASSERT_EQ(g_doubleClicks.size(), 2u);
    EXPECT_EQ(g_doubleClicks[1].line, 2);
    EXPECT_EQ(Caret(), "2:2");
    EXPECT_EQ(Selection(), "2:0-2:4");
}
