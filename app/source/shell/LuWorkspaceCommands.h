// The names the workspace and file commands' code gives the main menu's ids (the ids themselves
// are the main frame's command table).
#pragma once

#include "LuMainFrameCommands.h"

const int LU_CMD_NEW = LU_CMD_FILE_NEW;
const int LU_CMD_OPEN = LU_CMD_FILE_OPEN;
const int LU_CMD_SAVE = LU_CMD_FILE_SAVE;
const int LU_CMD_SAVE_AS = LU_CMD_FILE_SAVE_AS;
// The recent workspaces, 0 the most recent.
const int LU_CMD_RECENT_FILE_FIRST = LU_CMD_RECENT_FIRST;
const int LU_CMD_RECENT_FILE_LAST = LU_CMD_RECENT_LAST;
