// The editor model's keyboard handling, edits, key bindings, clipboard and find.
#include "LuEditorModel.h"
#include "LuFormat.h"
#include "LuStr.h"
#include "LuUiServices.h"

#include <QChar>
#include <algorithm>

namespace {

// Lowercases one UTF-16 unit at a time and in place, so the length never changes. Find depends on
// this: an index found in the folded text must name the same character in the original line. A
// surrogate half comes back unchanged.
std::u16string FoldCase(std::u16string text)
{
    for (char16_t &c : text) {
        c = static_cast<char16_t>(QChar::toLower(static_cast<char32_t>(c)));
    }
    return text;
}

// Returns false and leaves the caller's string as it was when the service delivers no data. The
// clipboard service carries UTF-8 bytes while the editor works in UTF-16, so both clipboard
// helpers convert.
bool ReadClipboard(std::u16string &text)
{
    std::string bytes;
    if (!LuGetUiServices()->GetClipboardData(LU_EDITOR_CLIPBOARD_FORMAT, bytes)) {
        return false;
    }
    text = LuUtf8ToUtf16(bytes);
    return true;
}

void WriteClipboard(const std::u16string &text)
{
    LuGetUiServices()->SetClipboardData(LU_EDITOR_CLIPBOARD_FORMAT, LuUtf16ToUtf8(text));
}

} // namespace

// --- key bindings and keys -----------------------------------------------------------------------

void LuEditorModel::AddBinding(int key, int action)
{
    if (m_bindingCount >= LU_EDITOR_MAX_BINDINGS || action < EDITOR_NEXT_LINE ||
        action > EDITOR_SAVE) {
        return;
    }
    // KeyDown compares codes exactly, and virtual-key codes for letters are the uppercase ASCII
    // values. A binding for 'c' (0x63) is therefore stored as 'C' (0x43), with the bits above the
    // low 16 kept.
    const int low = key & 0xFFFF;
    if (low >= 'a' && low <= 'z') {
        key = (key & ~0xFFFF) | (low - 'a' + 'A');
    }
    m_bindings[m_bindingCount++] = {key, action};
}

// With Ctrl held, the key is only looked up in the binding table; without it, the fixed editing
// and movement keys apply. Both paths end by scrolling to the caret and repainting, so the
// handlers called from here need not do so.
void LuEditorModel::KeyDown(int key, bool ctrl, bool shift)
{
    key &= 0xFFFF;
    if (ctrl) {
        // The first match ends the search, so when a key is bound twice the earlier binding wins.
        for (int i = 0; i < m_bindingCount; ++i) {
            if (m_bindings[i].key == key) {
                RunAction(m_bindings[i].action);
                break;
            }
        }
    } else {
        // Movement extends the selection either while Shift is held or after
        // EDITOR_START_SELECTION has switched selection mode on.
        const bool extend = shift || m_selectionMode;
        switch (key) {
        case LU_VK_BACK:
            Backspace();
            break;
        case LU_VK_TAB:
            Indent(shift);
            NotifyChange(m_caretLine);
            break;
        case LU_VK_RETURN:
            NewLine();
            break;
        case LU_VK_PRIOR:
        case LU_VK_NEXT:
        case LU_VK_END:
        case LU_VK_HOME:
        case LU_VK_LEFT:
        case LU_VK_RIGHT:
        case LU_VK_UP:
        case LU_VK_DOWN:
            MoveCaret(key, extend);
            break;
        case LU_VK_INSERT:
            if (m_editable) {
                m_overwrite = m_overwrite ? 0 : 1;
                // The mode can be toggled without focus, but the caret is rebuilt only in a view
                // that has it.
                if (m_view && m_view->HasFocus()) {
                    m_view->RecreateCaret();
                }
            }
            break;
        case LU_VK_DELETE:
            DeleteForward();
            break;
        default:
            break;
        }
        // A key without Ctrl ends a run of collected lines, so the next AddLineToClipboard starts
        // a fresh clipboard text. Ctrl keys leave the flag alone, which lets a bound add-line
        // action be repeated.
        m_addLineFlag = 0;
    }
    KeepCaretInView();
    Repaint(true);
}

