// What happens when nodes of the workspace tree are dropped on another node: either the dropped
// node is bound to the target by name (a variable becomes a shader constant, a texture object a
// sampler, a texture, model, stream map, camera, light or material is referenced), or it moves
// there. Both are plain operations on the tree model and the host; the tree control only decides
// where the mouse let go. Pasting a single node binds through the same function.
#pragma once

#include "LuString.h"

#include <vector>

class LuNode;
class LuWorkspaceTreeModel;

// Binds node to target. False when nothing was bound, so that the caller moves node instead; a
// variable dropped on a shader counts as bound even when the shader already had its constant.
bool LinkDroppedNode(LuWorkspaceTreeModel *tree, LuNode *node, LuNode *target);

// Whether dragged may be dropped on target (bound or moved); reason receives why not.
bool CanAcceptNodeDrop(LuWorkspaceTreeModel *tree, const std::vector<LuNode *> &dragged,
                       LuNode *target, LuString<LuWChar> *reason);

// Drops the dragged nodes on target as one undo entry that also brings the selection back: each
// node is bound to or moved into the current target (a moved node becomes the next target), and
// the nodes placed end up selected. A node that cannot be placed is reported on the output
// window and skipped.
void DropNodesOnTarget(LuWorkspaceTreeModel *tree, const std::vector<LuNode *> &dragged,
                       LuNode *target);

// Item state bits of a node drag; the values follow the tree control's own.
const unsigned LU_TREE_CUT = 0x0004;          // the item is being dragged
const unsigned LU_TREE_DROP_HILITED = 0x0008; // the item is the drop target under the cursor
