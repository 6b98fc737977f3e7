/*
 * Binds by name instead of holding a fixed link: the node's own name is the search key, and each
 * qualifying update looks up the model again. The pointer is only a cache of the last search, so
 * loading and copying clear it and leave a later update to fill it. SetReference follows the same
 * path, so the node ends up with the model the search finds, which need not be the one passed in.
 */
#include "LuModelReference.h"

#include "LuModelData.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuModelReference);

LuModelReference::LuModelReference()
    : reference(nullptr)
{
    LuNode::SetType(u"LuModelReference");
    name = u"Model";
}

LuModelReference::LuModelReference(const LuWChar *nodeName)
    : LuModelReference()
{
    if (nodeName)
        name = nodeName;
}

LuModelReference::~LuModelReference() = default;

void LuModelReference::SetReference(LuModelData *model)
{
    if (model)
        SetName(model->GetName().GetBuffer());
    Update(LU_NODE_UPDATE_GENERAL, this);
}

void LuModelReference::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // This case must come before the rebinding below. The sender is a model, so the search would
    // otherwise run with the old name and lose the binding.
    if (updateType == LU_NODE_UPDATE_RENAME && sender && sender == reference) {
        SetName(sender->GetName().GetBuffer());
        LuNode::Update(updateType, sender);
        return;
    }
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->IsKindOf(u"LuModelData"))) {
        LuNode *found = SearchBackForNodeTypeNamed(u"LuModelData", name.GetBuffer());
        // A failed search stores null here, which drops the previous model instead of keeping a
        // pointer that no longer matches the name.
        reference = dynamic_cast<LuModelData *>(found);
    }
    LuNode::Update(updateType, sender);
}

bool LuModelReference::IsNodeValid()
{
    return reference && reference->IsNodeValid() && LuNode::IsNodeValid();
}

const LuWChar *LuModelReference::GetDescription()
{
    if (!reference)
        descriptionText = u"Invalid model reference";
    else if (reference->GetFileName().GetLength() > 0)
        descriptionText.Format(u"\"%s\"", reference->GetFileName().GetBuffer());
    else
        descriptionText.Format(u"References %s model with no associated file",
                               reference->GetName().GetBuffer());
    return descriptionText.GetBuffer();
}

LuNode *LuModelReference::Clone(bool copyDescription)
{
    return CloneAs<LuModelReference>(copyDescription);
}

void LuModelReference::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    // The copy may sit in another tree, where the same name can lead to a different model.
    if (LuModelReference *copy = dynamic_cast<LuModelReference *>(dest))
        copy->reference = nullptr;
}

bool LuModelReference::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    reference = nullptr;
    return LuNode::LoadXMLData(doc, path, version);
}

bool LuModelReference::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    return LuNode::SaveXMLData(doc, path);
}
