// The editor model's text, colouring, caret, selection, scrolling and mouse rules. Keyboard
// editing, the clipboard and find are in LuEditorModel_Editing.cpp.
#include "LuEditorModel.h"

#include "LuErrorLog.h"
#include "LuPath.h"
#include "LuStr.h"
#include "LuUnicode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

const char16_t *const LU_EDITOR_CLIPBOARD_FORMAT = u"text/plain";

namespace {

// Font metrics shared by every editor: measured once, by the first window.
int g_lineHeight = 0;
int g_charWidth = 0;

// Files bigger than this are not opened: every line costs a 5 KB record.
const long kMaxFileBytes = 4 * 1024 * 1024;
// At this limit the records alone take 65536 * 5128 bytes, about 336 MB.
const int kMaxFileLines = 65536;

// Orders keywords by text alone. The colour takes no part, so RemoveKeyword can look a keyword up
// with a record whose colour is zero.
int CompareKeywords(const void *a, const void *b)
{
    return LuStrCmpW(static_cast<const LuEditorKeyword *>(a)->text,
                     static_cast<const LuEditorKeyword *>(b)->text, -1);
}

void SetupKeywords(vector_s &keywords)
{
    std::memset(&keywords, 0, sizeof(keywords));
    keywords.elementSize = static_cast<int>(sizeof(LuEditorKeyword));
    keywords.compare = CompareKeywords;
}

bool IsIdentifier(LuWChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

} // namespace

bool LuEditorIsIdentifierChar(LuWChar c)
{
    return IsIdentifier(c);
}

ILuEditorView::~ILuEditorView() = default;

// The static object is created on the first call and shared by all callers, so the search text
// carries over from one dialog or editor to the next.
LuEditorFindState &LuEditorGetFindState()
{
    static LuEditorFindState state;
    return state;
}

LuEditorModel::LuEditorModel()
{
    // 1024 text units of 2 bytes, 256 runs of 12 bytes and two 4-byte fields: 2048 + 3072 + 8 =
    // 5128.
    static_assert(sizeof(LuEditorLine) == 5128, "line records are 5128 bytes");
    static_assert(sizeof(LuEditorKeyword) == 68, "keyword records are 68 bytes");
    LuTableInit(&m_lines, static_cast<int>(sizeof(LuEditorLine)));
    SetupKeywords(m_keywords);
    // A model starts with one empty line, and SetContent and ClearContent restore that state.
    // AddText needs it, because it continues the last line.
    InsertLine(0, std::u16string());
}

LuEditorModel::~LuEditorModel()
{
    m_signature = 0;
    LuTableFree(&m_lines);
    VectorFree(&m_keywords);
}

// The first pair of positive values stays for the process, and later calls change nothing. A pair
// with a zero or negative value is refused as a whole, so both metrics are known or neither is.
void LuEditorModel::SetFontMetrics(int lineHeight, int charWidth)
{
    if (g_lineHeight > 0 && g_charWidth > 0) {
        return;
    }
    if (lineHeight > 0 && charWidth > 0) {
        g_lineHeight = lineHeight;
        g_charWidth = charWidth;
    }
}

int LuEditorModel::GetLineHeight()
{
    return g_lineHeight;
}

int LuEditorModel::GetCharWidth()
{
    return g_charWidth;
}

// --- lines -----------------------------------------------------------------------------------

int LuEditorModel::GetLineCount() const
{
    return m_lines.index.count;
}

const LuEditorLine *LuEditorModel::GetLine(int line) const
{
    return const_cast<LuEditorModel *>(this)->LineAt(line);
}

LuEditorLine *LuEditorModel::LineAt(int line)
{
    if (line < 0 || line >= m_lines.index.count) {
        return nullptr;
    }
    const int slot = static_cast<const int *>(m_lines.index.items)[line];
    return reinterpret_cast<LuEditorLine *>(static_cast<unsigned char *>(m_lines.storage.items) +
                                            static_cast<size_t>(slot) * sizeof(LuEditorLine));
}

int LuEditorModel::GetLineLength(int line) const
{
    const LuEditorLine *record = GetLine(line);
    return record ? LuStrLenW(record->text) : 0;
}

std::u16string LuEditorModel::LineText(int line) const
{
    const LuEditorLine *record = GetLine(line);
    return record ? std::u16string(record->text) : std::u16string();
}

// Cuts the text at LU_EDITOR_MAX_LINE; carrying a longer text on to further lines is the work of
// StoreLine. The new record starts zeroed and so has no highlight. It is freed on return, while
// LineAt reads from the table's own storage.
bool LuEditorModel::InsertLine(int position, const std::u16string &text)
{
    std::unique_ptr<LuEditorLine> record(new LuEditorLine());
    const int length = std::min<int>(static_cast<int>(text.size()), LU_EDITOR_MAX_LINE);
    std::copy(text.begin(), text.begin() + length, record->text);
    ComputeRuns(*record);
    const int count = GetLineCount();
    position = std::max(0, std::min(position, count));
    // An empty table has no element to insert next to. Otherwise an append names the last line and
    // asks for the place after it, and other positions name the line that the new one goes before.
    if (count == 0) {
        LuTableAddElement(&m_lines, record.get(), 0, 0);
    } else if (position == count) {
        LuTableAddElement(&m_lines, record.get(), count - 1, 1);
    } else {
        LuTableAddElement(&m_lines, record.get(), position, 0);
    }
    return GetLineCount() == count + 1;
}

void LuEditorModel::RemoveLine(int line)
{
    LuTableRemoveIndex(&m_lines, line);
}

// Replaces the text and runs but keeps the line's highlight. A text of 2500 units takes three
// lines, 1023 here and then 1023 and 454 in lines inserted below, and returns 3. Callers use the
// result to find where the next piece goes. Returns 0 if the line does not exist, and a failed
// insertion drops the rest of the text.
int LuEditorModel::StoreLine(int line, const std::u16string &text)
{
    LuEditorLine *record = LineAt(line);
    if (!record) {
        return 0;
    }
    const int length = std::min<int>(static_cast<int>(text.size()), LU_EDITOR_MAX_LINE);
    // Clearing the whole field first keeps the end of a longer old text from staying behind the
    // new one.
    std::fill(std::begin(record->text), std::end(record->text), u'\0');
    std::copy(text.begin(), text.begin() + length, record->text);
    ComputeRuns(*record);
    int used = 1;
    for (size_t start = LU_EDITOR_MAX_LINE; start < text.size(); start += LU_EDITOR_MAX_LINE) {
        if (!InsertLine(line + used, text.substr(start, LU_EDITOR_MAX_LINE))) {
            break;
        }
        ++used;
    }
    return used;
}

// Searches the line for each keyword in turn and collects the hits. It uses the keywords present
// at the time of the call: AddKeyword and RemoveKeyword do not recompute the lines already stored,
// so keywords are best added before the text.
void LuEditorModel::ComputeRuns(LuEditorLine &record) const
{
    std::vector<LuEditorRun> runs;
    const LuWChar *text = record.text;
    const int lineLength = LuStrLenW(text);
    const LuEditorKeyword *keywords = static_cast<const LuEditorKeyword *>(m_keywords.items);
    for (int k = 0; k < m_keywords.count; ++k) {
        const LuEditorKeyword &keyword = keywords[k];
        const int length = LuStrLenW(keyword.text);
        if (length == 0) {
            continue;
        }
        const bool identStart = IsIdentifier(keyword.text[0]);
        const bool identEnd = IsIdentifier(keyword.text[length - 1]);
        int from = 0;
        while (from + length <= lineLength) {
            const LuWChar *found = LuStrStrW(text + from, keyword.text);
            if (!found) {
                break;
            }
            const int start = static_cast<int>(found - text);
            const int end = start + length;
            // A keyword must not be part of a longer word, but an edge that is no identifier
            // character may touch anything. In "if (gif)" the keyword "if" gives the run 0 to 2,
            // and the hit at 5 is refused because of the g before it. The keyword "//" is still
            // found in "a//b".
            const bool joinedBefore = start > 0 && IsIdentifier(text[start - 1]) && identStart;
            const bool joinedAfter = end < lineLength && IsIdentifier(text[end]) && identEnd;
            if (!joinedBefore && !joinedAfter) {
                runs.push_back({start, end, keyword.color});
            }
            from = end;
        }
    }
    // The hits arrive grouped by keyword, but the record needs them by start column. The stable
    // sort keeps keyword order among runs that start together.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const LuEditorRun &a, const LuEditorRun &b) { return a.start < b.start; });
    // Only the first runs fit the record; the rest of such a line stays uncoloured.
    if (runs.size() > static_cast<size_t>(LU_EDITOR_MAX_RUNS)) {
        runs.resize(LU_EDITOR_MAX_RUNS);
    }
    // At most 255 of the 256 entries are filled below, so a zero entry with start == end remains
    // as the end mark.
    std::fill(std::begin(record.runs), std::end(record.runs), LuEditorRun{0, 0, 0});
    std::copy(runs.begin(), runs.end(), record.runs);
}

// Returns at least one piece even for null or empty text, so callers may read pieces[0]. A line
// feed at the end gives an empty last piece: "a\n" becomes "a" and "".
std::vector<std::u16string> LuEditorModel::SplitText(const LuWChar *text, bool pasted)
{
    std::vector<std::u16string> lines(1);
    if (!text) {
        return lines;
    }
    for (const LuWChar *c = text; *c; ++c) {
        if (*c == u'\r') {
            // Pasted text from this platform's clipboard may end lines with a lone carriage
            // return; added text only drops it.
            if (pasted && c[1] != u'\n') {
                lines.emplace_back();
            }
            continue;
        }
        if (*c == u'\n') {
            lines.emplace_back();
        } else if (*c == u'\t') {
            lines.back().append(LU_EDITOR_TAB_WIDTH, u' ');
        } else {
            lines.back().push_back(*c);
        }
    }
    return lines;
}

// Joins the first piece to the last line and puts each further piece on a new line below. The
// variable last follows the end of the text, and moves by more than one when StoreLine splits a
// long piece. The caret then goes to the start of the last line and the view follows it.
void LuEditorModel::AddText(const LuWChar *text)
{
    if (!text) {
        return;
    }
    std::vector<std::u16string> pieces = SplitText(text, false);
    int last = GetLineCount() - 1;
    last += StoreLine(last, LineText(last) + pieces[0]) - 1;
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (!InsertLine(last + 1, std::u16string())) {
            break;
        }
        last += StoreLine(last + 1, pieces[i]);
    }
    m_caretLine = GetLineCount() - 1;
    m_caretColumn = 0;
    KeepCaretInView();
    Repaint(false);
}

