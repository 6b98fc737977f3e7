// The commands of the main frame as data: their ids, the menu bar (menu 101) and the tool bar
// they appear in, their keys, and the rules that enable and check them. The frame builds its
// widgets from these tables and asks the rules with a snapshot of the program's state, so the
// rules are checked without a display.
#pragma once

#include <vector>

// Command ids of the menu bar, the tool bar and the accelerators.
enum LuCommandID {
    LU_CMD_FILE_NEW = 57600,
    LU_CMD_FILE_OPEN = 57601,
    LU_CMD_FILE_CLOSE = 57602, // the active editor window
    LU_CMD_FILE_SAVE = 57603,
    LU_CMD_FILE_SAVE_AS = 57604,
    LU_CMD_CLOSE_WORKSPACE = 40034,
    LU_CMD_EXIT = 40001,
    LU_CMD_RECENT_FIRST = 50000, // 50000 to 50004
    LU_CMD_RECENT_LAST = 50004,
    LU_CMD_EXPORT_FIRST = 50010, // 50010 + i
    LU_CMD_IMPORT_FIRST = 50110, // 50110 + i, up to 50210 (an id in both ranges is an import)
    LU_CMD_IMPORT_LAST = 50210,
    LU_CMD_UNDO = 57643,
    LU_CMD_REDO = 57644,
    LU_CMD_CUT = 57635,
    LU_CMD_COPY = 57634,
    LU_CMD_PASTE = 57637,
    LU_CMD_DELETE = 57632,
    LU_CMD_COMMIT_CHANGES = 40008,
    LU_CMD_PREFERENCES = 40020,
    LU_CMD_VIEW_WORKSPACE = 40017,
    LU_CMD_VIEW_OUTPUT = 40018,
    LU_CMD_VIEW_PREVIEW = 40015,
    LU_CMD_VIEW_ARTIST_EDITOR = 40016,
    LU_CMD_WINDOW_CLOSE = 40010,
    LU_CMD_WINDOW_CLOSE_ALL = 40011,
    LU_CMD_WINDOW_CASCADE = 57650,
    LU_CMD_WINDOW_TILE_HORIZONTALLY = 40012,
    LU_CMD_WINDOW_TILE_VERTICALLY = 40013,
    LU_CMD_PLUGIN_WIZARD = 50212,
    LU_CMD_ABOUT = 40019,
    LU_CMD_COMPILE_SHADER = 40005,
    LU_CMD_COMPILE_EFFECT = 40006,
    LU_CMD_COMPILE_ALL = 40007,
    LU_CMD_NEXT_COMPILE_MESSAGE = 50221,
    LU_CMD_CAMERA_ROTATE = 40027,
    LU_CMD_CAMERA_MOVE = 40028,
    LU_CMD_CAMERA_ZOOM = 40029,
    LU_CMD_CAMERA_HOME = 40030,
    LU_CMD_CAMERA_OVERLOADED = 40031,
    LU_CMD_CAMERA_MOUSE_INPUT = 40032,
    // Window-menu entries of registered windows start here.
    LU_CMD_WINDOW_ENTRY_FIRST = 10001
};

// One item of the menu bar, in order. A popup opens a submenu that runs to its matching end;
// id 0 with no text is a separator.
struct LuMenuItem
{
    enum Kind { Item, Separator, Popup, End };
    Kind kind;
    int id;               // command id of an item; 0 otherwise
    const char16_t *text; // "&Save\tCtrl+S": the text after the tab is the key shown
};
const std::vector<LuMenuItem> &LuMainMenuItems();
// Positions of the dynamic submenus: File item 2 (recent), 5 (import), 6 (export), and the
// Window menu as menu-bar item 3.
const int LU_MENU_FILE_RECENT_POSITION = 2;
const int LU_MENU_FILE_IMPORT_POSITION = 5;
const int LU_MENU_FILE_EXPORT_POSITION = 6;
const int LU_MENU_WINDOW_POSITION = 3;

// The 15 tool-bar buttons in order, with their tool tips.
struct LuToolButton
{
    int id;
    const char16_t *tip;
};
const std::vector<LuToolButton> &LuToolBarButtons();

// Keys of the accelerator table (Qt key sequence text), by command.
struct LuAccelerator
{
    int id;
    const char *keys; // portable key sequence text, one or more separated by "; "
};
const std::vector<LuAccelerator> &LuAccelerators();

// What the enable and check rules look at.
struct LuCommandState
{
    bool hasWorkspace = false;
    bool canUndo = false;
    bool canRedo = false;
    bool wizardAvailable = false; // the wizard exists and its SDK folder was found
    int visibleEditorFrames = 0;  // registered MDI-child windows that exist and are visible
    bool hasActiveEditorFrame = false;
    int cameraMode = 4;
    bool workspacePaneVisible = false;
    bool artistPaneVisible = false;
    bool outputPaneVisible = false;
    bool previewVisible = false;
};

enum LuCommandEnableRule {
    LU_ENABLE_ALWAYS,
    LU_ENABLE_WITH_WORKSPACE,
    LU_ENABLE_CAN_UNDO,
    LU_ENABLE_CAN_REDO,
    LU_ENABLE_WITH_VISIBLE_FRAMES,
    LU_ENABLE_WITH_ACTIVE_FRAME,
    LU_ENABLE_WITH_WIZARD
};
LuCommandEnableRule LuGetCommandEnableRule(int id);
bool LuIsCommandEnabled(int id, const LuCommandState &state);
// -1 for a command without a check mark, else 0 or 1.
int LuGetCommandCheck(int id, const LuCommandState &state);
