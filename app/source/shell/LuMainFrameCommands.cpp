/*
 * Holds the main window's fixed command tables and the rules that decide how a command appears.
 * The menu, the tool bar and the keys are separate tables linked only by command id, so a command
 * can be in one and absent from another. Whether a command is enabled or checked is worked out
 * from the LuCommandState passed in; these functions store nothing between calls beyond the tables
 * themselves.
 */
#include "LuMainFrameCommands.h"

// The flat list describes a tree: Popup opens a menu, the entries up to its matching End belong to
// it, and popups nest. Each Popup therefore needs its own End; one followed directly by End, as
// under Import, is a submenu with no fixed entries. An ampersand marks the access key. The text
// after the tab is only part of the label, and changing it does not alter the table in
// LuAccelerators.
const std::vector<LuMenuItem> &LuMainMenuItems()
{
    using I = LuMenuItem;
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The other two tables work the same way.
    static const std::vector<LuMenuItem> items = {
        {I::Popup, 0, u"&File"},
        {I::Item, LU_CMD_FILE_NEW, u"&New\tCtrl+N"},
        {I::Item, LU_CMD_FILE_OPEN, u"&Open...\tCtrl+O"},
        {I::Popup, 0, u"Recent &Workspaces"},
        {I::End, 0, nullptr},
        {I::Item, LU_CMD_FILE_SAVE, u"&Save\tCtrl+S"},
        {I::Item, LU_CMD_FILE_SAVE_AS, u"Save &As...\tCtrl+Shift+S"},
        {I::Popup, 0, u"&Import"},
        {I::End, 0, nullptr},
        {I::Popup, 0, u"&Export"},
        {I::End, 0, nullptr},
        {I::Item, LU_CMD_EXIT, u"E&xit"},
        {I::End, 0, nullptr},
        {I::Popup, 0, u"&Edit"},
        {I::Item, LU_CMD_UNDO, u"&Undo\tCtrl+Z"},
        {I::Item, LU_CMD_REDO, u"&Redo\tCtrl+Y"},
        {I::Separator, 0, nullptr},
        {I::Item, LU_CMD_CUT, u"Cu&t\tCtrl+X"},
        {I::Item, LU_CMD_COPY, u"&Copy\tCtrl+C"},
        {I::Item, LU_CMD_PASTE, u"&Paste\tCtrl+V"},
        {I::Item, LU_CMD_DELETE, u"&Delete\tDel"},
        {I::Separator, 0, nullptr},
        {I::Item, LU_CMD_COMMIT_CHANGES, u"&Commit Changes\tF7"},
        {I::Separator, 0, nullptr},
        {I::Item, LU_CMD_PREFERENCES, u"P&references..."},
        {I::End, 0, nullptr},
        {I::Popup, 0, u"&View"},
        {I::Item, LU_CMD_VIEW_WORKSPACE, u"&Workspace"},
        {I::Item, LU_CMD_VIEW_OUTPUT, u"&Output"},
        {I::Item, LU_CMD_VIEW_PREVIEW, u"&Preview"},
        {I::Item, LU_CMD_VIEW_ARTIST_EDITOR, u"&Artist Editor"},
        {I::End, 0, nullptr},
        {I::Popup, 0, u"&Window"},
        {I::Item, LU_CMD_WINDOW_CLOSE, u"&Close"},
        {I::Item, LU_CMD_WINDOW_CLOSE_ALL, u"Close A&ll"},
        {I::Item, LU_CMD_WINDOW_CASCADE, u"&Cascade"},
        {I::Item, LU_CMD_WINDOW_TILE_HORIZONTALLY, u"Tile &Horizontally"},
        {I::Item, LU_CMD_WINDOW_TILE_VERTICALLY, u"Tile &Vertically"},
        {I::End, 0, nullptr},
        {I::Popup, 0, u"&Help"},
        {I::Item, LU_CMD_PLUGIN_WIZARD, u"&PlugIn Wizard..."},
        {I::Item, LU_CMD_ABOUT, u"&About Lumora..."},
        {I::End, 0, nullptr},
    };
    return items;
}

// The compile and camera commands have buttons here but no entry in the menu table. The button
// texts are plain, without access keys or shortcuts.
const std::vector<LuToolButton> &LuToolBarButtons()
{
    static const std::vector<LuToolButton> buttons = {
        {LU_CMD_FILE_OPEN, u"Open"},
        {LU_CMD_FILE_SAVE, u"Save"},
        {LU_CMD_VIEW_WORKSPACE, u"Workspace"},
        {LU_CMD_VIEW_OUTPUT, u"Output"},
        {LU_CMD_VIEW_PREVIEW, u"Preview"},
        {LU_CMD_VIEW_ARTIST_EDITOR, u"Artist Editor"},
        {LU_CMD_COMPILE_SHADER, u"Compile Active Shader"},
        {LU_CMD_COMPILE_EFFECT, u"Compile Active Effect"},
        {LU_CMD_COMPILE_ALL, u"Compile All Shaders"},
        {LU_CMD_CAMERA_ROTATE, u"Rotate Camera"},
        {LU_CMD_CAMERA_MOVE, u"Move Camera"},
        {LU_CMD_CAMERA_ZOOM, u"Zoom Camera"},
        {LU_CMD_CAMERA_HOME, u"Camera Home"},
        {LU_CMD_CAMERA_OVERLOADED, u"Overloaded Camera Mode"},
        {LU_CMD_CAMERA_MOUSE_INPUT, u"Mouse Input Mode"},
    };
    return buttons;
}

