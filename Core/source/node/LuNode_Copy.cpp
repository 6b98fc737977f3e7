// Copying nodes and branches. Copies carry the source's identities; callers that keep a copy in
// a workspace give it fresh ones.
#include "ILuApplication.h"
#include "LuNode.h"

#include <new>

void LuNode::CopyNodeData(LuNode *dest, bool copyDescription)
{
    if (!dest)
        return;
    dest->name = name;
    dest->typeChain = typeChain;
    dest->GetType();
    dest->api = api;
    dest->hidden = hidden;
    dest->nodeID = nodeID;
    if (copyDescription)
        dest->description = description;
    else
        dest->description.Empty();
}

void LuNode::CopyNode(LuNode *dest, bool unregisterDest, bool copyDescription)
{
    if (!dest)
        return;
    ILuApplication *app = getLuApp();
    if (unregisterDest && app)
        app->UnregisterNode(dest, false);
    CopyNodeData(dest, copyDescription);
}

void LuNode::CopyBranch(LuNode *dest, bool unregisterDest, bool copyDescription)
{
    // A dest inside this branch (or this node itself) would have its children deleted while
    // they are being copied.
    if (!dest || IsParentOf(dest))
        return;
    ILuApplication *app = getLuApp();
    // Busy: the clones keep their names and nothing is notified until the copy is complete.
    if (app)
        app->SetBusy(true);
    if (unregisterDest && app)
        app->UnregisterNode(dest, false);
    CopyNodeData(dest, copyDescription);
    for (iterator it = dest->children.Begin(); it != dest->children.End(); ++it)
        delete *it;
    dest->children.RemoveAll();
    for (iterator it = children.Begin(); it != children.End(); ++it) {
        LuNode *clone = (*it)->Clone(copyDescription);
        if (!clone)
            continue;
        clone->parent = nullptr;
        if (!dest->AddChild(clone)) {
            // The clone carries the source's identities: dropping it must not take the
            // source's registrations with it.
            clone->InvalidateNodeID(true);
            delete clone;
        }
    }
    if (app) {
        app->SetBusy(false);
        if (app->IsBusy())
            return;
    }
    LuNodeUpdateType kind =
        dest->GetNumChildren() == 0 ? LU_NODE_UPDATE_CHILD_ADDED : LU_NODE_UPDATE_GENERAL;
    dest->UpdateAllChildren(kind, dest);
    dest->Update(kind, dest);
}

void LuNode::InvalidateNodeID(bool recursive)
{
    nodeID = LuNodeID();
    if (recursive)
        for (iterator it = children.Begin(); it != children.End(); ++it)
            (*it)->InvalidateNodeID(true);
}

LuNode *LuNode::Clone(bool copyDescription)
{
    return CloneAs<LuNode>(copyDescription);
}
