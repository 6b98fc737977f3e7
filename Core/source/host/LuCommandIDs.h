// The ids of the host's commands: the menu bar, the tool bar and the keys of the main frame.
// Commands reach the focused window first (as LU_WM_COMMAND) and then the application, so a
// plug-in window names the ones it answers from this one table.
#pragma once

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
    LU_CMD_SELECT_ALL = 57642, // no menu item: the focused window's own Ctrl+A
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
    // Keys without a menu item that the focused editor takes: the shader editor switches
    // between a pass's vertex and pixel page, and deletes the caret's line.
    LU_CMD_SWITCH_SHADER_PAGE = 40021,
    LU_CMD_DELETE_LINE = 50216,
    // Window-menu entries of registered windows start here.
    LU_CMD_WINDOW_ENTRY_FIRST = 10001
};