// Null text leaves one empty line. Caret, scroll position and selection are reset before the view
// is told, so it does not work with positions from the old text. The file name and the modified
// flag are not touched.
void LuEditorModel::SetContent(const LuWChar *text)
{
    LuTableClear(&m_lines);
    InsertLine(0, std::u16string());
    std::vector<std::u16string> pieces = SplitText(text, false);
    int last = StoreLine(0, pieces[0]) - 1;
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (!InsertLine(last + 1, std::u16string())) {
            break;
        }
        last += StoreLine(last + 1, pieces[i]);
    }
    m_caretLine = m_caretColumn = 0;
    m_firstLine = m_firstColumn = 0;
    m_preferredColumn = 0;
    // The old selection may name lines that no longer exist.
    ClearSelection();
    UpdateScrollBars();
    Repaint(false);
}

void LuEditorModel::ClearContent()
{
    LuTableClear(&m_lines);
    InsertLine(0, std::u16string());
    m_caretLine = m_caretColumn = 0;
    m_firstLine = m_firstColumn = 0;
    m_preferredColumn = 0;
    ClearSelection();
    UpdateScrollBars();
    Repaint(true);
}

// Reads and converts the whole file before touching the lines, so a refused file leaves the shown
// text as it was. The bytes FF FE at the start mean UTF-16 with the low byte first; anything else
// is read as UTF-8, less its optional mark. An empty file counts as a failure.
bool LuEditorModel::OpenFile(const LuWChar *path)
{
    if (!path) {
        return false;
    }
    if (LuStrLenW(path) > LU_EDITOR_MAX_FILENAME) {
        if (!LuSetupErrorLog(u"" __FILE__, __LINE__, true, false)) {
            LuErrorLogExact(u"Cannot open '%s' in the editor: the path is longer than %d "
                            u"characters.\n",
                            path, LU_EDITOR_MAX_FILENAME);
        }
        return false;
    }
    // Through the path module, as every reader of the system: stored '\\' separators and names
    // whose case differs from the stored one are found.
    FILE *file = LuPathOpenFile(path, "rb");
    if (!file) {
        return false;
    }
    LuStrCopyW(m_fileName, path, -1);
    std::string bytes;
    char chunk[65536];
    size_t got = 0;
    bool tooLarge = false;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0) {
        // The test comes before the append, so bytes stays within the limit. Exactly 4 MB is still
        // accepted.
        if (bytes.size() + got > static_cast<size_t>(kMaxFileBytes)) {
            tooLarge = true;
            break;
        }
        bytes.append(chunk, got);
    }
    fclose(file);
    if (tooLarge) {
        if (!LuSetupErrorLog(u"" __FILE__, __LINE__, true, false)) {
            LuErrorLogExact(u"Cannot open '%s' in the editor: the file is larger than %d bytes.\n",
                            path, static_cast<int>(kMaxFileBytes));
        }
        return false;
    }
    if (bytes.empty()) {
        return false;
    }
    std::u16string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // The bytes 41 00 give 0x0041. An odd byte at the end is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
    } else {
        size_t start = 0;
        if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            start = 3;
        }
        text = LuUtf8ToUtf16(bytes.data() + start, static_cast<long>(bytes.size() - start));
    }
    // A zero unit would end the text early: show it as a space instead of losing the rest.
    std::replace(text.begin(), text.end(), u'\0', u' ');
    // Line feeds separate lines, so n of them make n + 1 lines, and 65535 is the highest count
    // that passes.
    if (std::count(text.begin(), text.end(), u'\n') >= kMaxFileLines) {
        if (!LuSetupErrorLog(u"" __FILE__, __LINE__, true, false)) {
            LuErrorLogExact(u"Cannot open '%s' in the editor: the file has more than %d lines.\n",
                            path, kMaxFileLines);
        }
        return false;
    }
    SetContent(text.c_str());
    return true;
}

