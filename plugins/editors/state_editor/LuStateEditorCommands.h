// Command ids of the state list's value menu and of its in-place edit field, as they reach the
// list in LU_WM_COMMAND (wParam the id). The ranges of named values and of flags do not overlap:
// a menu lists at most LU_STATE_MENU_MAX_ENTRIES of each.
#pragma once

const unsigned int LU_STATE_CMD_FIRST = 4096;
const unsigned int LU_STATE_CMD_CLEAR = 4097;       // "Clear": take the state out of the container
const unsigned int LU_STATE_CMD_CLOSE = 4098;       // "Close": close the menu
const unsigned int LU_STATE_CMD_TRUE = 4099;        // "TRUE": value 1
const unsigned int LU_STATE_CMD_FALSE = 4100;       // "FALSE" or "0 (No Flags)": value 0
const unsigned int LU_STATE_CMD_FIRST_VALUE = 4101; // named value i: 4101 + i
const unsigned int LU_STATE_CMD_FIRST_FLAG = 4127;  // flag i: 4127 + i (toggles it)
const unsigned int LU_STATE_CMD_EDIT_COMMIT = 4153; // the edit field closed normally
const unsigned int LU_STATE_CMD_EDIT_CANCEL = 4154; // the edit field closed with Escape
const unsigned int LU_STATE_CMD_MODIFIERS = 4155;   // the disabled "--- Modifiers ---" line
const unsigned int LU_STATE_CMD_LAST = 4156;

const int LU_STATE_MENU_MAX_ENTRIES = 26;
