/*
 * Ties a light index to a light reference child and caches that child in a pointer. The child list
 * holds the node itself, and Update refreshes the cache from it. Copying and loading clear the
 * cache, so a clone or a freshly loaded object is invalid and describes itself as unassociated
 * until an update finds the child. AddLightReference swaps references without losing the old one
 * when the new one is refused.
 */
#include "LuLightObject.h"

#include "LuLightReference.h"
#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuLightObject);

LuLightObject::LuLightObject()
    : index(0)
    , reference(nullptr)
{
    SetType(u"LuLightObject");
    SetIsHidden(false);
    name = u"Light 0";
}

// A null API text becomes empty, which lets Update fill it from the enclosing effect later.
LuLightObject::LuLightObject(int slot, const LuWChar *apiText)
    : index(slot)
    , reference(nullptr)
{
    SetType(u"LuLightObject");
    SetAPI(apiText ? apiText : u"", false);
    name.Format(u"Light %d", slot);
}

LuLightObject::~LuLightObject() = default;

LuLightReference *LuLightObject::FirstReferenceChild()
{
    for (iterator it = BeginChildren(); it != EndChildren(); ++it)
        if ((*it)->IsKindOf(u"LuLightReference"))
            return dynamic_cast<LuLightReference *>(*it);
    return nullptr;
}

bool LuLightObject::AddLightReference(LuLightReference *newReference)
{
    if (!newReference)
        return false;
    LuLightReference *old = FirstReferenceChild();
    if (old == newReference) {
        reference = old;
        return true;
    }
    // With nothing to replace, finding the new child is left to Update rather than done here.
    if (!old) {
        reference = nullptr;
        return AddChild(newReference);
    }
    // The old reference is taken out first so that the one-reference rule does not count it,
    // and goes back to its place when the new one is refused.
    LuNode *next = nullptr;
    // The following sibling has to be noted before the removal. For children A, old, B it is B, so
    // a refused swap restores A, old, B; null means old was last.
    for (iterator it = BeginChildren(); it != EndChildren(); ++it)
        if (*it == old) {
            ++it;
            next = it != EndChildren() ? *it : nullptr;
            break;
        }
    RemoveChild(old);
    reference = nullptr;
    if (AddChild(newReference)) {
        delete old;
        reference = FirstReferenceChild();
        return true;
    }
    AddChild(old, next);
    reference = FirstReferenceChild();
    return false;
}

void LuLightObject::DeleteLightReference()
{
    if (reference)
        DeleteChild(reference);
    reference = nullptr;
}

// The cache is renewed before the base handles the event. Events from grandchildren or unrelated
// nodes, unless general, leave it alone. An API already set is not replaced by the effect's.
void LuLightObject::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->GetParent() == this)) {
        reference = FirstReferenceChild();
        if (api.GetLength() == 0) {
            LuNode *effect = GetNodeParent(u"LuEffect");
            if (effect)
                SetAPI(effect->GetAPI().GetBuffer(), false);
        }
    }
    LuNode::Update(updateType, sender);
}

LuNode *LuLightObject::Clone(bool copyDescription)
{
    LuLightObject *copy = new (std::nothrow) LuLightObject();
    if (copy)
        CopyBranch(copy, true, copyDescription);
    return copy;
}

const LuWChar *LuLightObject::GetDescription()
{
    if (reference)
        descriptionText.Format(u"Light Index %d, %s", index, reference->GetDescription());
    else
        descriptionText.Format(u"Light Index %d, no associated Light reference", index);
    return descriptionText.GetBuffer();
}

bool LuLightObject::IsNodeValid()
{
    return reference && LuNode::IsNodeValid();
}

// The pointer is not copied, since it would aim at the source's child.
void LuLightObject::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuLightObject *copy = dynamic_cast<LuLightObject *>(dest);
    if (copy && copy != this) {
        copy->index = index;
        copy->reference = nullptr;
    }
}

bool LuLightObject::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    reference = nullptr;
    return GetInt(Manager(), doc, path, u"INDEX", &index);
}

bool LuLightObject::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    return LuNode::SaveXMLData(doc, path) && AddInt(Manager(), doc, path, u"INDEX", index);
}