// Writes a line feed after every line, the last one too. One place is kept for the terminator, so
// a buffer that is too small gets a shortened but terminated text.
void LuEditorModel::GetContent(LuWChar *buffer, int bufferSize) const
{
    if (!buffer || bufferSize < 1) {
        return;
    }
    int written = 0;
    const int room = bufferSize - 1;
    for (int line = 0; line < GetLineCount() && written < room; ++line) {
        const LuWChar *text = GetLine(line)->text;
        for (const LuWChar *c = text; *c && written < room; ++c) {
            buffer[written++] = *c;
        }
        if (written < room) {
            buffer[written++] = u'\n';
        }
    }
    buffer[written] = u'\0';
}

// Counts units, not bytes, for GetContent, including the terminator: the lines "ab" and "c" give 1
// + 3 + 2 = 6.
int LuEditorModel::GetContentSize() const
{
    int size = 1;
    for (int line = 0; line < GetLineCount(); ++line) {
        size += GetLineLength(line) + 1;
    }
    return size;
}

// Starts on the line below after, so -1 searches from the top and passing the last result finds
// the next match. The comparison is limited to the length of text, so a line that merely begins
// with it matches.
int LuEditorModel::FindLine(int after, const LuWChar *text) const
{
    if (!text) {
        return -1;
    }
    const int length = LuStrLenW(text);
    for (int line = std::max(0, after + 1); line < GetLineCount(); ++line) {
        if (LuStrCmpW(GetLine(line)->text, text, length) == 0) {
            return line;
        }
    }
    return -1;
}

