/*
 * Maps a broadcast to one action by a fixed order of tests, the first match deciding. Messages
 * that need no node come first, then texture nodes for the texture state editor, and only then the
 * cases that need a workspace and an effect. For updates and removals, closing is tested before
 * relevance, so a node that does not concern the window can still close it. The functions only
 * read the tree and the view; the caller carries the action out.
 */
#include "LuStateEditorMessages.h"

#include "LuMessageType.h"
#include "LuNode.h"
#include "LuStr.h"

namespace {

bool IsTextureNode(LuNode *node)
{
    return node->IsKindOf(u"LuTextureVariable") || node->IsKindOf(u"LuRenderableTexture") ||
           node->IsKindOf(u"LuTextureReference");
}

bool IsShownContainerState(const LuStateEditorView &view, LuNode *node)
{
    // Direct children only; a relevant state of another container leads to a rebuild instead.
    return node->IsKindOf(u"LuState") && view.shownContainer &&
           node->GetParent() == view.shownContainer;
}

} // namespace

bool LuEffectHoldsType(LuNode *effect, const LuWChar *nodeType)
{
    if (!effect || !nodeType)
        return false;
    LuLinkedList<LuNode *> found = effect->GetDescendantListByType(nodeType);
    bool any = found.GetCount() > 0;
    found.RemoveAll();
    return any;
}

bool LuStateEditorIsRelevant(const LuStateEditorView &view, LuNode *node)
{
    if (!node || !view.effect)
        return false;
    if (view.effect->IsParentOf(node) || node == view.defaultEffect)
        return true;
    // The opposite direction to the test above. Such nodes count only with one of the types below,
    // so a texture variable inside a separate default effect is not relevant.
    bool nearby = node->IsParentOf(view.effect) ||
                  (view.defaultEffect && view.defaultEffect->IsParentOf(node));
    if (!nearby)
        return false;
    return node->IsKindOf(u"LuPass") || node->IsKindOf(view.nodeType) || node->IsKindOf(u"LuState");
}

LuStateEditorAction LuStateEditorDecide(const LuStateEditorView &view, int message, LuNode *node)
{
    if (message == LU_MSG_WORKSPACE_OPENED || message == LU_MSG_COMPILE_END)
        return LU_STATE_EDITOR_REFRESH_THUMBNAILS;

    bool textureEditor = LuStrCmpW(view.nodeType, u"LuTextureObject", -1) == 0;
    bool nodeMessage = message == LU_MSG_NODE_UPDATED || message == LU_MSG_NODE_REMOVED ||
                       message == LU_MSG_NODE_ADDED || message == LU_MSG_NODE_VALUE_CHANGED;
    // Returns before the close checks below, so the removal of a texture variable does not close a
    // texture state editor; it also works without an effect or workspace.
    if (textureEditor && nodeMessage && node && IsTextureNode(node))
        return LU_STATE_EDITOR_REFRESH_THUMBNAILS;

    if (!node || !view.workspace || !view.effect)
        return LU_STATE_EDITOR_IGNORE;
    bool relevant = LuStateEditorIsRelevant(view, node);

    switch (message) {
    case LU_MSG_NODE_UPDATED:
        if (!LuEffectHoldsType(view.effect, view.nodeType))
            return LU_STATE_EDITOR_CLOSE;
        return relevant ? LU_STATE_EDITOR_REBUILD : LU_STATE_EDITOR_IGNORE;
    case LU_MSG_NODE_REMOVED:
        if (node->IsParentOf(view.effect) || !LuEffectHoldsType(view.effect, view.nodeType))
            return LU_STATE_EDITOR_CLOSE;
        if (!relevant)
            return LU_STATE_EDITOR_IGNORE;
        // The refresh of the container alone depends on the removed state still naming its old
        // parent when the message arrives.
        return IsShownContainerState(view, node) ? LU_STATE_EDITOR_REFRESH_CONTAINER
                                                 : LU_STATE_EDITOR_REBUILD;
    case LU_MSG_NODE_ADDED:
        if (!relevant)
            return LU_STATE_EDITOR_IGNORE;
        return IsShownContainerState(view, node) ? LU_STATE_EDITOR_REFRESH_CONTAINER
                                                 : LU_STATE_EDITOR_REBUILD;
    case LU_MSG_NODE_RENAMED:
    case LU_MSG_NODE_VALUE_CHANGED:
        if (node == view.effect)
            return LU_STATE_EDITOR_RETITLE;
        // Looks only inside the shown effect, so a renamed pass of a separate default effect is
        // ignored although LuStateEditorIsRelevant accepts it.
        if (view.effect->IsParentOf(node) &&
            (node->IsKindOf(u"LuPass") || node->IsKindOf(u"LuState")))
            return LU_STATE_EDITOR_REBUILD;
        return LU_STATE_EDITOR_IGNORE;
    default:
        return LU_STATE_EDITOR_IGNORE;
    }
}
