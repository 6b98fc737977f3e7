// The text editor window: a fixed-pitch text view with keyword colouring, highlight bands, a
// margin, selection, caret, scroll bars, a context menu, clipboard copy, find and key bindings.
// The host uses one, read-only, as its output window.
//
// Every function takes the editor's window, as returned by LuEditorCreateWindow, and ignores a
// window that is not an editor (null, another kind of widget, or an editor being destroyed),
// returning 0, -1 or null. Lines are numbered from 0; texts are UTF-16 and zero-terminated.
// User-interface thread only.
#pragma once

#include "LuUtilAPI.h"

#include <cstdint>

class QWidget;

// A colour as 0x00BBGGRR (red in the low byte).
typedef uint32_t LuColorRef;

// Called with a line's text (valid during the call) and its number.
typedef void (*LuEditorCallback)(const LuWChar *text, int line);

// Window style bits that LuEditorCreateWindow honours (others are accepted and ignored).
const unsigned int LU_WS_CHILD = 0x40000000;
const unsigned int LU_WS_VISIBLE = 0x10000000;
const unsigned int LU_WS_CLIPCHILDREN = 0x02000000;

// Commands the editor window handles (LuEditorDispatchCommand).
const int LU_EDITOR_CMD_OPEN_FILE = 57601; // lParam: const LuWChar * path, or 0
const int LU_EDITOR_CMD_SAVE = 57603;      // accepted, not acted on
const int LU_EDITOR_CMD_CLEAR = 57632;
const int LU_EDITOR_CMD_COPY = 57634;
const int LU_EDITOR_CMD_CUT = 57635;
const int LU_EDITOR_CMD_FIND = 57636;
const int LU_EDITOR_CMD_PASTE = 57637;
const int LU_EDITOR_CMD_REPLACE = 57641;
const int LU_EDITOR_CMD_SELECT_ALL = 57642;

// Editor actions that key bindings name (run with Ctrl held).
enum LuEditorActionType {
    EDITOR_NEXT_LINE = 1,
    EDITOR_PREV_LINE = 2,
    EDITOR_NEXT_CHAR = 3,
    EDITOR_PREV_CHAR = 4,
    EDITOR_PAGE_UP = 5,
    EDITOR_PAGE_DOWN = 6,
    EDITOR_CUT = 7,
    EDITOR_COPY = 8,
    EDITOR_PASTE = 9,
    EDITOR_DELETE = 10,
    EDITOR_HOME = 11,
    EDITOR_END = 12,
    EDITOR_START_SELECTION = 13,
    EDITOR_ADD_LINE_TO_CB = 14,
    EDITOR_TRANSPOSE_CHARS = 15,
    EDITOR_FIND = 16,
    EDITOR_FIND_NEXT = 17,
    EDITOR_REPLACE = 18,
    EDITOR_SAVE = 19,
};

// Registers the window class; returns its name, "LuEditor". Qt needs no registration, so this
// only names the class; calling it again is harmless.
LU_UTIL_API const LuWChar *LuRegisterEditorWindow(void *instance);
// Creates an editor window under parent at (0, 0), 100 x 100, titled "LuEditor", with a sunken
// client edge; shown when style has LU_WS_VISIBLE. The parent owns it.
LU_UTIL_API QWidget *LuEditorCreateWindow(QWidget *parent, unsigned int style);

// Delivers a numbered command to the editor's handler, as a menu or another window would.
LU_UTIL_API void LuEditorDispatchCommand(QWidget *hwnd, int command, intptr_t lParam);