// One string can hold several keys for a command, separated by a semicolon, as in "F5; F8". No key
// is listed under two commands, and a new entry has to keep it that way to stay unambiguous.
const std::vector<LuAccelerator> &LuAccelerators()
{
    static const std::vector<LuAccelerator> keys = {
        {LU_CMD_FILE_NEW, "Ctrl+N"},
        {LU_CMD_FILE_OPEN, "Ctrl+O"},
        {LU_CMD_FILE_SAVE, "Ctrl+S"},
        {LU_CMD_FILE_SAVE_AS, "Ctrl+Shift+S"},
        {LU_CMD_UNDO, "Ctrl+Z"},
        {LU_CMD_REDO, "Ctrl+Y"},
        {LU_CMD_CUT, "Ctrl+X"},
        {LU_CMD_COPY, "Ctrl+C; Ctrl+Ins"},
        {LU_CMD_PASTE, "Ctrl+V; Shift+Ins"},
        {LU_CMD_DELETE, "Del"},
        {LU_CMD_COMPILE_SHADER, "F5; F8"},
        {LU_CMD_COMPILE_EFFECT, "F6"},
        {LU_CMD_COMPILE_ALL, "F7"},
        {LU_CMD_NEXT_COMPILE_MESSAGE, "F4"},
        {LU_CMD_SWITCH_SHADER_PAGE, "Ctrl+Tab"},
        {LU_CMD_DELETE_LINE, "Ctrl+L"},
    };
    return keys;
}

// Sorts commands by the condition they depend on, apart from the state itself. An id without a
// case counts as always enabled, so a new command that needs a condition has to be added here.
LuCommandEnableRule LuGetCommandEnableRule(int id)
{
    switch (id) {
    case LU_CMD_FILE_SAVE_AS:
    case LU_CMD_CLOSE_WORKSPACE:
        return LU_ENABLE_WITH_WORKSPACE;
    case LU_CMD_UNDO:
        return LU_ENABLE_CAN_UNDO;
    case LU_CMD_REDO:
        return LU_ENABLE_CAN_REDO;
    case LU_CMD_WINDOW_CASCADE:
    case LU_CMD_WINDOW_TILE_HORIZONTALLY:
    case LU_CMD_WINDOW_TILE_VERTICALLY:
    case LU_CMD_WINDOW_CLOSE_ALL:
        return LU_ENABLE_WITH_VISIBLE_FRAMES;
    case LU_CMD_WINDOW_CLOSE:
        return LU_ENABLE_WITH_ACTIVE_FRAME;
    case LU_CMD_PLUGIN_WIZARD:
        return LU_ENABLE_WITH_WIZARD;
    default:
        return LU_ENABLE_ALWAYS;
    }
}

bool LuIsCommandEnabled(int id, const LuCommandState &state)
{
    switch (LuGetCommandEnableRule(id)) {
    case LU_ENABLE_WITH_WORKSPACE:
        return state.hasWorkspace;
    case LU_ENABLE_CAN_UNDO:
        return state.canUndo;
    case LU_ENABLE_CAN_REDO:
        return state.canRedo;
    case LU_ENABLE_WITH_VISIBLE_FRAMES:
        return state.visibleEditorFrames > 0;
    case LU_ENABLE_WITH_ACTIVE_FRAME:
        return state.hasActiveEditorFrame;
    case LU_ENABLE_WITH_WIZARD:
        return state.wizardAvailable;
    // Leaves the switch for the final return. Since there is no default branch, compilers that
    // check enum switches can point out a rule added later but not handled here.
    case LU_ENABLE_ALWAYS:
        break;
    }
    return true;
}

// The result has three values: 1 for checked, 0 for unchecked and -1 for a command without a check
// mark. With cameraMode at 3, zoom gives 1, the other four modes give 0, and Camera Home, which is
// not a mode, gives -1.
int LuGetCommandCheck(int id, const LuCommandState &state)
{
    switch (id) {
    case LU_CMD_CAMERA_ROTATE:
        return state.cameraMode == 1;
    case LU_CMD_CAMERA_MOVE:
        return state.cameraMode == 2;
    case LU_CMD_CAMERA_ZOOM:
        return state.cameraMode == 3;
    case LU_CMD_CAMERA_OVERLOADED:
        return state.cameraMode == 4;
    case LU_CMD_CAMERA_MOUSE_INPUT:
        return state.cameraMode == 5;
    case LU_CMD_VIEW_WORKSPACE:
        return state.workspacePaneVisible;
    case LU_CMD_VIEW_ARTIST_EDITOR:
        return state.artistPaneVisible;
    case LU_CMD_VIEW_OUTPUT:
        return state.outputPaneVisible;
    case LU_CMD_VIEW_PREVIEW:
        return state.previewVisible;
    default:
        // Callers have to compare against -1 before using the result as a truth value, because -1
        // also converts to true.
        return -1;
    }
}
