// What the state editor window does with a broadcast of the host, as a decision on the node
// tree alone: the window (CLuStateEditorWnd) carries the decision out. The window shows one
// effect; its node type (LuRenderStateBlock or LuTextureObject) says which containers it shows.
#pragma once

#include "LuString.h"

class LuNode;

enum LuStateEditorAction {
    LU_STATE_EDITOR_IGNORE = 0,
    LU_STATE_EDITOR_CLOSE,             // the effect or its last container of the type is gone
    LU_STATE_EDITOR_REBUILD,           // tabs, container and list follow the effect again
    LU_STATE_EDITOR_REFRESH_CONTAINER, // a state of the shown container came or went
    LU_STATE_EDITOR_RETITLE,           // the effect was renamed or changed
    LU_STATE_EDITOR_REFRESH_THUMBNAILS // the viewers rendered: thumbnails and list again
};

// What the window knows when a message comes.
struct LuStateEditorView
{
    LuNode *workspace = nullptr;      // the host's active workspace
    LuNode *effect = nullptr;         // the effect the window shows (null: none)
    LuNode *defaultEffect = nullptr;  // the workspace's default effect of the effect's API
    const LuWChar *nodeType = u"";    // "LuRenderStateBlock" or "LuTextureObject"
    LuNode *shownContainer = nullptr; // the container the state list shows
};

// Whether a node concerns the window: it lies inside the effect; it is the effect or the default
// effect; or it is an ancestor of the effect or lies inside the default effect, and it is an
// LuPass, a node of the window's type or an LuState.
bool LuStateEditorIsRelevant(const LuStateEditorView &view, LuNode *node);

// The action for a message (the node is the message's first parameter):
// - texture state editor: LU_MSG_NODE_UPDATED, LU_MSG_NODE_REMOVED, LU_MSG_NODE_ADDED and
//   LU_MSG_NODE_VALUE_CHANGED of a texture variable, renderable texture or texture reference
//   refresh the thumbnails, and nothing else;
// - LU_MSG_NODE_UPDATED: close when the effect holds no container of the type, else rebuild for a
//   relevant node;
// - LU_MSG_NODE_REMOVED: close when the node is the effect or an ancestor of it, or the effect
//   holds no container of the type; refresh the container when a relevant state of the shown
//   container went; rebuild for any other relevant node;
// - LU_MSG_NODE_ADDED: refresh the container for a relevant state of the shown container, else
//   rebuild for a relevant node;
// - LU_MSG_NODE_RENAMED, LU_MSG_NODE_VALUE_CHANGED: rebuild for a pass or a state inside the
//   effect; retitle for the effect itself;
// - LU_MSG_WORKSPACE_OPENED, LU_MSG_COMPILE_END: refresh the thumbnails.
// Node messages need a node, a workspace and an effect. LU_MSG_END_MESSAGE_BLOCK is the window's
// own affair (a deferred thumbnail refresh) and is ignored here.
LuStateEditorAction LuStateEditorDecide(const LuStateEditorView &view, int message, LuNode *node);

// Whether the effect holds a node of the type anywhere below it.
bool LuEffectHoldsType(LuNode *effect, const LuWChar *nodeType);