// Bound movement actions reuse MoveCaret with the matching virtual key, so they follow the same
// rules as the plain keys. There is no Shift here: only selection mode makes them extend.
void LuEditorModel::RunAction(int action)
{
    const bool extend = m_selectionMode != 0;
    switch (action) {
    case EDITOR_NEXT_LINE:
        MoveCaret(LU_VK_DOWN, extend);
        break;
    case EDITOR_PREV_LINE:
        MoveCaret(LU_VK_UP, extend);
        break;
    case EDITOR_NEXT_CHAR:
        MoveCaret(LU_VK_RIGHT, extend);
        break;
    case EDITOR_PREV_CHAR:
        MoveCaret(LU_VK_LEFT, extend);
        break;
    case EDITOR_PAGE_UP:
        MoveCaret(LU_VK_PRIOR, extend);
        break;
    case EDITOR_PAGE_DOWN:
        MoveCaret(LU_VK_NEXT, extend);
        break;
    case EDITOR_CUT:
        Cut();
        break;
    case EDITOR_COPY:
        Copy();
        break;
    case EDITOR_PASTE:
        Paste();
        break;
    case EDITOR_DELETE:
        DeleteForward();
        break;
    case EDITOR_HOME:
        MoveCaret(LU_VK_HOME, extend);
        break;
    case EDITOR_END:
        MoveCaret(LU_VK_END, extend);
        break;
    case EDITOR_START_SELECTION:
        // Anchor and active end start together at the caret, an empty selection. The mode flag is
        // what makes later MoveCaret calls stretch it.
        m_anchorLine = m_activeLine = m_caretLine;
        m_anchorColumn = m_activeColumn = m_caretColumn;
        m_selectionMode = 1;
        break;
    case EDITOR_ADD_LINE_TO_CB:
        AddLineToClipboard();
        break;
    case EDITOR_TRANSPOSE_CHARS:
        Transpose();
        break;
    case EDITOR_FIND:
    case EDITOR_REPLACE:
    case EDITOR_SAVE: {
        const int command = action == EDITOR_FIND      ? LU_EDITOR_CMD_FIND
                            : action == EDITOR_REPLACE ? LU_EDITOR_CMD_REPLACE
                                                       : LU_EDITOR_CMD_SAVE;
        // With a view the command is sent through it; a model without one runs the command
        // directly.
        if (m_view) {
            m_view->SendCommand(command);
        } else {
            Command(command, 0);
        }
        break;
    }
    case EDITOR_FIND_NEXT: {
        // Repeats the search with the text and options held in the shared find state. If no text
        // was entered yet, Find returns false at once without a message.
        const LuEditorFindState &find = LuEditorGetFindState();
        Find(find.findWhat, find.options);
        break;
    }
    default:
        break;
    }
}

// The result says whether the command is known, not whether it had an effect: Copy with nothing to
// copy still gives true. For LU_EDITOR_CMD_OPEN_FILE, lParam carries a pointer to the file name,
// and zero is ignored.
bool LuEditorModel::Command(int command, intptr_t lParam)
{
    switch (command) {
    case LU_EDITOR_CMD_OPEN_FILE:
        if (lParam) {
            OpenFile(reinterpret_cast<const LuWChar *>(lParam));
        }
        break;
    case LU_EDITOR_CMD_CLEAR:
        ClearContent();
        break;
    case LU_EDITOR_CMD_COPY:
        Copy();
        break;
    case LU_EDITOR_CMD_CUT:
        Cut();
        break;
    case LU_EDITOR_CMD_FIND:
        OpenFindDialog(false);
        break;
    case LU_EDITOR_CMD_PASTE:
        Paste();
        break;
    case LU_EDITOR_CMD_REPLACE:
        OpenFindDialog(true);
        break;
    case LU_EDITOR_CMD_SELECT_ALL:
        SelectAll();
        break;
    case LU_EDITOR_CMD_SAVE:
        break;
    default:
        return false;
    }
    return true;
}

// --- caret movement -------------------------------------------------------------------------------

