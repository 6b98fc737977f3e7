/*
 * Finds the viewer's settings branches by type and name below a given node and adds those that are
 * missing, so a caller gets either a branch already attached to the tree or null.
 */
#include "LuPreviewGLSettings.h"

#include "ILuApplication.h"
#include "LuRegistryBranch.h"

const char16_t kLuGLWindowSection[] = u"LuPreviewGLWindow";
const char16_t kLuGLPlacementRepository[] = u"EffectPlacementRepository";
const char16_t kLuGLPreviewSection[] = u"LuPreviewGLPreview";

LuRegistryBranch *LuGLChildBranch(LuNode *parent, const char16_t *name)
{
    if (!parent || !name)
        return nullptr;
    return static_cast<LuRegistryBranch *>(
        parent->GetFirstChildOfTypeNamed(u"LuRegistryBranch", name));
}

LuRegistryBranch *LuGLFindOrAddBranch(LuNode *parent, const char16_t *name)
{
    if (!parent || !name)
        return nullptr;
    if (LuRegistryBranch *found = LuGLChildBranch(parent, name))
        return found;
    // It gets its name before it joins the tree, so whoever handles the broadcast can already look
    // it up; one the parent refuses still belongs to this function.
    LuRegistryBranch *branch = new LuRegistryBranch;
    branch->SetName(name);
    if (!parent->AddChild(branch)) {
        delete branch;
        return nullptr;
    }
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(branch), 0, nullptr);
    return branch;
}
