// The editor window's state and every rule that does not need a display: the lines with their
// colour runs and highlight bands, keywords, caret, selection, scroll positions, key handling,
// editing, clipboard and find. The window (LuEditorWindow) turns its events into these calls and
// paints what the model holds; the model reaches back only through ILuEditorView.
#pragma once

#include "LuEditor.h"
#include "LuTable.h"

#include <string>
#include <vector>

// Longest line; longer text continues on the next line.
const int LU_EDITOR_MAX_LINE = 1023;
// Colour runs per line; the record holds one more as the end mark.
const int LU_EDITOR_MAX_RUNS = 255;
// Longest keyword.
const int LU_EDITOR_MAX_KEYWORD = 31;
// Longest stored file name.
const int LU_EDITOR_MAX_FILENAME = 63;
// Key bindings per editor.
const int LU_EDITOR_MAX_BINDINGS = 64;
// Columns per tab stop, and spaces per tab in added text.
const int LU_EDITOR_TAB_WIDTH = 3;
// The editor state's signature: the bytes "EDIT".
const uint32_t LU_EDITOR_SIGNATURE = 0x54494445;

// Virtual-key codes of the keys the editor handles (letters and digits are their ASCII codes).
const int LU_VK_BACK = 0x08;
const int LU_VK_TAB = 0x09;
const int LU_VK_RETURN = 0x0D;
const int LU_VK_PRIOR = 0x21;
const int LU_VK_NEXT = 0x22;
const int LU_VK_END = 0x23;
const int LU_VK_HOME = 0x24;
const int LU_VK_LEFT = 0x25;
const int LU_VK_UP = 0x26;
const int LU_VK_RIGHT = 0x27;
const int LU_VK_DOWN = 0x28;
const int LU_VK_INSERT = 0x2D;
const int LU_VK_DELETE = 0x2E;
const int LU_VK_F1 = 0x70;

// Scroll requests (the scroll-bar messages' codes).
enum LuEditorScrollRequest {
    LU_SB_LINEUP = 0,
    LU_SB_LINEDOWN = 1,
    LU_SB_PAGEUP = 2,
    LU_SB_PAGEDOWN = 3,
    LU_SB_THUMBPOSITION = 4,
    LU_SB_THUMBTRACK = 5,
    LU_SB_TOP = 6,
    LU_SB_BOTTOM = 7,
    LU_SB_ENDSCROLL = 8,
};

// 'a'-'z', 'A'-'Z', '0'-'9' and '_': the characters of words and keywords.
LU_UTIL_API bool LuEditorIsIdentifierChar(LuWChar c);

// Find option bits.
const int LU_EDITOR_FIND_MATCH_CASE = 1;
const int LU_EDITOR_FIND_UP = 2;
const int LU_EDITOR_FIND_WHOLE_WORD = 4;

// The Unicode-text clipboard format: UTF-8 bytes, lines joined by "\r\n".
extern LU_UTIL_API const char16_t *const LU_EDITOR_CLIPBOARD_FORMAT;

// One keyword colour run: columns [start, end).
struct LuEditorRun
{
    int32_t start;
    int32_t end;
    LuColorRef color;
};

// One line record of the line table (5,128 bytes).
struct LuEditorLine
{
    LuWChar text[LU_EDITOR_MAX_LINE + 1];     // zero-terminated, zero after the terminator
    LuEditorRun runs[LU_EDITOR_MAX_RUNS + 1]; // sorted by start; ends at start == end
    int32_t highlighted;                      // 1: the line has a highlight band
    LuColorRef highlightColor;
};

// One keyword record of the keyword array (68 bytes).
struct LuEditorKeyword
{
    LuWChar text[LU_EDITOR_MAX_KEYWORD + 1];
    LuColorRef color;
};

struct LuEditorBinding
{
    int32_t key;
    int32_t action;
};

// What the model asks of the window that shows it. Without a view the model works alone.
class LU_UTIL_API ILuEditorView
{
public:
    virtual ~ILuEditorView();
    // The window must be painted again (erase: the background too).
    virtual void Repaint(bool erase) = 0;
    // Scroll ranges or positions changed.
    virtual void UpdateScrollBars() = 0;
    // A command to the editor window itself, as another window would send it.
    virtual void SendCommand(int command) = 0;
    virtual bool HasFocus() = 0;
    // The caret's width follows overwrite mode.
    virtual void RecreateCaret() = 0;
    // Opens the modeless find (or replace) dialog for this editor and registers it in the
    // process-wide find state.
    virtual void OpenFindDialog(bool replace) = 0;
    // Brings the open find dialog to the front.
    virtual void ActivateFindDialog() = 0;
};