void LuEditorModel::MoveCaret(int key, bool extend)
{
    // The anchor must be taken before the caret moves, or the selection would miss the first step.
    // An existing selection keeps its anchor.
    if (extend && !HasSelection()) {
        m_anchorLine = m_activeLine = m_caretLine;
        m_anchorColumn = m_activeColumn = m_caretColumn;
    }
    const int lastLine = GetLineCount() - 1;
    switch (key) {
    case LU_VK_RIGHT:
        if (m_caretColumn < GetLineLength(m_caretLine)) {
            // The column may equal the line length, meaning behind the last character. Only from
            // there does Right go on to the start of the next line.
            ++m_caretColumn;
        } else if (m_caretLine < lastLine) {
            ++m_caretLine;
            m_caretColumn = 0;
        }
        m_preferredColumn = m_caretColumn;
        break;
    case LU_VK_LEFT:
        if (m_caretColumn > 0) {
            --m_caretColumn;
        } else if (m_caretLine > 0) {
            --m_caretLine;
            m_caretColumn = GetLineLength(m_caretLine);
        }
        m_preferredColumn = m_caretColumn;
        break;
    case LU_VK_DOWN:
        m_caretLine = std::min(m_caretLine + 1, lastLine);
        m_caretColumn = std::min(m_preferredColumn, GetLineLength(m_caretLine));
        break;
    case LU_VK_UP:
        m_caretLine = std::max(m_caretLine - 1, 0);
        m_caretColumn = std::min(m_preferredColumn, GetLineLength(m_caretLine));
        break;
    case LU_VK_NEXT:
        m_caretLine = std::min(m_caretLine + m_visibleLines, lastLine);
        // The view scrolls by a page but stops with the last line at the bottom. With 100 lines,
        // 20 visible and the top at 70, min(90, 80) gives 80; with only 10 lines the inner result
        // is -10 and becomes 0.
        m_firstLine =
            std::max(0, std::min(m_firstLine + m_visibleLines, GetLineCount() - m_visibleLines));
        m_caretColumn = std::min(m_preferredColumn, GetLineLength(m_caretLine));
        break;
    case LU_VK_PRIOR:
        m_caretLine = std::max(0, m_caretLine - m_visibleLines);
        m_firstLine = std::max(0, m_firstLine - m_visibleLines);
        m_caretColumn = std::min(m_preferredColumn, GetLineLength(m_caretLine));
        break;
    case LU_VK_END:
        m_caretColumn = GetLineLength(m_caretLine);
        m_preferredColumn = m_caretColumn;
        break;
    case LU_VK_HOME:
        m_caretColumn = 0;
        m_preferredColumn = 0;
        break;
    default:
        break;
    }
    if (extend) {
        m_activeLine = m_caretLine;
        m_activeColumn = m_caretColumn;
    } else {
        // A move that does not extend drops the selection and also leaves selection mode.
        ClearSelection();
        m_selectionMode = 0;
    }
}

// --- edits ---------------------------------------------------------------------------------------

void LuEditorModel::Edited()
{
    ClearHighlights();
    m_modified = 1;
}

// Returns true only if text was removed, which Backspace and DeleteForward use to skip their
// single-character work. The caret ends at the start of the removed range. m_preferredColumn is
// not updated here, so callers that need it set it themselves.
bool LuEditorModel::DeleteSelection()
{
    if (!m_editable || !HasSelection()) {
        return false;
    }
    int firstLine, firstColumn, lastLine, lastColumn;
    GetOrderedSelection(firstLine, firstColumn, lastLine, lastColumn);
    // Lines and columns are clamped to the present text, because substr throws when its start lies
    // beyond the end of the string.
    firstLine = std::max(0, std::min(firstLine, GetLineCount() - 1));
    lastLine = std::max(firstLine, std::min(lastLine, GetLineCount() - 1));
    const std::u16string first = LineText(firstLine);
    const std::u16string last = LineText(lastLine);
    firstColumn = std::max(0, std::min<int>(firstColumn, static_cast<int>(first.size())));
    lastColumn = std::max(0, std::min<int>(lastColumn, static_cast<int>(last.size())));
    if (firstLine == lastLine) {
        lastColumn = std::max(firstColumn, lastColumn);
        StoreLine(firstLine, first.substr(0, firstColumn) + first.substr(lastColumn));
    } else {
        for (int line = lastLine; line > firstLine; --line) {
            RemoveLine(line);
        }
        // The joined line may pass the limit; its end then continues on the next line.
        StoreLine(firstLine, first.substr(0, firstColumn) + last.substr(lastColumn));
    }
    m_caretLine = firstLine;
    m_caretColumn = firstColumn;
    ClearSelection();
    m_selectionMode = 0;
    Edited();
    return true;
}

