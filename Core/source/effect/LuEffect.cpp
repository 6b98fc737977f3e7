/*
 * Keeps an effect's passes in index order and remembers which of its cameras is active. The
 * children are the source; passes and activeCamera are caches without ownership that Update
 * rebuilds from them, so lookups see a change only after an update. Saves and copies carry the
 * camera's name, which the next rebuild turns back into a pointer. AddChild makes room among the
 * pass indices before a pass goes in, and the rebuild closes any gaps.
 */
#include "LuEffect.h"

#include "ILuApplication.h"
#include "LuCamera.h"
#include "LuNodeXMLValues.h"
#include "LuPass.h"

#include <new>
#include <string>
#include <vector>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuEffect);

LuEffect::LuEffect()
    : activeCamera(nullptr)
{
    // The qualified call matters: LuEffect's own SetType would give "LuEffect.LuEffect". The
    // derived constructors do go through it and get, for example, "LuEffect.LuDirectXEffect".
    LuNode::SetType(u"LuEffect");
}

LuEffect::~LuEffect()
{
    passes.RemoveAll();
    activeCamera = nullptr;
}

void LuEffect::SetType(const LuWChar *typeText)
{
    std::u16string chain = u"LuEffect.";
    if (typeText)
        chain += typeText;
    LuNode::SetType(chain.c_str());
}

void LuEffect::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    bool rebuild = updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
                   (sender && (sender->IsKindOf(u"LuPass") || sender->IsKindOf(u"LuCamera")) &&
                    sender->GetParent() == this);
    if (rebuild) {
        // A renamed active camera stays active: its stored name follows the rename. A camera
        // that is no longer a child leaves the name behind.
        if (activeCamera && IsChild(activeCamera))
            activeCameraName = activeCamera->GetName();

        passes.RemoveAll();
        LuNode *previousCamera = activeCamera;
        activeCamera = nullptr;
        // Of two cameras with the active name, the first in child order wins. An empty name
        // matches none, which is how a cleared selection stays cleared.
        for (iterator it = BeginChildren(); it != EndChildren(); ++it) {
            LuNode *child = *it;
            if (child->IsKindOf(u"LuPass"))
                passes.PushBack(static_cast<LuPass *>(child));
            else if (!activeCamera && child->IsKindOf(u"LuCamera") &&
                     activeCameraName.GetLength() > 0 &&
                     child->GetName() == activeCameraName.GetBuffer())
                activeCamera = child;
        }
        // Camera references bind through GetActiveCamera, so the children are told only once the
        // new pointer is in place.
        if (activeCamera != previousCamera)
            UpdateAllChildren(LU_NODE_UPDATE_GENERAL, this);

        // Exchange sort by ascending pass index.
        std::vector<LuPass *> sorted;
        for (pass_iterator it = passes.Begin(); it != passes.End(); ++it)
            sorted.push_back(*it);
        // Each round brings the smallest remaining index to place i: 2, 0, 1 becomes 0, 2, 1 and
        // then 0, 1, 2. Equal indices are not swapped with each other, but they can change order
        // when a smaller one trades places with the first of them.
        for (size_t i = 0; i < sorted.size(); ++i) {
            for (size_t j = i + 1; j < sorted.size(); ++j) {
                if (!sorted[i] || !sorted[j])
                    continue;
                if (sorted[j]->GetPassIndex() < sorted[i]->GetPassIndex())
                    std::swap(sorted[i], sorted[j]);
            }
        }
        passes.RemoveAll();
        for (LuPass *pass : sorted)
            passes.PushBack(pass);
        ReOrderPassIndices();
    }
    LuNode::Update(updateType, sender);
}

bool LuEffect::AddChild(LuNode *child, LuNode *before)
{
    if (child && child->IsKindOf(u"LuPass") && !IsChild(child)) {
        // With passes 0, 1 and 2, a new pass of index 1 moves the old 1 and 2 to 2 and 3 and takes
        // the free place; otherwise it would tie with the old 1. A negative index moves nothing
        // and sorts to the front at the next rebuild. The owner test comes first, so a pass it
        // turns down changes no index.
        int newIndex = static_cast<LuPass *>(child)->GetPassIndex();
        if (newIndex >= 0 &&
            IsValidOwner(child->GetTypeChain().GetBuffer(), child->GetAPI().GetBuffer(), nullptr)) {
            std::vector<LuPass *> shifted;
            for (pass_iterator it = passes.Begin(); it != passes.End(); ++it)
                if (*it && (*it)->GetPassIndex() >= newIndex) {
                    (*it)->SetPassIndex((*it)->GetPassIndex() + 1);
                    shifted.push_back(*it);
                }
            // The node base may still refuse the pass (its insertion point, its subtree's API):
            // the passes moved up for it go back.
            if (LuNode::AddChild(child, before))
                return true;
            for (LuPass *pass : shifted)
                pass->SetPassIndex(pass->GetPassIndex() - 1);
            return false;
        }
    }
    return LuNode::AddChild(child, before);
}

