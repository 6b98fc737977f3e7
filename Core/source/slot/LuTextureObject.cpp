/*
 * Manages a texture stage whose content is its child nodes: one texture reference and a set of
 * states. Rebuild derives the reference pointer and the two state lists from the children, and the
 * find methods read those lists. Each method here that adds or deletes a child therefore calls
 * Rebuild afterwards. Replacements keep the old child until the new one is accepted and put it
 * back if it is refused.
 */
#include "LuTextureObject.h"

#include "ILuApplication.h"
#include "LuNodeXMLValues.h"
#include "LuReplaceChild.h"
#include "LuState.h"
#include "LuTextureReference.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuTextureObject);

namespace {

bool HasUsage(const LuState *state, const LuWChar *usage)
{
    // Null is accepted so that the result of a failed cast can be passed in directly.
    return state && state->GetUsage() == usage;
}

// The child that follows child among node's children; null for the last one.
LuNode *NextSibling(LuNode *node, LuNode *child)
{
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if (*it == child) {
            // Stepped past child before the comparison, so the end iterator is not dereferenced
            // when child is last.
            ++it;
            return it == node->EndChildren() ? nullptr : *it;
        }
    return nullptr;
}

} // namespace

LuTextureObject::LuTextureObject()
    : stageIndex(0)
    , textureReference(nullptr)
    , vertexTexture(false)
{
    LuNode::SetType(u"LuTextureObject");
    name = u"Texture 0";
}

LuTextureObject::LuTextureObject(bool isVertexTexture, int stage, const LuWChar *apiName)
    : LuTextureObject()
{
    vertexTexture = isVertexTexture;
    stageIndex = stage;
    SetAPI(apiName ? apiName : u"", false);
    name.Format(u"Texture %d", stage);
}

LuTextureObject::~LuTextureObject()
{
    textureStageStates.RemoveAll();
    samplerStates.RemoveAll();
    textureReference = nullptr;
}

void LuTextureObject::Rebuild()
{
    textureReference = nullptr;
    textureStageStates.RemoveAll();
    samplerStates.RemoveAll();
    for (iterator it = children.Begin(); it != children.End(); ++it) {
        // The first reference child wins; a later one fails the LuState cast below and lands in
        // neither list.
        if (!textureReference)
            if (LuTextureReference *ref = dynamic_cast<LuTextureReference *>(*it)) {
                textureReference = ref;
                continue;
            }
        LuState *state = dynamic_cast<LuState *>(*it);
        // A state with another usage stays a child but is on neither list, so the find and delete
        // methods do not see it, though GetDescription still prints it.
        if (HasUsage(state, u"SAMPLER_STATE"))
            samplerStates.PushBack(state);
        else if (HasUsage(state, u"TEXTURE_STATE"))
            textureStageStates.PushBack(state);
    }
    // Taken from the nearest LuEffect ancestor and then kept: once the API is filled, later
    // rebuilds skip this walk, even under another effect. If the effect's own API is empty, the
    // next rebuild tries again.
    if (api.GetLength() == 0)
        for (LuNode *p = parent; p; p = p->GetParent())
            if (p->IsKindOf(u"LuEffect")) {
                SetAPI(p->GetAPI().GetBuffer(), false);
                break;
            }
}

void LuTextureObject::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->GetParent() == this))
        Rebuild();
    LuNode::Update(updateType, sender);
}

bool LuTextureObject::ReplaceReference(LuTextureReference *ref)
{
    LuTextureReference *old = nullptr;
    // Looks through the children themselves, because textureReference is only as fresh as the last
    // Rebuild.
    for (iterator it = children.Begin(); it != children.End(); ++it)
        if ((old = dynamic_cast<LuTextureReference *>(*it)) != nullptr)
            break;
    // Setting the present reference again succeeds without change; going on would remove and
    // finally delete the very node passed in.
    if (old == ref)
        return true;
    if (!old) {
        bool added = AddChild(ref);
        Rebuild();
        return added;
    }
    // The old reference makes room (the rules allow one) but is kept until the new one is in;
    // when the new one is refused the old one goes back to its place as it was.
    LuNode *next = NextSibling(this, old);
    // After this, old has no place among the children, so its successor had to be read beforehand.
    // With the children reference, A, B the successor is A, and the new reference goes in before A
    // again.
    RemoveChild(old);
    if (!AddChild(ref, next)) {
        // Put straight into the child list instead of through AddChild, so that the old reference
        // cannot be refused in turn. A null successor means it was the last child.
        if (next)
            children.Insert(children.Find(next), old);
        else
            children.PushBack(old);
        // The direct insertion does not set the parent link, so it is restored by hand.
        old->SetParent(this);
        Rebuild();
        return false;
    }
    delete old;
    // Until this runs, textureReference may still point at the node just deleted.
    Rebuild();
    return true;
}

bool LuTextureObject::AddTextureReference(LuTextureReference *ref)
{
    return ref && ReplaceReference(ref);
}

