// Docking-pane identities: the built-in panes have fixed ids, plug-ins are handed ids from a
// range of their own.
#pragma once

#include <functional>

const int LU_PANE_WORKSPACE = 1000;
const int LU_PANE_ARTIST_EDITOR = 1001;
const int LU_PANE_OUTPUT = 1002;
const int LU_PANE_FIRST_PLUGIN = 1100;
const int LU_PANE_LAST_PLUGIN = 1999;

// The first id from 1100 to 1999 for which inUse answers false; -1 when every one is taken.
int LuFindFreePaneID(const std::function<bool(int)> &inUse);