int LuEffect::GetNumEnabledPasses() const
{
    int count = 0;
    for (const_pass_iterator it = passes.Begin(); it != passes.End(); ++it)
        if (*it && (*it)->IsEnabled())
            ++count;
    return count;
}

LuPass *LuEffect::GetPass(int passIndex)
{
    for (pass_iterator it = passes.Begin(); it != passes.End(); ++it)
        if (*it && (*it)->GetPassIndex() == passIndex)
            return *it;
    return nullptr;
}

LuPass *LuEffect::GetPass(const LuWChar *passName)
{
    if (!passName)
        return nullptr;
    for (pass_iterator it = passes.Begin(); it != passes.End(); ++it)
        if (*it && (*it)->GetName() == passName)
            return *it;
    return nullptr;
}

LuPass *LuEffect::GetPass(LuNode *node)
{
    if (!node)
        return nullptr;
    for (pass_iterator it = passes.Begin(); it != passes.End(); ++it)
        if (*it && (*it)->IsParentOf(node))
            return *it;
    return nullptr;
}

bool LuEffect::AddPass(LuPass *pass)
{
    if (!pass)
        return false;
    if (!AddChild(pass, nullptr)) {
        delete pass;
        return false;
    }
    return true;
}

void LuEffect::ReOrderPassIndices()
{
    // Numbers follow list position, so the list must be sorted already: 0, 2, 5 become 0, 1, 2.
    // Null entries use up no number.
    int index = 0;
    for (pass_iterator it = passes.Begin(); it != passes.End(); ++it)
        if (*it)
            (*it)->SetPassIndex(index++);
}

LuCamera *LuEffect::GetActiveCamera() const
{
    return static_cast<LuCamera *>(activeCamera);
}

void LuEffect::SetActiveCamera(LuCamera *camera)
{
    LuNode *node = camera;
    if (!node) {
        activeCamera = nullptr;
        // The name has to go too, because the update below looks the camera up by name and would
        // find the old one again.
        activeCameraName.Empty();
    } else if (IsChild(node)) {
        activeCamera = node;
        activeCameraName = node->GetName();
    }
    UpdateAll(LU_NODE_UPDATE_GENERAL, this);
}

const LuWChar *LuEffect::GetDescription()
{
    std::u16string text = u"Effect: ";
    text += GetName().GetBuffer();
    descriptionText = text.c_str();
    return descriptionText.GetBuffer();
}

LuNode *LuEffect::Clone(bool copyDescription)
{
    return CloneAs<LuEffect>(copyDescription);
}

void LuEffect::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    // The pointer leads to a child of the source, so only the name goes over; the copy finds its
    // own camera of that name at its next rebuild.
    if (LuEffect *effect = dynamic_cast<LuEffect *>(dest))
        effect->activeCameraName = activeCameraName;
}

bool LuEffect::SaveXMLData(LuXMLDocHandle doc, const LuWChar *elementPath)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml || !LuNode::SaveXMLData(doc, elementPath))
        return false;
    return xml->AddAttribute(doc, elementPath, u"ACTIVE_CAMERA", activeCameraName.GetBuffer());
}

bool LuEffect::LoadXMLData(LuXMLDocHandle doc, const LuWChar *elementPath, const LuWChar *version)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml || !LuNode::LoadXMLData(doc, elementPath, version))
        return false;
    LuString<LuWChar> value;
    // Without the attribute the present name stays and the load still succeeds.
    if (xml->GetAttribute(doc, elementPath, u"ACTIVE_CAMERA", &value))
        activeCameraName = value;
    return true;
}

// --- concrete effects ---

LuDirectXEffect::LuDirectXEffect()
{
    SetType(u"LuDirectXEffect");
    SetAPI(u"D3D", false);
}

LuDirectXEffect::LuDirectXEffect(const LuWChar *effectName)
    : LuDirectXEffect()
{
    // Type and API are already set by the delegated constructor. The member is assigned directly,
    // without going through SetName.
    name = effectName;
}

LuNode *LuDirectXEffect::Clone(bool copyDescription)
{
    return CloneAs<LuDirectXEffect>(copyDescription);
}

LuOpenGLEffect::LuOpenGLEffect()
{
    SetType(u"LuOpenGLEffect");
    SetAPI(u"OpenGL", false);
}

LuOpenGLEffect::LuOpenGLEffect(const LuWChar *effectName)
    : LuOpenGLEffect()
{
    name = effectName;
}

LuNode *LuOpenGLEffect::Clone(bool copyDescription)
{
    return CloneAs<LuOpenGLEffect>(copyDescription);
}
