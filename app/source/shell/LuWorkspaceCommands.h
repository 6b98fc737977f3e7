// The command ids of the workspace and file commands of the main menu.
#pragma once

enum LuWorkspaceCommandType {
    LU_CMD_NEW = 57600,
    LU_CMD_OPEN = 57601,
    LU_CMD_SAVE = 57603,
    LU_CMD_SAVE_AS = 57604,
    LU_CMD_CLOSE_WORKSPACE = 40034,
    // The recent workspaces, 0 the most recent.
    LU_CMD_RECENT_FILE_FIRST = 50000,
    LU_CMD_RECENT_FILE_LAST = 50004,
};
