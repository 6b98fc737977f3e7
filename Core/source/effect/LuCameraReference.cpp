/*
 * Binds a node to a camera elsewhere in the effect tree and keeps that pointer fresh while the
 * tree changes. The setters record a name or a flag and then send themselves a general update,
 * which Update turns into a call of Bind, where the camera is looked up. The pointer is neither
 * owned, saved nor copied.
 */
#include "LuCameraReference.h"

#include "LuCamera.h"
#include "LuEffect.h"
#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuCameraReference);

LuCameraReference::LuCameraReference()
    : reference(nullptr)
    , useActiveCamera(false)
{
    SetType(u"LuCameraReference");
    name = u"Camera";
}

LuCameraReference::LuCameraReference(const LuWChar *nodeName)
    : LuNode(nodeName, false)
    , reference(nullptr)
    , useActiveCamera(false)
{
    SetType(u"LuCameraReference");
}

LuCameraReference::~LuCameraReference() = default;

void LuCameraReference::SetReference(LuCamera *camera)
{
    // Only the name is taken from the camera. Bind then searches for that name, so a nearer camera
    // of the same name is the one bound. Null keeps the current name and searches again.
    if (camera)
        SetName(camera->GetName().GetBuffer());
    Update(LU_NODE_UPDATE_GENERAL, this);
}

void LuCameraReference::SetUseActiveCamera(bool flag)
{
    useActiveCamera = flag;
    Update(LU_NODE_UPDATE_GENERAL, this);
}

void LuCameraReference::Bind()
{
    // Cleared first, so a search that finds nothing leaves the reference unbound instead of
    // holding a camera that may be gone. In active-camera mode the name plays no part.
    reference = nullptr;
    if (useActiveCamera) {
        LuEffect *effect = dynamic_cast<LuEffect *>(GetNodeParent(u"LuEffect"));
        if (effect)
            reference = effect->GetActiveCamera();
        return;
    }
    reference = dynamic_cast<LuCamera *>(SearchBackForNodeTypeNamed(u"LuCamera", name.GetBuffer()));
}

void LuCameraReference::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // The camera already has its new name here, so a search by the stored one would miss it; the
    // pointer identifies it instead. Testing sender for null keeps an unbound reference from
    // matching a null sender.
    if (updateType == LU_NODE_UPDATE_RENAME && sender && sender == reference) {
        SetName(reference->GetName().GetBuffer());
        LuNode::Update(updateType, sender);
        return;
    }
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->IsKindOf(u"LuCamera")))
        Bind();
    LuNode::Update(updateType, sender);
}

LuNode *LuCameraReference::Clone(bool copyDescription)
{
    return CloneAs<LuCameraReference>(copyDescription);
}

const LuWChar *LuCameraReference::GetDescription()
{
    if (reference) {
        descriptionText = u"References ";
        descriptionText += reference->GetName();
    } else {
        descriptionText = u"Invalid camera reference";
    }
    return descriptionText.GetBuffer();
}

bool LuCameraReference::IsNodeValid()
{
    return reference && LuNode::IsNodeValid();
}

void LuCameraReference::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuCameraReference *copy = dynamic_cast<LuCameraReference *>(dest);
    // The copy may land in another tree, which has its own cameras. The self test keeps a copy
    // onto itself from unbinding the node.
    if (copy && copy != this) {
        copy->useActiveCamera = useActiveCamera;
        copy->reference = nullptr;
    }
}

bool LuCameraReference::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    reference = nullptr;
    LuString<LuWChar> text;
    useActiveCamera =
        Manager()->GetAttribute(doc, path, u"USE_ACTIVE_CAMERA", &text) && ParseBool(text);
    return true;
}

bool LuCameraReference::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    return LuNode::SaveXMLData(doc, path) &&
           AddBool(Manager(), doc, path, u"USE_ACTIVE_CAMERA", useActiveCamera);
}