// --- keywords and highlights -----------------------------------------------------------------

void LuEditorModel::AddKeyword(const LuWChar *text, LuColorRef color)
{
    if (!text) {
        return;
    }
    const int length = LuStrLenW(text);
    // A longer keyword would be cut and then colour text it does not match.
    if (length == 0 || length > LU_EDITOR_MAX_KEYWORD) {
        return;
    }
    LuEditorKeyword keyword = {};
    LuStrCopyW(keyword.text, text, length);
    keyword.color = color;
    VectorSortedInsert(&m_keywords, &keyword);
}

void LuEditorModel::RemoveKeyword(const LuWChar *text)
{
    if (!text || LuStrLenW(text) > LU_EDITOR_MAX_KEYWORD) {
        return;
    }
    LuEditorKeyword keyword = {};
    LuStrCopyW(keyword.text, text, -1);
    VectorRemoveSortedElement(&m_keywords, &keyword);
}

void LuEditorModel::ClearKeywords()
{
    VectorFree(&m_keywords);
    SetupKeywords(m_keywords);
}

void LuEditorModel::HighlightLine(int line, LuColorRef color)
{
    LuEditorLine *record = LineAt(line);
    if (!record) {
        return;
    }
    record->highlighted = 1;
    record->highlightColor = color;
    Repaint(false);
}

