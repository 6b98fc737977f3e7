// The broadcast message codes that the host sends to every plug-in and editor module. The
// numbering is shared by every library and never changes; codes not listed are unused.
#pragma once

enum LuMessageType {
    LU_MSG_NODE_UPDATED = 1,       // param 1: a node whose subtree changed
    LU_MSG_NODE_REMOVING = 2,      // param 1: a node about to be taken out (still in the tree)
    LU_MSG_NODE_REMOVED = 3,       // param 1: a node just taken out
    LU_MSG_NODE_ADDED = 4,         // param 1: a node just inserted
    LU_MSG_NODE_RENAMED = 5,       // param 1: the node; param 2: LuString* with the old name
    LU_MSG_NODE_VALUE_CHANGED = 6, // param 1: a node whose value changed
    LU_MSG_RESTORE_PANE = 7,
    LU_MSG_SEMANTIC_CHANGED = 8,          // param 1: the node concerned
    LU_MSG_MODEL_ORIENTATION_CHANGED = 9, // param 1: the node concerned
    LU_MSG_TEXTURE_ORIGIN_CHANGED = 10,   // param 1: the node concerned
    LU_MSG_BEGIN_MESSAGE_BLOCK = 11,
    LU_MSG_END_MESSAGE_BLOCK = 12,
    LU_MSG_SELECTION_CHANGED = 13,
    LU_MSG_APPLICATION_CLOSING = 31,
    LU_MSG_WORKSPACE_RESET = 32,
    LU_MSG_WORKSPACE_LOADED = 33,
    LU_MSG_WORKSPACE_OPENING = 34,
    LU_MSG_WORKSPACE_OPENED = 35,
    LU_MSG_CLOSE_EDITORS = 36,
    LU_MSG_WORKSPACE_CLOSING = 37,
    LU_MSG_WORKSPACE_CLOSED = 38,
    LU_MSG_COMMIT_CHANGES = 39, // to editors: write pending edits into the nodes
    LU_MSG_SAVE_STATE = 40,     // the only message that passes the broadcast block
    LU_MSG_SAVE_REQUESTED = 41,
    LU_MSG_SET_EFFECT = 46, // effect viewers only
    LU_MSG_REFRESH_TEXTURES = 47,
    LU_MSG_REFRESH_MODELS = 48,
    LU_MSG_COMPILE = 49, // effect viewers only
    LU_MSG_COMPILE_BEGIN = 50,
    LU_MSG_COMPILE_END = 51,
    LU_MSG_SHOW_EFFECT = 52, // effect viewers only
    LU_MSG_CAMERA_MODE = 53,
    LU_MSG_CAMERA_HOME = 54,
    LU_MSG_READ_BACK_RENDERABLE_TEXTURE =
        55,                 // effect viewers only; param 1: the renderable texture
    LU_MSG_RENDER_NOW = 56, // effect viewers only
    LU_MSG_GOTO_SHADER_LINE = 61,
    LU_MSG_COMMIT_BEFORE_COMPILE = 62,
    LU_MSG_WINDOWS_TILED_VERTICALLY = 63,
    LU_MSG_WINDOWS_TILED_HORIZONTALLY = 64
};