// Process-wide find state, shared by every editor.
struct LuEditorFindState
{
    void *dialog = nullptr;         // the open find or replace dialog; null when none is open
    LuWChar findWhat[1024] = {};    // the search text
    LuWChar replaceWith[1024] = {}; // the replacement text
    int options = 0;                // LU_EDITOR_FIND_... bits for find next
};
LU_UTIL_API LuEditorFindState &LuEditorGetFindState();

class LU_UTIL_API LuEditorModel
{
public:
    LuEditorModel();
    ~LuEditorModel();
    LuEditorModel(const LuEditorModel &) = delete;
    LuEditorModel &operator=(const LuEditorModel &) = delete;

    void SetView(ILuEditorView *view) { m_view = view; }
    uint32_t GetSignature() const { return m_signature; }

    // --- font metrics, measured once per process by the first window (0 until then) ---
    static void SetFontMetrics(int lineHeight, int charWidth);
    static int GetLineHeight();
    static int GetCharWidth();

    // --- text ---
    int GetLineCount() const;
    // Null when the line does not exist.
    const LuEditorLine *GetLine(int line) const;
    int GetLineLength(int line) const;
    void AddText(const LuWChar *text);
    void SetContent(const LuWChar *text);
    void ClearContent();
    bool OpenFile(const LuWChar *path);
    const LuWChar *GetFilename() const { return m_fileName; }
    void GetContent(LuWChar *buffer, int bufferSize) const;
    int GetContentSize() const;
    int FindLine(int after, const LuWChar *text) const;

    // --- keywords and colouring ---
    void AddKeyword(const LuWChar *text, LuColorRef color);
    void RemoveKeyword(const LuWChar *text);
    void ClearKeywords();
    int GetKeywordCount() const { return m_keywords.count; }

    // --- highlight bands ---
    void HighlightLine(int line, LuColorRef color);
    void ClearLineHighlight(int line);
    void ClearHighlights();

    // --- flags and settings ---
    void SetMarginWidth(int pixels) { m_marginWidth = pixels; }
    int GetMarginWidth() const { return m_marginWidth; }
    void SetSyntaxColor(int flag) { m_syntaxColor = flag; }
    int GetSyntaxColor() const { return m_syntaxColor; }
    void SetEditable(int flag) { m_editable = flag; }
    int IsEditable() const { return m_editable; }
    void SetModified(int flag) { m_modified = flag; }
    int IsModified() const { return m_modified; }
    int IsOverwriteMode() const { return m_overwrite; }
    int IsSelectionMode() const { return m_selectionMode; }
    void SetChangeCallback(LuEditorCallback callback) { m_changeCallback = callback; }
    void SetDoubleClickCallback(LuEditorCallback callback) { m_doubleClickCallback = callback; }
    LuColorRef GetBackgroundColor() const { return m_backgroundColor; }
    LuColorRef GetTextColor() const { return m_textColor; }
    LuColorRef GetMarginColor() const { return m_marginColor; }
    LuColorRef GetMarginOutlineColor() const { return m_marginOutlineColor; }

    // --- caret, selection and scrolling ---
    int GetCaretLine() const { return m_caretLine; }
    int GetCaretColumn() const { return m_caretColumn; }
    int GetPreferredColumn() const { return m_preferredColumn; }
    int GetFirstVisibleLine() const { return m_firstLine; }
    int GetFirstVisibleColumn() const { return m_firstColumn; }
    int GetVisibleLines() const { return m_visibleLines; }
    int GetVisibleColumns() const { return m_visibleColumns; }
    // The selection's ends as stored: anchor and active (line, column).
    int GetAnchorLine() const { return m_anchorLine; }
    int GetAnchorColumn() const { return m_anchorColumn; }
    int GetActiveLine() const { return m_activeLine; }
    int GetActiveColumn() const { return m_activeColumn; }
    bool HasSelection() const;
    // The selection's ends in text order.
    void GetOrderedSelection(int &firstLine, int &firstColumn, int &lastLine,
                             int &lastColumn) const;
    // The selected text, lines joined by "\r\n".
    std::u16string GetSelectedText() const;
    void ClearSelection();
    void SelectAll();
    void SetCursorPos(int line, int column);
    // Selects the word at (column, line), as a double-click does.
    void SelectWord(int column, int line);
    void KeepCaretInView();
    // The client area changed size.
    void Resize(int width, int height);
    // Scroll-bar ranges: vertical 0 .. line count - 1, horizontal 0 .. 1024; pages are the
    // visible lines and columns, or 30 while the font metrics are unknown.
    int GetVerticalMaximum() const;
    int GetHorizontalMaximum() const { return 1024; }
    int GetVerticalPage() const;
    int GetHorizontalPage() const;
    void VerticalScroll(int request, int trackPosition);
    void HorizontalScroll(int request, int trackPosition);
    // A wheel turn; delta is 120 per notch, positive away from the user.
    void MouseWheel(int delta);
    // The line and column under a client point, not limited to the text.
    void PointToPosition(int x, int y, int &line, int &column) const;

