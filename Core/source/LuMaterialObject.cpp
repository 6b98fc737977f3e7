/*
 * Pairs a material index with a reference child and remembers that child in a pointer, so that
 * validity and description need no search. Update refreshes the pointer from the child list, and
 * the add and delete methods reset it when they remove the child. The XML attribute written here
 * is the index, not the pointer; after a load or a copy the object stays invalid until an update
 * finds the child again.
 */
#include "LuMaterialObject.h"

#include "LuMaterialReference.h"
#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuMaterialObject);

LuMaterialObject::LuMaterialObject()
    : index(0)
    , reference(nullptr)
{
    SetType(u"LuMaterialObject");
    SetIsHidden(false);
    name = u"Material 0";
}

LuMaterialObject::LuMaterialObject(int slot, const LuWChar *apiText)
    : index(slot)
    , reference(nullptr)
{
    SetType(u"LuMaterialObject");
    SetAPI(apiText ? apiText : u"", false);
    name.Format(u"Material %d", slot);
}

LuMaterialObject::~LuMaterialObject() = default;

LuMaterialReference *LuMaterialObject::FirstReferenceChild()
{
    for (iterator it = BeginChildren(); it != EndChildren(); ++it)
        if ((*it)->IsKindOf(u"LuMaterialReference"))
            return dynamic_cast<LuMaterialReference *>(*it);
    return nullptr;
}

bool LuMaterialObject::AddMaterialReference(LuMaterialReference *newReference)
{
    if (!newReference)
        return false;
    LuMaterialReference *old = FirstReferenceChild();
    // Passing the reference already held must end here; the swap below would add it back and then
    // delete it.
    if (old == newReference) {
        reference = old;
        return true;
    }
    if (!old) {
        reference = nullptr;
        return AddChild(newReference);
    }
    // The old reference is taken out first so that the one-reference rule does not count it,
    // and goes back to its place when the new one is refused.
    LuNode *next = nullptr;
    // Finds the sibling after old while old is still in the list; a null next puts old back at the
    // end.
    for (iterator it = BeginChildren(); it != EndChildren(); ++it)
        if (*it == old) {
            ++it;
            next = it != EndChildren() ? *it : nullptr;
            break;
        }
    RemoveChild(old);
    // Cleared before the add, so that nothing run by AddChild can meet a pointer to the removed
    // child.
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

void LuMaterialObject::DeleteMaterialReference()
{
    if (reference)
        DeleteChild(reference);
    reference = nullptr;
}

void LuMaterialObject::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->GetParent() == this)) {
        reference = FirstReferenceChild();
        // An empty API is taken from the nearest LuEffect ancestor; one already set stays, and
        // outside an effect it remains empty.
        if (api.GetLength() == 0) {
            LuNode *effect = GetNodeParent(u"LuEffect");
            if (effect)
                SetAPI(effect->GetAPI().GetBuffer(), false);
        }
    }
    LuNode::Update(updateType, sender);
}

LuNode *LuMaterialObject::Clone(bool copyDescription)
{
    LuMaterialObject *copy = new (std::nothrow) LuMaterialObject();
    if (copy)
        CopyBranch(copy, true, copyDescription);
    return copy;
}

// Slot 2 with an unbound reference named "steel" reads "Material Index 2, steel: invalid Material
// reference".
const LuWChar *LuMaterialObject::GetDescription()
{
    if (reference)
        descriptionText.Format(u"Material Index %d, %s", index, reference->GetDescription());
    else
        descriptionText.Format(u"Material Index %d, no associated Material reference", index);
    return descriptionText.GetBuffer();
}

bool LuMaterialObject::IsNodeValid()
{
    return reference && LuNode::IsNodeValid();
}

void LuMaterialObject::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuMaterialObject *copy = dynamic_cast<LuMaterialObject *>(dest);
    if (copy && copy != this) {
        copy->index = index;
        // Reset rather than copied: the source's pointer names the source's child, while the copy
        // has to find its own.
        copy->reference = nullptr;
    }
}

bool LuMaterialObject::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    reference = nullptr;
    return GetInt(Manager(), doc, path, u"INDEX", &index);
}

bool LuMaterialObject::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    return LuNode::SaveXMLData(doc, path) && AddInt(Manager(), doc, path, u"INDEX", index);
}