void LuTextureObject::DeleteTextureReference()
{
    LuTextureReference *old = textureReference;
    // Cleared before the deletion so that the member does not point at a freed node. The closing
    // Rebuild picks up another reference child, if there is one.
    textureReference = nullptr;
    if (old)
        DeleteChild(old);
    Rebuild();
}

void LuTextureObject::Initialize()
{
    // If memory runs out the allocation gives null instead of throwing, and the object keeps the
    // reference it had.
    LuTextureReference *ref = new (std::nothrow) LuTextureReference(u"basemap");
    if (ref && !ReplaceReference(ref))
        delete ref;
}

LuState *LuTextureObject::FindState(LuLinkedList<LuState *> &list, uint32_t state)
{
    // Only the list passed in is searched, so a sampler state and a texture-stage state with equal
    // numbers do not get mixed up.
    for (state_iterator it = list.Begin(); it != list.End(); ++it)
        if ((*it)->GetStateType() == state)
            return *it;
    return nullptr;
}

LuState *LuTextureObject::FindTextureStageState(uint32_t state)
{
    return FindState(textureStageStates, state);
}

LuState *LuTextureObject::FindSamplerState(uint32_t state)
{
    return FindState(samplerStates, state);
}

void LuTextureObject::DeleteTextureStageState(uint32_t state)
{
    // The list serves to find the state, but deletion goes through the tree; Rebuild then drops
    // the stale pointer. Of two states with the same identifier, the second remains.
    if (LuState *found = FindState(textureStageStates, state)) {
        DeleteChild(found);
        Rebuild();
    }
}

void LuTextureObject::DeleteSamplerState(uint32_t state)
{
    if (LuState *found = FindState(samplerStates, state)) {
        DeleteChild(found);
        Rebuild();
    }
}

bool LuTextureObject::AddState(LuState *state, const LuWChar *usage, LuLinkedList<LuState *> &list)
{
    // This also rejects null, which the call to GetStateType below depends on.
    if (!HasUsage(state, usage))
        return false;
    // The old state of that identifier makes room, but is deleted only once the new one is in;
    // a refused state leaves the old one in its place.
    bool added = LuEffectTree::ReplaceChild(
        this, FindState(list, state->GetStateType()), state,
        [this](LuNode *fresh) { return AddChild(fresh, nullptr); },
        [this](LuNode *old, LuNode *next) {
            // Undoes the removal after a refusal: old returns before its former successor, or to
            // the end if it had none. As in ReplaceReference, the parent link is set by hand.
            children.Insert(next ? children.Find(next) : children.End(), old);
            old->SetParent(this);
            Rebuild();
        });
    // Needed after success too, since the list may still hold the replaced state.
    Rebuild();
    return added;
}

bool LuTextureObject::AddTextureStageState(LuState *state)
{
    return AddState(state, u"TEXTURE_STATE", textureStageStates);
}

bool LuTextureObject::AddSamplerState(LuState *state)
{
    return AddState(state, u"SAMPLER_STATE", samplerStates);
}

bool LuTextureObject::IsNodeValid()
{
    return textureReference && textureReference->IsNodeValid() && LuNode::IsNodeValid();
}

const LuWChar *LuTextureObject::GetDescription()
{
    const LuWChar *kind = vertexTexture ? u"Vertex Texture Stage" : u"Texture Stage";
    // Stage 2 without a reference or states reads "Texture Stage 2" and, on a second line, "no
    // associated texture reference".
    if (textureReference)
        descriptionText.Format(u"%s %d\n%s", kind, stageIndex, textureReference->GetDescription());
    else
        descriptionText.Format(u"%s %d\nno associated texture reference", kind, stageIndex);
    for (iterator it = children.Begin(); it != children.End(); ++it)
        if ((*it)->IsKindOf(u"LuState")) {
            descriptionText += u"\n";
            descriptionText += (*it)->GetDescription();
        }
    return descriptionText.GetBuffer();
}

LuNode *LuTextureObject::Clone(bool copyDescription)
{
    return CloneAs<LuTextureObject>(copyDescription);
}

void LuTextureObject::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuTextureObject *copy = dynamic_cast<LuTextureObject *>(dest);
    // Copying onto itself would clear this object's own reference pointer below.
    if (!copy || copy == this)
        return;
    copy->vertexTexture = vertexTexture;
    copy->stageIndex = stageIndex;
    copy->textureReference = nullptr;
}

bool LuTextureObject::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    textureReference = nullptr;
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    // Without a stage index the load fails as a whole.
    if (!xml || !GetInt(xml, doc, path, u"STATE_INDEX", &stageIndex))
        return false;
    // The result is ignored, so a document without this flag still loads.
    GetBool(xml, doc, path, u"VERTEX_TEXTURE", &vertexTexture);
    return true;
}

bool LuTextureObject::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuNode::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    // The chain stops at the first value that cannot be written and reports failure.
    return xml && AddInt(xml, doc, path, u"STATE_INDEX", stageIndex) &&
           AddBool(xml, doc, path, u"VERTEX_TEXTURE", vertexTexture);
}
