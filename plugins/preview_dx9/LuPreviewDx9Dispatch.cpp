/*
 * Turns host messages and virtual keys into calls on the handler interface. Neither function keeps
 * state; each is one switch whose result goes back to the caller. The message switch takes its
 * first parameter as a node or as a number, depending on the message.
 */
#include "LuPreviewDx9Dispatch.h"

#include "LuMessageType.h"
#include "LuNode.h"
#include "LuViewerUsage.h"

namespace {

LuNode *Node(intptr_t param)
{
    return reinterpret_cast<LuNode *>(param);
}

} // namespace

int LuPreviewDispatchMessage(ILuPreviewDx9Handlers &h, int message, intptr_t param1, intptr_t)
{
    LuNode *node = Node(param1);
    switch (message) {
    case LU_MSG_NODE_UPDATED:
    case LU_MSG_NODE_ADDED:
    case LU_MSG_NODE_RENAMED:
    case LU_MSG_NODE_VALUE_CHANGED:
    case LU_MSG_MODEL_ORIENTATION_CHANGED:
    case LU_MSG_TEXTURE_ORIGIN_CHANGED:
        // A null node skips the handler but still answers 1, which keeps the handler's promise of
        // a non-null node.
        if (node)
            h.OnNodeChanged(node, message);
        return 1;
    case LU_MSG_NODE_REMOVING:
    case LU_MSG_NODE_REMOVED:
        if (node)
            h.OnNodeAddedOrRemoved(node);
        return 1;
    case LU_MSG_SEMANTIC_CHANGED:
        h.OnSemanticChanged();
        return 1;
    case LU_MSG_END_MESSAGE_BLOCK:
        h.OnMessageBlockEnd();
        return 1;
    case LU_MSG_APPLICATION_CLOSING:
    case LU_MSG_CLOSE_EDITORS:
        h.Cleanup(0);
        return 1;
    case LU_MSG_WORKSPACE_RESET:
    case LU_MSG_WORKSPACE_LOADED:
        h.OnWorkspaceReset();
        return 1;
    case LU_MSG_SET_EFFECT:
    case LU_MSG_SHOW_EFFECT:
        // The null test must come first, as the other two read the node. A null node, another kind
        // of node or an effect of another API ends in Cleanup(1).
        if (node && node->IsKindOf(u"LuEffect") && node->GetAPI() == u"D3D") {
            // Asked only once the effect qualifies, so the cleanup branch also runs without a
            // device.
            if (!h.HasDevice())
                return 0;
            h.ShowEffect(node);
        } else {
            h.Cleanup(1);
        }
        return 1;
    case LU_MSG_REFRESH_TEXTURES:
        h.ReloadTextures();
        return 1;
    case LU_MSG_REFRESH_MODELS:
        h.ReloadModels();
        return 1;
    case LU_MSG_COMPILE:
        h.CompileShaders(node);
        return 1;
    case LU_MSG_CAMERA_MODE:
        // Here the parameter is the mode itself, not a node.
        h.SetCameraMode(int(param1));
        return 1;
    case LU_MSG_CAMERA_HOME:
        h.ResetCamera();
        return 1;
    case LU_MSG_READ_BACK_RENDERABLE_TEXTURE:
        if (!LuViewerIsRenderableTexture(node))
            return 0;
        h.ReadBack(node);
        return 1;
    case LU_MSG_WINDOWS_TILED_VERTICALLY:
    case LU_MSG_WINDOWS_TILED_HORIZONTALLY:
        h.OnWindowsTiled();
        return 1;
    default:
        // Unknown messages get the same 1 as handled ones, so the result does not tell whether a
        // handler ran.
        return 1;
    }
}

// Matches upper-case codes only: 'M' reloads the models, while 'm' falls to the default and
// returns false.
bool LuPreviewDispatchKey(ILuPreviewDx9Handlers &h, int key)
{
    switch (key) {
    case ' ':
        h.RequestFrame();
        return true;
    case 'A':
        h.ToggleTriad();
        return true;
    case 'B':
        h.ToggleBoundingBox();
        return true;
    case 'H':
        h.ShowHelp();
        return true;
    case 'I':
        h.RequestSnapshot();
        return true;
    case 'M':
        h.ReloadModels();
        return true;
    case 'P':
        h.TogglePassArray();
        return true;
    case 'R':
        h.ToggleThumbnails();
        return true;
    case 'S':
        h.ToggleStatistics();
        return true;
    case 'T':
        h.ReloadTextures();
        return true;
    case 'U':
        h.RebuildAll();
        return true;
    default:
        return false;
    }
}
