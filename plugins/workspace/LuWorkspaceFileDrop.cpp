/*
 * Turns files dropped on the tree into model and texture nodes. AddDroppedFiles runs each path
 * through NodeForFile, which asks the host's loaders, then climbs from the drop target to the
 * first node that accepts the new one as a child. Only once the node has its owner is it
 * initialized, announced through Announce and recorded as an undo step. A file that fails on the
 * way is skipped without stopping the rest.
 */
#include "LuWorkspaceFileDrop.h"

#include "ILuApplication.h"
#include "Lu2DTextureVariable.h"
#include "Lu3DTextureVariable.h"
#include "LuBranchUndoOp.h"
#include "LuCalculateRelativePath.h"
#include "LuCubemapVariable.h"
#include "LuEffectWorkspace.h"
#include "LuMessageType.h"
#include "LuModelData.h"
#include "LuPath.h"
#include "LuPixelFormat.h"
#include "LuWorkspaceTreeModel.h"

namespace {

// The new node for the file by what can load it; null when nothing can.
LuNode *NodeForFile(ILuApplication *app, const std::u16string &path, const std::u16string &name,
                    const std::u16string &stored)
{
    // The loaders are asked in a fixed order, geometry first and cube maps last; the first that
    // accepts the file decides the node's type.
    if (app->CanLoadGeometry(path.c_str()))
        return new LuModelData(name.c_str(), stored.c_str());
    if (app->CanLoadTexture(LU_TEXTURE_2D, path.c_str()))
        return new Lu2DTextureVariable(name.c_str(), stored.c_str());
    if (app->CanLoadTexture(LU_TEXTURE_VOLUME, path.c_str()))
        return new Lu3DTextureVariable(name.c_str(), stored.c_str());
    if (app->CanLoadTexture(LU_TEXTURE_CUBEMAP, path.c_str()))
        return new LuCubemapVariable(name.c_str(), stored.c_str());
    return nullptr;
}

void Announce(LuWorkspaceTreeModel *tree, ILuApplication *app, int message, LuNode *node)
{
    // Handlers of the broadcast may take the keyboard focus, so it is noted before and given back
    // to the tree afterwards.
    bool focused = tree && tree->ViewHasFocus();
    app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
    if (focused && !tree->ViewHasFocus())
        tree->FocusView();
}

} // namespace

bool IsWorkspaceFilePath(const std::u16string &path)
{
    if (path.size() < 4)
        return false;
    // The last four characters decide, so "Scene.LUW" gives ".luw" and matches.
    std::u16string ext = path.substr(path.size() - 4);
    for (char16_t &c : ext)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return ext == u".luw";
}

int AddDroppedFiles(LuWorkspaceTreeModel *tree, const std::vector<std::u16string> &files,
                    LuNode *target)
{
    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    if (!workspace)
        return -1;
    if (!target)
        target = workspace;
    int added = 0;
    bool group = app->BeginUndoGroup(u"Drop File Undo");
    for (const std::u16string &path : files) {
        if (path.empty() || path.size() > LU_DROPPED_PATH_MAX)
            continue;
        std::u16string name = LuPathGetBaseName(path);
        std::vector<LuWChar> relative(LU_DROPPED_PATH_MAX + 1, 0);
        LuCalculateRelativePath(relative.data(), path.c_str(),
                                static_cast<int>(LU_DROPPED_PATH_MAX));
        // An empty relative path makes the full path the stored one.
        std::u16string stored = relative[0] ? std::u16string(relative.data()) : path;
        LuNode *node = NodeForFile(app, path, name, stored);
        if (!node)
            continue;
        LuNode *owner = target;
        const LuWChar *chain = node->GetTypeChain().GetBuffer();
        const LuWChar *api = node->GetAPI().GetBuffer();
        while (owner && !owner->IsValidOwner(chain ? chain : u"", api ? api : u"", nullptr))
            owner = owner->GetParent();
        // Until AddChild succeeds the node belongs to this function, so it is deleted here when no
        // owner takes it.
        if (!owner || !owner->AddChild(node)) {
            delete node;
            continue;
        }
        node->AutoInitializeNode();
        app->SetModified(true);
        Announce(tree, app, LU_MSG_NODE_ADDED, node);
        Announce(tree, app, LU_MSG_NODE_UPDATED, owner);
        if (app->AddUndoOp(new LuAddNodeUndoOp(node, nullptr)))
            app->EndUndoOp();
        ++added;
    }
    if (group)
        app->EndUndoOp();
    return added;
}
