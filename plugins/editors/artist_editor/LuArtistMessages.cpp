/*
 * Turns one host message into a set of flags without touching a window, so the choice depends only
 * on the three arguments. Flags that a case leaves alone stay false, and a message without a case
 * asks for nothing.
 */
#include "LuArtistMessages.h"

#include "LuMessageType.h"

LuArtistSteps LuArtistMessageSteps(int message, bool inBlock, bool hasPanel)
{
    LuArtistSteps steps;
    switch (message) {
    case LU_MSG_NODE_UPDATED:
        if (inBlock) {
            steps.setPending = hasPanel;
        } else {
            steps.rebuild = true;
            // Forced only when the node is shown; an update of another node still rebuilds, but
            // without reloading every panel.
            steps.force = hasPanel;
            steps.refreshPanel = true;
        }
        break;
    case LU_MSG_NODE_REMOVED:
        if (inBlock) {
            steps.setPending = hasPanel;
        } else {
            steps.rebuild = true;
            steps.withNode = true;
        }
        break;
    case LU_MSG_NODE_ADDED:
        // Inside the block nothing is remembered, since the block's end rebuilds anyway and
        // pending only decides whether that rebuild is forced.
        if (!inBlock) {
            steps.rebuild = true;
            steps.withNode = true;
        }
        break;
    case LU_MSG_NODE_RENAMED:
    case LU_MSG_SEMANTIC_CHANGED:
        if (!inBlock) {
            steps.rebuild = true;
            steps.withNode = true;
            steps.refreshPanel = true;
        }
        break;
    // These ignore inBlock: reloading values needs no rebuild, so it does not wait.
    case LU_MSG_NODE_VALUE_CHANGED:
    case LU_MSG_TEXTURE_ORIGIN_CHANGED:
        steps.updateValues = true;
        break;
    case LU_MSG_BEGIN_MESSAGE_BLOCK:
        steps.beginCover = true;
        break;
    case LU_MSG_END_MESSAGE_BLOCK:
        steps.endBlock = true;
        break;
    case LU_MSG_SELECTION_CHANGED:
        steps.selectFromHost = true;
        break;
    case LU_MSG_WORKSPACE_RESET:
    case LU_MSG_WORKSPACE_LOADED:
        steps.rebuild = !inBlock;
        break;
    case LU_MSG_CLOSE_EDITORS:
        steps.hidePane = true;
        break;
    default:
        break;
    }
    return steps;
}
