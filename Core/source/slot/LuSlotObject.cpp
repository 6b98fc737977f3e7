/*
 * Keeps a slot number and a cached pointer to the first child of the reference type. The tree owns
 * that child; Update refreshes the cache from the children, and the description and validity read
 * only the cache. Replacing the reference is the delicate path: the old child is detached, the new
 * one offered, and the old one then deleted or put back.
 */
#include "LuSlotObject.h"

#include "LuNodeXMLValues.h"

using namespace LuNodeXMLValues;

LuSlotObject::LuSlotObject(const LuWChar *objectTypeText, const LuWChar *referenceTypeText,
                           const LuWChar *wordText)
    : objectType(objectTypeText)
    , referenceType(referenceTypeText)
    , word(wordText)
    , index(0)
    , reference(nullptr)
{
    SetType(objectType);
    SetIsHidden(false);
    name.Format(u"%s 0", word);
}

LuSlotObject::LuSlotObject(const LuWChar *objectTypeText, const LuWChar *referenceTypeText,
                           const LuWChar *wordText, int slot, const LuWChar *apiText)
    : objectType(objectTypeText)
    , referenceType(referenceTypeText)
    , word(wordText)
    , index(slot)
    , reference(nullptr)
{
    SetType(objectType);
    SetAPI(apiText ? apiText : u"", false);
    // Word "Light" and slot 3 give the name "Light 3".
    name.Format(u"%s %d", word, slot);
}

LuSlotObject::~LuSlotObject() = default;

LuNode *LuSlotObject::FirstReferenceChild()
{
    for (iterator it = BeginChildren(); it != EndChildren(); ++it)
        if ((*it)->IsKindOf(referenceType))
            return *it;
    return nullptr;
}

bool LuSlotObject::AddSlotReference(LuNode *newReference)
{
    if (!newReference)
        return false;
    LuNode *old = FirstReferenceChild();
    // Offering the current reference again must stop here, because the code below would add it and
    // then delete it as the old one.
    if (old == newReference) {
        reference = old;
        return true;
    }
    // With nothing to replace, the child rules alone decide. The cache is only cleared here;
    // Update fills it from the children.
    if (!old) {
        reference = nullptr;
        return AddChild(newReference);
    }
    // The old reference is taken out first so that the one-reference rule does not count it,
    // and goes back to its place when the new one is refused.
    LuNode *next = nullptr;
    // Finds the sibling that follows the old reference, as its position is lost once it is
    // removed. For children A, old, B this is B; when the old reference is last it stays null,
    // which makes AddChild append.
    for (iterator it = BeginChildren(); it != EndChildren(); ++it)
        if (*it == old) {
            ++it;
            next = it != EndChildren() ? *it : nullptr;
            break;
        }
    RemoveChild(old);
    reference = nullptr;
    if (AddChild(newReference)) {
        // RemoveChild only detached the old node, so it has to be deleted here once the new one is
        // in place.
        delete old;
        reference = FirstReferenceChild();
        return true;
    }
    AddChild(old, next);
    reference = FirstReferenceChild();
    return false;
}

void LuSlotObject::DeleteSlotReference()
{
    if (reference)
        DeleteChild(reference);
    // The child is gone after the deletion, so the cache must not keep its address for
    // GetDescription to follow.
    reference = nullptr;
}

void LuSlotObject::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->GetParent() == this)) {
        reference = FirstReferenceChild();
        // Only an empty API is filled in, so an API given to the constructor stays. Without an
        // enclosing effect it remains empty until a later update finds one.
        if (api.GetLength() == 0) {
            LuNode *effect = GetNodeParent(u"LuEffect");
            if (effect)
                SetAPI(effect->GetAPI().GetBuffer(), false);
        }
    }
    LuNode::Update(updateType, sender);
}

const LuWChar *LuSlotObject::GetDescription()
{
    if (reference)
        descriptionText.Format(u"%s Index %d, %s", word, index, reference->GetDescription());
    else
        descriptionText.Format(u"%s Index %d, no associated %s reference", word, index, word);
    return descriptionText.GetBuffer();
}

bool LuSlotObject::IsNodeValid()
{
    return reference && LuNode::IsNodeValid();
}

void LuSlotObject::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    // Only a slot of the same kind takes the index (a light never hands it to a material).
    LuSlotObject *copy =
        dest && dest->IsKindOf(objectType) ? dynamic_cast<LuSlotObject *>(dest) : nullptr;
    // The self check keeps a copy onto the same node from clearing its own reference.
    if (copy && copy != this) {
        copy->index = index;
        copy->reference = nullptr;
    }
}

bool LuSlotObject::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    // The cached child belongs to the state before loading; the next update looks for the child
    // again.
    reference = nullptr;
    return GetInt(Manager(), doc, path, u"INDEX", &index);
}

bool LuSlotObject::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    return LuNode::SaveXMLData(doc, path) && AddInt(Manager(), doc, path, u"INDEX", index);
}