// Appends text: up to the first line feed it continues the last line, each line feed starts a
// new line, carriage returns are dropped and each tab becomes 3 spaces. A line that would pass
// 1,023 characters continues on a new line. The caret goes to column 0 of the last line and is
// scrolled into view.
LU_UTIL_API void LuEditorAddText(QWidget *hwnd, const LuWChar *text);
// Replaces the whole text (split as LuEditorAddText; empty text gives one empty line); caret,
// scroll positions and selection become 0.
LU_UTIL_API void LuEditorSetContent(QWidget *hwnd, const LuWChar *text);
// Leaves one empty line; caret, scroll positions and selection become 0. The modified flag stays.
LU_UTIL_API void LuEditorClearContent(QWidget *hwnd);
// Opens a file and sets its text as the content. UTF-8 (a byte-order mark is skipped) or, with
// the UTF-16 little-endian byte-order mark, UTF-16. A path of more than 63 characters, a file
// that cannot be opened and an empty or oversized file leave the content as it was.
LU_UTIL_API void LuEditorOpenFile(QWidget *hwnd, const LuWChar *path);
// The path of the last opened file, inside the editor; null for a window that is no editor.
LU_UTIL_API const LuWChar *LuEditorGetFilename(QWidget *hwnd);
// Writes every line followed by a line feed into buffer, at most bufferSize - 1 units, always
// zero-terminated (nothing is written when bufferSize < 1).
LU_UTIL_API void LuEditorGetContent(QWidget *hwnd, LuWChar *buffer, int bufferSize);
// Units that a complete LuEditorGetContent writes, terminator included; 0 for no editor.
LU_UTIL_API int LuEditorGetContentSize(QWidget *hwnd);
// The line's text inside the editor, valid until the text changes; null when the line does not
// exist or the window is no editor.
LU_UTIL_API const LuWChar *LuEditorGetLine(QWidget *hwnd, int line);
// The first line after line `after` whose beginning equals text (case-sensitive); -1 when none.
LU_UTIL_API int LuEditorFindLine(QWidget *hwnd, int after, const LuWChar *text);
// Makes line (limited to the text) the caret line, selects the word at the caret as a
// double-click does, repaints and calls the double-click callback. Does not scroll.
LU_UTIL_API void LuEditorEmulateDblClick(QWidget *hwnd, int line);
LU_UTIL_API void LuEditorSelectAll(QWidget *hwnd);
// Puts the caret at the line and column, each limited to the text, and scrolls it into view.
LU_UTIL_API void LuEditorSetCursorPos(QWidget *hwnd, int line, int column);
LU_UTIL_API void LuEditorHighlightLine(QWidget *hwnd, int line, LuColorRef color);
LU_UTIL_API void LuEditorClearLineHighlight(QWidget *hwnd, int line);
LU_UTIL_API void LuEditorClearHighlights(QWidget *hwnd);
// Margin width in pixels; takes effect at the next resize and paint.
LU_UTIL_API void LuEditorSetMarginWidth(QWidget *hwnd, int pixels);
// 1 draws the keyword colours, 0 does not.
LU_UTIL_API void LuEditorSyntaxColor(QWidget *hwnd, int flag);
// 1 allows edits (the default), 0 makes the editor read-only.
LU_UTIL_API void LuEditorSetEditable(QWidget *hwnd, int flag);
LU_UTIL_API void LuEditorFlagModified(QWidget *hwnd, int flag);
LU_UTIL_API int LuEditorIsModified(QWidget *hwnd);
// The change callback: called with a line after typing or deleting changed it.
LU_UTIL_API void LuEditorRegisterCallback(QWidget *hwnd, LuEditorCallback callback);
// The double-click callback: called with a double-clicked line instead of selecting a word.
LU_UTIL_API void LuEditorRegisterDoubleClickCB(QWidget *hwnd, LuEditorCallback callback);
// Keywords (at most 31 characters; longer or empty ones are ignored) coloured wherever they
// stand as whole words. Changing keywords recolours only lines stored or changed afterwards.
LU_UTIL_API void LuEditorAddKeyword(QWidget *hwnd, const LuWChar *text, LuColorRef color);
LU_UTIL_API void LuEditorRemoveKeyword(QWidget *hwnd, const LuWChar *text);
LU_UTIL_API void LuEditorClearKeywords(QWidget *hwnd);
// Key bindings: Ctrl + key runs the action (LuEditorActionType). At most 64; a lower-case letter
// binds its upper-case key; an action outside 1 to 19 is ignored.
LU_UTIL_API void LuEditorClearBindings(QWidget *hwnd);
LU_UTIL_API void LuEditorAddBinding(QWidget *hwnd, int key, int action);