    // --- mouse ---
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp();
    bool IsMouseDown() const { return m_mouseDown; }
    void DoubleClick(int x, int y);
    void EmulateDoubleClick(int line);

    // --- keyboard and editing ---
    // A key press with its virtual-key code and the Ctrl and Shift states.
    void KeyDown(int key, bool ctrl, bool shift);
    // A typed character.
    void Char(LuWChar character, bool ctrl);
    void ClearBindings() { m_bindingCount = 0; }
    void AddBinding(int key, int action);
    int GetBindingCount() const { return m_bindingCount; }
    // Runs an action as its binding does; extend follows selection mode for the movements.
    void RunAction(int action);
    // A numbered command (LU_EDITOR_CMD_...); lParam carries the open command's path. False for
    // a number the editor has no command for.
    bool Command(int command, intptr_t lParam);
    void Copy();
    void Cut();
    void Paste();
    // Searches text from the caret with LU_EDITOR_FIND_... options; true when found. When not
    // found, reports "Cannot find sting '%s'." and changes nothing.
    bool Find(const LuWChar *text, int options);
    // When the selection is one line that equals text under the options, replaces it with
    // replacement; then finds the next occurrence.
    bool Replace(const LuWChar *text, const LuWChar *replacement, int options);
    // Prepares and opens the find or replace dialog unless one is open in the process.
    void OpenFindDialog(bool replace);

private:
    LuEditorLine *LineAt(int line);
    // Stores text in the line, recomputing its runs. Text past LU_EDITOR_MAX_LINE continues on
    // new lines inserted after it; returns the number of lines used.
    int StoreLine(int line, const std::u16string &text);
    // Inserts a new line before position (position == count appends); false when it cannot be
    // stored.
    bool InsertLine(int position, const std::u16string &text);
    void RemoveLine(int line);
    std::u16string LineText(int line) const;
    void ComputeRuns(LuEditorLine &record) const;
    // Splits text at line feeds, dropping carriage returns and expanding tabs. Pasted text also
    // breaks at a carriage return that no line feed follows (this platform's clipboard text).
    static std::vector<std::u16string> SplitText(const LuWChar *text, bool pasted);
    void Repaint(bool erase);
    void UpdateScrollBars();
    void ClampCaret();
    void RecomputeVisible();
    void NotifyChange(int line);
    // Edits.
    void MoveCaret(int key, bool extend);
    bool DeleteSelection();
    void Backspace();
    void DeleteForward();
    void NewLine();
    void Indent(bool unindent);
    void AddLineToClipboard();
    void Transpose();
    void InsertText(const std::u16string &text);
    void Edited();

    uint32_t m_signature = LU_EDITOR_SIGNATURE;
    int m_caretColumn = 0;
    int m_caretLine = 0;
    int m_firstColumn = 0;
    int m_firstLine = 0;
    int m_wheelRemainder = 0; // wheel delta not yet turned into whole lines
    int m_visibleColumns = 0;
    int m_visibleLines = 0;
    int m_preferredColumn = 0;
    int m_anchorColumn = 0;
    int m_activeColumn = 0;
    int m_anchorLine = 0;
    int m_activeLine = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    LuWChar m_fileName[LU_EDITOR_MAX_FILENAME + 1] = {};
    int m_overwrite = 0;
    int m_selectionMode = 0;
    int m_addLineFlag = 0;
    int m_modified = 0;
    int m_marginWidth = 20;
    int m_editable = 1;
    int m_syntaxColor = 1;
    int m_bindingCount = 0;
    LuEditorBinding m_bindings[LU_EDITOR_MAX_BINDINGS] = {};
    LuColorRef m_backgroundColor = 0xFFFFFF;
    LuColorRef m_textColor = 0;
    LuColorRef m_marginColor = 0xC8C8C8;
    LuColorRef m_marginOutlineColor = 0xC8C8C8;
    LuEditorCallback m_changeCallback = nullptr;
    LuEditorCallback m_doubleClickCallback = nullptr;
    vector_s m_keywords = {};
    LuTable m_lines = {};
    bool m_mouseDown = false;
    ILuEditorView *m_view = nullptr;
};