void LuEditorModel::ClearLineHighlight(int line)
{
    LuEditorLine *record = LineAt(line);
    if (!record) {
        return;
    }
    record->highlighted = 0;
    Repaint(false);
}

void LuEditorModel::ClearHighlights()
{
    for (int line = 0; line < GetLineCount(); ++line) {
        LineAt(line)->highlighted = 0;
    }
}

// --- caret, selection, scrolling ----------------------------------------------------------------

bool LuEditorModel::HasSelection() const
{
    return m_anchorLine != m_activeLine || m_anchorColumn != m_activeColumn;
}

// The active end may lie before the anchor, as after dragging upwards. Anchor (5, 2) and active
// end (3, 7), as line and column, give (3, 7) to (5, 2).
void LuEditorModel::GetOrderedSelection(int &firstLine, int &firstColumn, int &lastLine,
                                        int &lastColumn) const
{
    const bool anchorFirst = m_anchorLine < m_activeLine ||
                             (m_anchorLine == m_activeLine && m_anchorColumn <= m_activeColumn);
    if (anchorFirst) {
        firstLine = m_anchorLine;
        firstColumn = m_anchorColumn;
        lastLine = m_activeLine;
        lastColumn = m_activeColumn;
    } else {
        firstLine = m_activeLine;
        firstColumn = m_activeColumn;
        lastLine = m_anchorLine;
        lastColumn = m_anchorColumn;
    }
}

// Takes the tail of the first line, the middle lines whole and the head of the last. Columns are
// limited to the line lengths, because substr throws for a start past the end. An empty selection
// gives an empty string.
std::u16string LuEditorModel::GetSelectedText() const
{
    int firstLine, firstColumn, lastLine, lastColumn;
    GetOrderedSelection(firstLine, firstColumn, lastLine, lastColumn);
    std::u16string first = LineText(firstLine);
    if (firstLine == lastLine) {
        const int start = std::min<int>(firstColumn, static_cast<int>(first.size()));
        const int end = std::min<int>(lastColumn, static_cast<int>(first.size()));
        return first.substr(start, std::max(0, end - start));
    }
    std::u16string result = first.substr(std::min<size_t>(firstColumn, first.size()));
    result += u"\r\n";
    for (int line = firstLine + 1; line < lastLine; ++line) {
        result += LineText(line);
        result += u"\r\n";
    }
    std::u16string last = LineText(lastLine);
    result += last.substr(0, std::min<size_t>(lastColumn, last.size()));
    return result;
}

void LuEditorModel::ClearSelection()
{
    m_anchorLine = m_anchorColumn = m_activeLine = m_activeColumn = 0;
}

// The caret goes to the start of the text, so the view shows the top and not the end of the
// selection.
void LuEditorModel::SelectAll()
{
    m_anchorLine = 0;
    m_anchorColumn = 0;
    m_activeLine = GetLineCount() - 1;
    m_activeColumn = GetLineLength(m_activeLine);
    m_caretLine = 0;
    m_caretColumn = 0;
    KeepCaretInView();
    Repaint(false);
}

void LuEditorModel::SetCursorPos(int line, int column)
{
    m_caretLine = std::max(0, std::min(line, GetLineCount() - 1));
    m_caretColumn = std::max(0, std::min(column, GetLineLength(m_caretLine)));
    // Vertical moves after this start from the new column, not from an earlier one.
    m_preferredColumn = m_caretColumn;
    KeepCaretInView();
    Repaint(false);
}

// The line is limited first, because the column limit is the length of the line that results.
void LuEditorModel::ClampCaret()
{
    m_caretLine = std::max(0, std::min(m_caretLine, GetLineCount() - 1));
    m_caretColumn = std::max(0, std::min(m_caretColumn, GetLineLength(m_caretLine)));
}