// A selection is deleted on its own; otherwise one character goes, or at column 0 the line is
// joined to the one above.
void LuEditorModel::Backspace()
{
    if (!m_editable) {
        return;
    }
    if (!DeleteSelection()) {
        std::u16string text = LineText(m_caretLine);
        if (m_caretColumn > 0) {
            text.erase(static_cast<size_t>(m_caretColumn - 1), 1);
            StoreLine(m_caretLine, text);
            --m_caretColumn;
            Edited();
            NotifyChange(m_caretLine);
        } else if (m_caretLine > 0) {
            const std::u16string previous = LineText(m_caretLine - 1);
            // A join that would pass the line limit is refused rather than cut.
            if (previous.size() + text.size() <= static_cast<size_t>(LU_EDITOR_MAX_LINE)) {
                // The size check guarantees that the joined text fits one line, so nothing spills
                // over and m_caretLine still names the line to remove.
                StoreLine(m_caretLine - 1, previous + text);
                RemoveLine(m_caretLine);
                --m_caretLine;
                // The caret lands on the seam: joining "abc" and "def" puts it at column 3.
                m_caretColumn = static_cast<int>(previous.size());
                Edited();
            }
        }
    }
    m_preferredColumn = m_caretColumn;
}

// Mirror of Backspace: the caret stays where it is, and at the end of a line the next line is
// pulled up, provided the two together keep within the line limit.
void LuEditorModel::DeleteForward()
{
    if (!m_editable) {
        return;
    }
    if (!DeleteSelection()) {
        std::u16string text = LineText(m_caretLine);
        if (m_caretColumn < static_cast<int>(text.size())) {
            text.erase(static_cast<size_t>(m_caretColumn), 1);
            StoreLine(m_caretLine, text);
            Edited();
            NotifyChange(m_caretLine);
        } else if (m_caretLine < GetLineCount() - 1) {
            const std::u16string next = LineText(m_caretLine + 1);
            if (text.size() + next.size() <= static_cast<size_t>(LU_EDITOR_MAX_LINE)) {
                StoreLine(m_caretLine, text + next);
                RemoveLine(m_caretLine + 1);
                Edited();
                NotifyChange(m_caretLine);
            }
        }
    }
    m_preferredColumn = m_caretColumn;
}

// In insert mode the line is split at the caret. In overwrite mode no text is split: the caret
// just goes to the next line, and a new one is added only when it is already on the last.
void LuEditorModel::NewLine()
{
    if (!m_editable) {
        return;
    }
    DeleteSelection();
    bool added = false;
    if (!m_overwrite) {
        const std::u16string text = LineText(m_caretLine);
        const size_t split = std::min<size_t>(m_caretColumn, text.size());
        // The tail is put into the new line before the current line is cut, so a refused insertion
        // loses no text. Splitting "hello" at column 2 puts "llo" below and leaves "he".
        if (InsertLine(m_caretLine + 1, text.substr(split))) {
            StoreLine(m_caretLine, text.substr(0, split));
            added = true;
        }
    } else if (m_caretLine == GetLineCount() - 1) {
        added = InsertLine(m_caretLine + 1, std::u16string());
    }
    if (m_caretLine < GetLineCount() - 1) {
        ++m_caretLine;
        m_caretColumn = 0;
    }
    m_preferredColumn = 0;
    // Moving down without adding a line is not an edit. If a selection was removed above,
    // DeleteSelection has already recorded that change.
    if (added) {
        Edited();
    }
}

