/*
 * Binds by name to a light variable found in the tree. The name is the lasting link and the
 * pointer a cache that Update looks up again, so a change of name or of the variables in reach
 * takes effect at the next such update. A search that finds nothing, or a host with no workspace,
 * leaves the reference unbound and therefore invalid.
 */
#include "LuLightReference.h"

#include "ILuApplication.h"
#include "LuLightVariable.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuLightReference);

LuLightReference::LuLightReference()
    : reference(nullptr)
{
    SetType(u"LuLightReference");
    name = u"light";
}

LuLightReference::LuLightReference(const LuWChar *nodeName)
    : LuNode(nodeName, false)
    , reference(nullptr)
{
    SetType(u"LuLightReference");
}

LuLightReference::~LuLightReference() = default;

// The pointer given is not stored: the search by name decides, so a nearer light variable of the
// same name wins. Null keeps the current name and just binds again.
void LuLightReference::SetReference(LuLightVariable *variable)
{
    if (variable)
        SetName(variable->GetName().GetBuffer());
    Update(LU_NODE_UPDATE_GENERAL, this);
}

void LuLightReference::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // Takes the new name before any search: when a bound "sun" becomes "moon", looking up "sun"
    // would miss it. The sender check also keeps a null sender from matching an unbound reference,
    // which would be dereferenced next.
    if (updateType == LU_NODE_UPDATE_RENAME && sender &&
        sender == static_cast<LuNode *>(reference)) {
        SetName(reference->GetName().GetBuffer());
        LuNode::Update(updateType, sender);
        return;
    }
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->IsKindOf(u"LuLightVariable"))) {
        reference = nullptr;
        ILuApplication *app = getLuApp();
        if (app && app->GetWorkspace())
            reference = dynamic_cast<LuLightVariable *>(
                SearchBackForNodeTypeNamed(u"LuLightVariable", name.GetBuffer()));
    }
    LuNode::Update(updateType, sender);
}

LuNode *LuLightReference::Clone(bool copyDescription)
{
    LuLightReference *copy = new (std::nothrow) LuLightReference();
    if (copy)
        CopyBranch(copy, true, copyDescription);
    return copy;
}

const LuWChar *LuLightReference::GetDescription()
{
    descriptionText = name;
    if (!reference)
        descriptionText += u": invalid Light reference";
    return descriptionText.GetBuffer();
}

bool LuLightReference::IsNodeValid()
{
    return reference && LuNode::IsNodeValid();
}

void LuLightReference::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuLightReference *copy = dynamic_cast<LuLightReference *>(dest);
    if (copy && copy != this)
        copy->reference = nullptr;
}

bool LuLightReference::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    reference = nullptr;
    return true;
}

LuNode *LuLightReference::GetReference() const
{
    return reference;
}