// Widens from the column in both directions over identifier characters: in "x = foo_1;" column 5
// selects 4 to 9. Another character, such as the semicolon, is selected alone, and a space clears
// the selection. The caret stays at the column given instead of moving to an end of the word.
void LuEditorModel::SelectWord(int column, int line)
{
    const std::u16string text = LineText(line);
    const int length = static_cast<int>(text.size());
    m_caretLine = line;
    if (column < 0 || column >= length) {
        // At the end of the line nothing is selected; the caret stays within the line.
        ClampCaret();
        return;
    }
    if (text[column] == u' ') {
        m_caretColumn = column;
        ClearSelection();
        return;
    }
    m_caretColumn = column;
    int start = column;
    int end = column + 1;
    if (IsIdentifier(text[column])) {
        while (start > 0 && IsIdentifier(text[start - 1])) {
            --start;
        }
        while (end < length && IsIdentifier(text[end])) {
            ++end;
        }
    }
    m_anchorLine = m_activeLine = line;
    m_anchorColumn = start;
    m_activeColumn = end;
}

// Counts whole lines and columns. A client width of 660 with a margin of 20 and characters 8
// pixels wide gives 80 columns. SetFontMetrics does not run this, so a size given before the
// metrics were known counts as 0 until the next Resize.
void LuEditorModel::RecomputeVisible()
{
    if (g_charWidth > 0 && g_lineHeight > 0) {
        m_visibleColumns = std::max(0, (m_clientWidth - m_marginWidth) / g_charWidth);
        m_visibleLines = std::max(0, m_clientHeight / g_lineHeight);
    } else {
        m_visibleColumns = 0;
        m_visibleLines = 0;
    }
}

void LuEditorModel::Resize(int width, int height)
{
    m_clientWidth = std::max(0, width);
    m_clientHeight = std::max(0, height);
    RecomputeVisible();
    UpdateScrollBars();
}

void LuEditorModel::KeepCaretInView()
{
    if (m_caretLine - m_firstLine > m_visibleLines - 2) {
        m_firstLine = m_caretLine - m_visibleLines + 2;
    } else if (m_caretLine < m_firstLine) {
        m_firstLine = m_caretLine;
    }
    if (m_caretColumn > m_firstColumn + m_visibleColumns) {
        m_firstColumn = m_caretColumn - m_visibleColumns + 20;
    } else if (m_caretColumn < m_firstColumn) {
        m_firstColumn = std::max(0, m_caretColumn - 20);
    }
    // In a window too small for the rules above the caret would land before the view.
    m_firstLine = std::max(0, std::min(m_firstLine, m_caretLine));
    m_firstColumn = std::max(0, std::min(m_firstColumn, m_caretColumn));
    UpdateScrollBars();
}

int LuEditorModel::GetVerticalMaximum() const
{
    return std::max(0, GetLineCount() - 1);
}

int LuEditorModel::GetVerticalPage() const
{
    return g_lineHeight > 0 ? m_visibleLines : 30;
}

int LuEditorModel::GetHorizontalPage() const
{
    return g_charWidth > 0 ? m_visibleColumns : 30;
}

namespace {

// Serves both scroll directions and limits the result to 0 .. maximum. Requests without a case
// here, such as LU_SB_THUMBPOSITION and LU_SB_ENDSCROLL, clear changed, and the callers then leave
// the view alone.
int ScrollTarget(int request, int position, int page, int maximum, int track, bool &changed)
{
    changed = true;
    switch (request) {
    case LU_SB_LINEUP:
        position -= 1;
        break;
    case LU_SB_LINEDOWN:
        position += 1;
        break;
    case LU_SB_PAGEUP:
        position -= page;
        break;
    case LU_SB_PAGEDOWN:
        position += page;
        break;
    case LU_SB_THUMBTRACK:
        position = track;
        break;
    case LU_SB_TOP:
        position = 0;
        break;
    case LU_SB_BOTTOM:
        position = maximum;
        break;
    default:
        changed = false;
        return position;
    }
    return std::max(0, std::min(position, maximum));
}

} // namespace

void LuEditorModel::VerticalScroll(int request, int trackPosition)
{
    bool changed = false;
    const int position = ScrollTarget(request, m_firstLine, GetVerticalPage(), GetVerticalMaximum(),
                                      trackPosition, changed);
    if (!changed) {
        return;
    }
    m_firstLine = position;
    UpdateScrollBars();
    Repaint(true);
}

void LuEditorModel::HorizontalScroll(int request, int trackPosition)
{
    bool changed = false;
    const int position = ScrollTarget(request, m_firstColumn, GetHorizontalPage(),
                                      GetHorizontalMaximum(), trackPosition, changed);
    if (!changed) {
        return;
    }
    m_firstColumn = position;
    UpdateScrollBars();
    Repaint(true);
}