// Without a selection, spaces are inserted at the caret up to the next tab stop. With one, every
// line it touches is shifted at its start, including a last line selected only to column 0.
void LuEditorModel::Indent(bool unindent)
{
    if (!m_editable) {
        return;
    }
    if (!HasSelection()) {
        std::u16string text = LineText(m_caretLine);
        const int room = LU_EDITOR_MAX_LINE - static_cast<int>(text.size());
        // With a tab width of 4, column 6 gets 4 - 6 % 4 = 2 spaces and column 8 gets a full 4.
        // The room left in the line caps this, and a full line gets none.
        const int count = std::min(LU_EDITOR_TAB_WIDTH - m_caretColumn % LU_EDITOR_TAB_WIDTH, room);
        if (count > 0) {
            text.insert(static_cast<size_t>(m_caretColumn), static_cast<size_t>(count), u' ');
            StoreLine(m_caretLine, text);
            m_caretColumn += count;
            Edited();
        }
        return;
    }
    int firstLine, firstColumn, lastLine, lastColumn;
    GetOrderedSelection(firstLine, firstColumn, lastLine, lastColumn);
    lastLine = std::min(lastLine, GetLineCount() - 1);
    for (int line = firstLine; line <= lastLine; ++line) {
        std::u16string text = LineText(line);
        if (unindent) {
            size_t spaces = 0;
            // Takes away at most one tab width of leading spaces and stops at the first other
            // character, so a less indented line loses only what it has.
            while (spaces < static_cast<size_t>(LU_EDITOR_TAB_WIDTH) && spaces < text.size() &&
                   text[spaces] == u' ') {
                ++spaces;
            }
            text.erase(0, spaces);
        } else {
            const int room = LU_EDITOR_MAX_LINE - static_cast<int>(text.size());
            text.insert(0, static_cast<size_t>(std::min(LU_EDITOR_TAB_WIDTH, room)), u' ');
        }
        StoreLine(line, text);
    }
    // The selection is widened to whole lines, since the old columns no longer fit the shifted
    // text. Another Tab then works on the same lines.
    m_anchorLine = firstLine;
    m_anchorColumn = 0;
    m_activeLine = lastLine;
    m_activeColumn = GetLineLength(lastLine);
    m_caretLine = m_activeLine;
    m_caretColumn = m_activeColumn;
    Edited();
}

// Inserts printable ASCII only, 0x20 to 0x7E. Control characters such as those for Backspace, Tab
// and Enter are left out because KeyDown handles these keys.
void LuEditorModel::Char(LuWChar character, bool ctrl)
{
    if (m_editable && !ctrl && character >= 0x20 && character <= 0x7E) {
        DeleteSelection();
        std::u16string text = LineText(m_caretLine);
        const size_t column = std::min<size_t>(m_caretColumn, text.size());
        bool written = true;
        // Overwriting does not lengthen the line, so it works even on a full one. At the end of
        // the line there is nothing to overwrite and the character is inserted instead.
        if (m_overwrite && column < text.size()) {
            text[column] = character;
        } else if (text.size() < static_cast<size_t>(LU_EDITOR_MAX_LINE)) {
            text.insert(column, 1, character);
        } else {
            written = false; // the line is full: the character is refused
        }
        if (written) {
            ClearHighlights();
            StoreLine(m_caretLine, text);
            m_caretColumn = static_cast<int>(column) + 1;
            m_modified = 1;
            m_preferredColumn = m_caretColumn;
            m_selectionMode = 0;
            m_addLineFlag = 0;
            NotifyChange(m_caretLine);
        }
    }
    // The view scrolls sideways in steps of 20 columns. With 80 visible from column 0, a caret at
    // 81 moves the left edge to 20; a caret at 15 then brings it back to 0.
    if (m_caretColumn > m_firstColumn + m_visibleColumns) {
        m_firstColumn += 20;
    } else if (m_caretColumn < m_firstColumn) {
        m_firstColumn = std::max(0, m_firstColumn - 20);
    }
    UpdateScrollBars();
    Repaint(true);
}

// Inserts text at the caret, possibly over several lines. Pieces "a", "b" and "c" put into "xy" at
// column 1 give "xa", "b" and "cy", with the caret behind the "c". The caller removes any
// selection first.
void LuEditorModel::InsertText(const std::u16string &insert)
{
    std::vector<std::u16string> pieces = SplitText(insert.c_str(), true);
    const std::u16string text = LineText(m_caretLine);
    const size_t split = std::min<size_t>(m_caretColumn, text.size());
    const std::u16string before = text.substr(0, split);
    const std::u16string after = text.substr(split);
    int line = m_caretLine;
    std::u16string last = before + pieces[0];
    if (pieces.size() > 1) {
        // StoreLine returns how many lines the text took up, as an overlong one continues below.
        // Adding that count less one leaves line on the last of them, where the next piece must
        // follow.
        line += StoreLine(line, last) - 1;
        for (size_t i = 1; i + 1 < pieces.size(); ++i) {
            if (!InsertLine(line + 1, std::u16string())) {
                break;
            }
            // An empty line is made first and then filled. Since line is still the one above it,
            // the full count is added here.
            line += StoreLine(line + 1, pieces[i]);
        }
        if (!InsertLine(line + 1, std::u16string())) {
            return;
        }
        ++line;
        last = pieces.back();
    }
    // Where the caret ends: after the inserted text, on whichever line the limit put it.
    const int offset = static_cast<int>(last.size());
    const int used = StoreLine(line, last + after);
    // With a limit of 100, offset 230 in 3 stored lines gives chunk 2 and column 30. Offset 200 in
    // 2 lines would point to a third line that does not exist, so used - 1 holds it at chunk 1,
    // column 100.
    const int chunk = std::min(offset / LU_EDITOR_MAX_LINE, used - 1);
    m_caretLine = line + chunk;
    m_caretColumn = offset - chunk * LU_EDITOR_MAX_LINE;
    m_preferredColumn = m_caretColumn;
    Edited();
}

