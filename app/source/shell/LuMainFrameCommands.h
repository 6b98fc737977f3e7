// The commands of the main frame as data: their ids, the menu bar (menu 101) and the tool bar
// they appear in, their keys, and the rules that enable and check them. The frame builds its
// widgets from these tables and asks the rules with a snapshot of the program's state, so the
// rules are checked without a display.
#pragma once

#include "LuCommandIDs.h"

#include <string>
#include <vector>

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
    // The names of the entries Undo and Redo act on next (empty when there is none); the
    // frame keeps them on its Undo and Redo actions as the property "entryName".
    std::u16string undoName;
    std::u16string redoName;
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
