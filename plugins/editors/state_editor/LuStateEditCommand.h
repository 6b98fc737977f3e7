// Carries out a state-list command on the container, as the user's edit of the workspace: the
// state is taken out, or added and set, with the broadcasts that let the viewers render with the
// new state and the state editor refresh itself (all with a null sender), and the workspace is
// marked modified. Each change is one step on the host's undo stack: taking a state out, adding
// one (with its value), and changing the value of one the container holds.
#pragma once

#include "LuStateValueEditor.h"

class LuNode;
class LuState;

// LU_STATE_ACTION_CLEAR: LU_MSG_NODE_REMOVING, the state leaves the container, the removal is
// recorded, LU_MSG_NODE_REMOVED, the state is deleted. LU_STATE_ACTION_SET: a state missing from
// the container is made with the new value, named after the table's record and added (refused:
// deleted again, false) and recorded, with LU_MSG_NODE_ADDED; an existing one takes the value
// (recorded when it differs); then LU_MSG_NODE_UPDATED. Other actions change nothing. False
// when nothing changed.
bool LuApplyStateCommand(const LuStateTable &table, LuNode *container, const LuStateRow &row,
                         const LuStateCommandResult &result);
