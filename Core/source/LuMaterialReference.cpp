/*
 * Names a material variable and keeps a pointer to the one that name leads to. The pointer is not
 * owned; Update rebuilds it by a search from this node outward, on general events, its own and
 * those a material variable sends. Copies and loaded nodes start unbound with just their name, so
 * validity and description settle at the next such update.
 */
#include "LuMaterialReference.h"

#include "ILuApplication.h"
#include "LuMaterialVariable.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuMaterialReference);

LuMaterialReference::LuMaterialReference()
    : reference(nullptr)
{
    SetType(u"LuMaterialReference");
    name = u"light";
}

LuMaterialReference::LuMaterialReference(const LuWChar *nodeName)
    : LuNode(nodeName, false)
    , reference(nullptr)
{
    SetType(u"LuMaterialReference");
}

LuMaterialReference::~LuMaterialReference() = default;

// Passes the variable on by name alone: if two materials named "steel" are in reach, the first one
// found is bound, even when the other was given. With null the name stays and the search is
// repeated.
void LuMaterialReference::SetReference(LuMaterialVariable *variable)
{
    if (variable)
        SetName(variable->GetName().GetBuffer());
    Update(LU_NODE_UPDATE_GENERAL, this);
}

void LuMaterialReference::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    if (updateType == LU_NODE_UPDATE_RENAME && sender &&
        sender == static_cast<LuNode *>(reference)) {
        SetName(reference->GetName().GetBuffer());
        LuNode::Update(updateType, sender);
        return;
    }
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->IsKindOf(u"LuMaterialVariable"))) {
        // Cleared first, so that a missing workspace leaves no pointer to an earlier variable; a
        // failed search gives null as well.
        reference = nullptr;
        ILuApplication *app = getLuApp();
        if (app && app->GetWorkspace())
            reference = dynamic_cast<LuMaterialVariable *>(
                SearchBackForNodeTypeNamed(u"LuMaterialVariable", name.GetBuffer()));
    }
    LuNode::Update(updateType, sender);
}

LuNode *LuMaterialReference::Clone(bool copyDescription)
{
    LuMaterialReference *copy = new (std::nothrow) LuMaterialReference();
    if (copy)
        CopyBranch(copy, true, copyDescription);
    return copy;
}

const LuWChar *LuMaterialReference::GetDescription()
{
    descriptionText = name;
    if (!reference)
        descriptionText += u": invalid Material reference";
    return descriptionText.GetBuffer();
}

bool LuMaterialReference::IsNodeValid()
{
    return reference && LuNode::IsNodeValid();
}

void LuMaterialReference::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuMaterialReference *copy = dynamic_cast<LuMaterialReference *>(dest);
    if (copy && copy != this)
        copy->reference = nullptr;
}

bool LuMaterialReference::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path,
                                      const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    reference = nullptr;
    return true;
}

LuNode *LuMaterialReference::GetReference() const
{
    return reference;
}