void LuEditorModel::MouseWheel(int delta)
{
    // Three lines per notch of 120. Smooth wheels and touch pads send small steps: what does not
    // make a whole line yet is kept for the next step (in the same direction), instead of each
    // step rounding to nothing.
    if ((delta < 0) != (m_wheelRemainder < 0))
        m_wheelRemainder = 0;
    m_wheelRemainder += delta;
    // The negative divisor makes a turn away from the user scroll up: 120 gives -3 lines. Two
    // steps of 30 give 0 and then -1, with 20 kept.
    int lines = m_wheelRemainder / -40;
    m_wheelRemainder += lines * 40;
    m_firstLine += lines;
    m_firstLine = std::max(0, std::min(m_firstLine, GetLineCount()));
    UpdateScrollBars();
    Repaint(false);
}

// With a margin of 20, characters 8 pixels wide and first column 5, x = 100 gives 80 / 8 + 5 = 15.
// The result may lie outside the text, so the mouse methods limit it before use.
void LuEditorModel::PointToPosition(int x, int y, int &line, int &column) const
{
    line = (g_lineHeight > 0 ? y / g_lineHeight : 0) + m_firstLine;
    column = (g_charWidth > 0 ? (x - m_marginWidth) / g_charWidth : 0) + m_firstColumn;
}

// --- mouse -------------------------------------------------------------------------------------

void LuEditorModel::MouseDown(int x, int y)
{
    m_mouseDown = true;
    PointToPosition(x, y, m_caretLine, m_caretColumn);
    ClampCaret();
    m_preferredColumn = m_caretColumn;
    m_anchorLine = m_activeLine = m_caretLine;
    m_anchorColumn = m_activeColumn = m_caretColumn;
    Repaint(false);
}

// The anchor stays where MouseDown put it, so the selection stretches from there to the caret.
// Leaving the visible lines scrolls the view, which lets a drag select more than one screen.
void LuEditorModel::MouseMove(int x, int y)
{
    if (!m_mouseDown) {
        return;
    }
    PointToPosition(x, y, m_caretLine, m_caretColumn);
    ClampCaret();
    m_preferredColumn = m_caretColumn;
    m_activeLine = m_caretLine;
    m_activeColumn = m_caretColumn;
    if (m_caretLine < m_firstLine || m_caretLine >= m_firstLine + m_visibleLines) {
        KeepCaretInView();
    }
    Repaint(false);
}

void LuEditorModel::MouseUp()
{
    m_mouseDown = false;
}

// With a callback set, the line's text goes to it and no word is selected. The text is a copy that
// lives only until the callback returns.
void LuEditorModel::DoubleClick(int x, int y)
{
    int line, column;
    PointToPosition(x, y, line, column);
    m_caretLine = std::max(0, std::min(line, GetLineCount() - 1));
    if (m_doubleClickCallback) {
        ClampCaret();
        const std::u16string text = LineText(m_caretLine);
        m_doubleClickCallback(text.c_str(), m_caretLine);
        return;
    }
    m_caretColumn = std::max(0, std::min(column, GetLineLength(m_caretLine)));
    SelectWord(m_caretColumn, m_caretLine);
    Repaint(false);
}

// Unlike DoubleClick, this selects the word at the caret's present column and also runs the
// callback. The callback comes last, when caret and selection are already settled.
void LuEditorModel::EmulateDoubleClick(int line)
{
    m_caretLine = std::max(0, std::min(line, GetLineCount() - 1));
    ClampCaret();
    SelectWord(m_caretColumn, m_caretLine);
    Repaint(false);
    if (m_doubleClickCallback) {
        // The callback gets its own copy: it may change the text.
        const std::u16string text = LineText(m_caretLine);
        m_doubleClickCallback(text.c_str(), m_caretLine);
    }
}

// --- the view ------------------------------------------------------------------------------------

void LuEditorModel::Repaint(bool erase)
{
    if (m_view) {
        m_view->Repaint(erase);
    }
}

void LuEditorModel::UpdateScrollBars()
{
    if (m_view) {
        m_view->UpdateScrollBars();
    }
}

// The callback gets a copy, so its pointer stays valid during the call even if it changes the
// line.
void LuEditorModel::NotifyChange(int line)
{
    if (m_changeCallback) {
        const std::u16string text = LineText(line);
        m_changeCallback(text.c_str(), line);
    }
}
