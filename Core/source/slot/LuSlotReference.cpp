/*
 * Resolves a variable by type and name and caches the result without owning it. Both the public
 * updates and BindTo end in the same search, so the name decides what is bound. Copying and
 * loading only clear the cache, and the following update searches again from the node's place in
 * its tree.
 */
#include "LuSlotReference.h"

#include "ILuApplication.h"

LuSlotReference::LuSlotReference(const LuWChar *referenceTypeText, const LuWChar *variableTypeText,
                                 const LuWChar *wordText)
    : referenceType(referenceTypeText)
    , variableType(variableTypeText)
    , word(wordText)
    , reference(nullptr)
{
    SetType(referenceType);
    name = u"light";
}

LuSlotReference::LuSlotReference(const LuWChar *referenceTypeText, const LuWChar *variableTypeText,
                                 const LuWChar *wordText, const LuWChar *nodeName)
    : LuNode(nodeName, false)
    , referenceType(referenceTypeText)
    , variableType(variableTypeText)
    , word(wordText)
    , reference(nullptr)
{
    SetType(referenceType);
}

LuSlotReference::~LuSlotReference() = default;

void LuSlotReference::BindTo(LuNode *variable)
{
    // A null variable keeps the present name, and the update below then searches for that name
    // again.
    if (variable)
        SetName(variable->GetName().GetBuffer());
    Update(LU_NODE_UPDATE_GENERAL, this);
}

void LuSlotReference::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // The new name is taken over before any search. The sender is of the variable type, so falling
    // through would search for the old name and unbind.
    if (updateType == LU_NODE_UPDATE_RENAME && sender && sender == reference) {
        SetName(reference->GetName().GetBuffer());
        LuNode::Update(updateType, sender);
        return;
    }
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->IsKindOf(variableType))) {
        // Cleared before the checks, so that a missing application, workspace or match leaves the
        // node unbound and not on an outdated variable.
        reference = nullptr;
        ILuApplication *app = getLuApp();
        if (app && app->GetWorkspace())
            reference = SearchBackForNodeTypeNamed(variableType, name.GetBuffer());
    }
    LuNode::Update(updateType, sender);
}

const LuWChar *LuSlotReference::GetDescription()
{
    descriptionText = name;
    // An unbound reference named "Sun" with the word "Light" reads "Sun: invalid Light reference".
    if (!reference) {
        LuString<LuWChar> suffix;
        suffix.Format(u": invalid %s reference", word);
        descriptionText += suffix;
    }
    return descriptionText.GetBuffer();
}

bool LuSlotReference::IsNodeValid()
{
    return reference && LuNode::IsNodeValid();
}

void LuSlotReference::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    // Only a reference of the same kind is unbound.
    LuSlotReference *copy =
        dest && dest->IsKindOf(referenceType) ? dynamic_cast<LuSlotReference *>(dest) : nullptr;
    // Copying a node onto itself must not drop its binding.
    if (copy && copy != this)
        copy->reference = nullptr;
}

bool LuSlotReference::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    // The name just loaded may differ from the one the old binding was found under.
    reference = nullptr;
    return true;
}