// Moves the caret line to the clipboard. Repeated calls append: "one" and then "two" leave
// "one\r\ntwo\r\n". The run lasts until a key without Ctrl or a typed character clears
// m_addLineFlag.
void LuEditorModel::AddLineToClipboard()
{
    if (!m_editable) {
        return;
    }
    const bool collecting = m_addLineFlag != 0;
    ClearSelection();
    m_selectionMode = 0;
    std::u16string clip;
    // The old clipboard content is read only while collecting; the first line of a run replaces
    // whatever was there.
    if (!collecting || !ReadClipboard(clip)) {
        clip.clear();
    }
    clip += LineText(m_caretLine);
    clip += u"\r\n";
    WriteClipboard(clip);
    m_addLineFlag = 1;
    // The text keeps at least one line: the only line is emptied instead of removed.
    if (GetLineCount() > 1) {
        RemoveLine(m_caretLine);
    } else {
        StoreLine(0, std::u16string());
    }
    // Removing the last line leaves m_caretLine past the end, and the line that moved up may be
    // shorter than the caret column.
    ClampCaret();
    Edited();
    KeepCaretInView();
}

void LuEditorModel::Transpose()
{
    if (!m_editable) {
        return;
    }
    std::u16string text = LineText(m_caretLine);
    if (m_caretColumn > 0 && m_caretColumn < static_cast<int>(text.size()) - 1) {
        // Swaps the characters on either side of the caret, which does not move: "abcd" at column
        // 2 becomes "acbd".
        std::swap(text[m_caretColumn - 1], text[m_caretColumn]);
        StoreLine(m_caretLine, text);
        Edited();
    }
}

// --- clipboard -----------------------------------------------------------------------------------

void LuEditorModel::Copy()
{
    if (!HasSelection()) {
        m_anchorLine = m_activeLine = m_caretLine;
        m_anchorColumn = 0;
        m_activeColumn = GetLineLength(m_caretLine);
    }
    if (!HasSelection()) {
        return;
    }
    int firstLine, firstColumn, lastLine, lastColumn;
    GetOrderedSelection(firstLine, firstColumn, lastLine, lastColumn);
    // The selection is stored back in text order, so after a copy the anchor is always its start,
    // even if it was made backwards.
    m_anchorLine = firstLine;
    m_anchorColumn = firstColumn;
    m_activeLine = lastLine;
    m_activeColumn = lastColumn;
    WriteClipboard(GetSelectedText());
    Repaint(false);
}

void LuEditorModel::Cut()
{
    // Copy must run first: it also selects the caret line when nothing is selected, and
    // DeleteSelection then empties that line but keeps the line itself. In a read-only editor
    // DeleteSelection refuses, so Cut acts as Copy.
    Copy();
    DeleteSelection();
    KeepCaretInView();
    Repaint(true);
}

void LuEditorModel::Paste()
{
    if (!m_editable) {
        return;
    }
    DeleteSelection();
    std::u16string text;
    if (ReadClipboard(text) && !text.empty()) {
        InsertText(text);
        if (m_caretLine >= m_firstLine + m_visibleLines) {
            m_firstLine = std::max(0, m_caretLine - m_visibleLines + 1);
        }
    }
    ClearSelection();
    m_selectionMode = 0;
    UpdateScrollBars();
    Repaint(true);
}

// --- find ----------------------------------------------------------------------------------------

