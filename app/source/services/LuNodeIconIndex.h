// Which of the host's 77 icons stands for a node, so that the workspace tree, the Window menu
// and the editors show the same picture for the same kind of node.
#pragma once

class LuNode;

// The number of icons the host has (indices 0 to 76).
const int LU_HOST_ICON_COUNT = 77;
// The output window's icon.
const int LU_ICON_OUTPUT_WINDOW = 48;

// The icon index of the node (1, the generic node, for null).
int GetNodeIconIndex(LuNode *node);
