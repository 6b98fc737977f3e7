/*
 * Gathers the nodes that an effect's shader constants and texture objects are bound to, as the
 * basis for the editor's panels. Two walks over the descendants, constants first and texture
 * objects second, fill one list through a shared seen set, so a node reached several times keeps
 * the place of its first find. Two helpers, used by the panel list's lookup and branch removal,
 * map a note to its parent and test whether a node lies in a branch.
 */
#include "LuArtistCollection.h"

#include "LuShaderConstant.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuVariable.h"

#include <unordered_set>

namespace {

void AddOnce(std::vector<LuNode *> &list, std::unordered_set<LuNode *> &seen, LuNode *node)
{
    if (seen.insert(node).second)
        list.push_back(node);
}

} // namespace

std::vector<LuNode *> LuCollectArtistVariables(LuNode *effect)
{
    std::vector<LuNode *> found;
    std::unordered_set<LuNode *> seen;
    if (!effect)
        return found;

    LuLinkedList<LuNode *> constants = effect->GetDescendantListByType(u"LuShaderConstant");
    for (LuLinkedList<LuNode *>::iterator it = constants.Begin(); it != constants.End(); ++it) {
        LuNode *bound = static_cast<LuShaderConstant *>(*it)->GetParameterNode();
        if (!bound || !bound->IsArtistEditable())
            continue;
        // The kind test guards the cast: a bound node need not be an LuVariable, and one of
        // another kind is kept without the predefined test.
        if (bound->IsKindOf(u"LuVariable") &&
            static_cast<LuVariable *>(bound)->IsPredefinedVariable())
            continue;
        AddOnce(found, seen, bound);
    }
    constants.RemoveAll();

    LuLinkedList<LuNode *> objects = effect->GetDescendantListByType(u"LuTextureObject");
    for (LuLinkedList<LuNode *>::iterator it = objects.Begin(); it != objects.End(); ++it) {
        LuTextureReference *reference = static_cast<LuTextureObject *>(*it)->GetTextureReference();
        // A missing reference and a reference that names nothing both end as null and are skipped
        // below.
        LuNode *texture = reference ? reference->GetReference() : nullptr;
        if (!texture || !texture->IsArtistEditable() || texture->IsKindOf(u"LuRenderableTexture"))
            continue;
        AddOnce(found, seen, texture);
    }
    objects.RemoveAll();
    return found;
}

LuNode *LuArtistPanelNode(LuNode *node)
{
    // A note without a parent stands for itself, so the result is null only for null.
    if (node && node->IsKindOf(u"LuStringVariable") && node->GetParent())
        return node->GetParent();
    return node;
}

bool LuArtistNodeInBranch(const LuNode *branch, const LuNode *node)
{
    return branch && node && branch->IsParentOf(node);
}