bool LuEditorModel::Find(const LuWChar *text, int options)
{
    // An empty search text would "match" nothing at the caret.
    if (!text || !*text) {
        return false;
    }
    const bool matchCase = (options & LU_EDITOR_FIND_MATCH_CASE) != 0;
    const bool wholeWord = (options & LU_EDITOR_FIND_WHOLE_WORD) != 0;
    const bool upwards = (options & LU_EDITOR_FIND_UP) != 0;
    const std::u16string needle = matchCase ? std::u16string(text) : FoldCase(text);
    const int lineCount = GetLineCount();
    int line = m_caretLine;
    // One pass per line and one more, so the caret line's start is searched after the wrap.
    for (int pass = 0; pass <= lineCount; ++pass) {
        const std::u16string original = LineText(line);
        const std::u16string haystack = matchCase ? original : FoldCase(original);
        size_t from = pass == 0 ? static_cast<size_t>(m_caretColumn) : 0;
        for (size_t at = haystack.find(needle, from); at != std::u16string::npos;
             at = haystack.find(needle, at + 1)) {
            const size_t end = at + needle.size();
            if (wholeWord && ((at > 0 && LuEditorIsIdentifierChar(original[at - 1])) ||
                              (end < original.size() && LuEditorIsIdentifierChar(original[end])))) {
                continue;
            }
            m_anchorLine = m_activeLine = line;
            m_anchorColumn = static_cast<int>(at);
            m_activeColumn = static_cast<int>(end);
            m_caretLine = line;
            m_caretColumn = static_cast<int>(end);
            if (pass > 0) {
                KeepCaretInView();
            }
            Repaint(false);
            return true;
        }
        if (upwards) {
            line = line == 0 ? lineCount - 1 : line - 1;
        } else {
            line = line + 1 >= lineCount ? 0 : line + 1;
        }
    }
    // OpenFindDialog stores at most 1023 characters of search text; with the 21 fixed characters
    // and the terminator that makes 1045, which fits. LuFormat is given the size in characters,
    // not bytes.
    LuWChar message[1100];
    LuFormat(message, static_cast<int>(sizeof(message) / sizeof(message[0])),
             u"Cannot find sting '%s'.", text);
    LuGetUiServices()->MessageBox(message, u"Lumora", LU_MB_OK | LU_MB_ICONWARNING);
    if (m_view && LuEditorGetFindState().dialog) {
        m_view->ActivateFindDialog();
    }
    return false;
}

// Replaces the selection only if it already equals the search text, then looks for the next match.
// So a first call often just selects a hit and the second replaces it. The result tells whether
// another match was found, not whether anything was replaced.
bool LuEditorModel::Replace(const LuWChar *text, const LuWChar *replacement, int options)
{
    if (!text || !*text) {
        return false;
    }
    if (m_editable && HasSelection() && m_anchorLine == m_activeLine) {
        const std::u16string selected = GetSelectedText();
        const bool matchCase = (options & LU_EDITOR_FIND_MATCH_CASE) != 0;
        const bool equal = matchCase ? selected == text : FoldCase(selected) == FoldCase(text);
        if (equal) {
            // Deleting puts the caret at the start of the match, which is where InsertText then
            // writes. A null replacement simply removes the match.
            DeleteSelection();
            // The caret goes behind the replacement so the next search does not find it again.
            InsertText(replacement ? std::u16string(replacement) : std::u16string());
            Repaint(true);
        }
    }
    return Find(text, options);
}

// Does nothing while a find dialog is open. Otherwise the search text is filled from a selection
// within one line, or failing that from whatever SelectWord picks at the caret.
void LuEditorModel::OpenFindDialog(bool replace)
{
    LuEditorFindState &find = LuEditorGetFindState();
    if (find.dialog) {
        return;
    }
    // Cleared first, so an earlier search text does not remain when there is nothing to select.
    find.findWhat[0] = u'\0';
    if (!(HasSelection() && m_anchorLine == m_activeLine)) {
        SelectWord(m_caretColumn, m_caretLine);
    }
    if (HasSelection() && m_anchorLine == m_activeLine) {
        const std::u16string selected = GetSelectedText();
        // At most 1023 characters are taken, leaving index 1023 for the terminator written below.
        const int length = std::min<int>(static_cast<int>(selected.size()), 1023);
        LuStrCopyW(find.findWhat, selected.c_str(), length);
        find.findWhat[length] = u'\0';
    }
    Repaint(false);
    if (m_view) {
        m_view->OpenFindDialog(replace);
    }
}
