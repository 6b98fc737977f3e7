/*
 * Sorts a pass's children into caches: one pointer each for the shaders, references and state
 * block, and slot-ordered lists for textures, lights, materials and render targets. The child list
 * is the source; Update rebuilds the caches from it and numbers each list from 0 without gaps, and
 * the getters read the caches. AddChild shifts neighbours up to free the slot of an indexed child.
 * The typed add methods go through ReplaceChild, which puts the old child and the saved slot
 * indices back when the new node is refused.
 */
#include "LuPass.h"

#include "ILuApplication.h"
#include "LuCameraReference.h"
#include "LuLightObject.h"
#include "LuMaterialObject.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuNodeXMLValues.h"
#include "LuRenderStateBlock.h"
#include "LuRenderTarget.h"
#include "LuReplaceChild.h"
#include "LuShader.h"
#include "LuStr.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuTextureObject.h"
#include "LuUnicode.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuPass);

namespace {

// Stage index of a texture object, slot index of a light or material object or render target;
// 0 for a node without a slot. A pass is not one of the children numbered here.
int SlotOf(const LuNode *node)
{
    // A node without a slot and a node in slot 0 give the same answer, so callers that must tell
    // them apart ask HasSlot first.
    int slot = 0;
    return node && !node->IsKindOf(u"LuPass") && node->GetSlotIndex(&slot) ? slot : 0;
}

// Stores only; nothing for a node without a slot.
void SetSlotOf(LuNode *node, int index)
{
    // The value read is discarded; the call only finds out whether the node has a slot to store
    // to.
    int slot = 0;
    if (node && !node->IsKindOf(u"LuPass") && node->GetSlotIndex(&slot))
        node->SetSlotIndex(index);
}

// False for anything that is not a pixel shader.
bool IsPixelShader(LuNode *node)
{
    // The cast gives null for a null node, which keeps the IsKindOf call after it from being
    // reached.
    const LuShader *shader = dynamic_cast<const LuShader *>(node);
    return shader && node->IsKindOf(u"LuShader") && shader->IsPixelShader();
}

// False for anything that is not a texture object marked as a vertex texture.
bool IsVertexTexture(const LuNode *node)
{
    return node && node->IsKindOf(u"LuTextureObject") && node->IsVertexStageNode();
}

// Exchange sort by ascending slot index: for each position, every later entry with a smaller
// index is exchanged with it. Equal indices need not keep their order.
template <class T> void SortBySlot(LuLinkedList<T *> *list)
{
    // Slots 2, 0, 1 become 0, 2, 1 in the first round and 0, 1, 2 in the second. With A and B both
    // at 1 and C at 0, C is exchanged with A and the result is C, B, A: the equal pair has changed
    // places.
    std::vector<T *> items;
    for (typename LuLinkedList<T *>::iterator it = list->Begin(); it != list->End(); ++it)
        items.push_back(*it);
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (items[i] && items[j] && SlotOf(items[j]) < SlotOf(items[i]))
                std::swap(items[i], items[j]);
    // Only the cache is reordered; the children keep their order in the tree.
    list->RemoveAll();
    for (T *item : items)
        list->PushBack(item);
}

// Gives out 0, 1, 2 and so on in list order, which closes gaps: slots 0, 2, 5 become 0, 1, 2. The
// list has to be sorted beforehand, or objects would trade slots. A null entry uses up no number.
template <class T> void Renumber(LuLinkedList<T *> *list)
{
    int index = 0;
    for (typename LuLinkedList<T *>::iterator it = list->Begin(); it != list->End(); ++it)
        if (*it)
            SetSlotOf(*it, index++);
}

// Makes room for a new object of slot index `index`: every cached one at that index or above
// moves up by one.
template <class T> void ShiftFrom(LuLinkedList<T *> *list, int index)
{
    // With slots 0, 1, 2 and index 1 the result is 0, 2, 3, leaving 1 free. Without this the new
    // object would tie with the old one, and the sort does not keep ties in order.
    for (typename LuLinkedList<T *>::iterator it = list->Begin(); it != list->End(); ++it)
        if (*it && SlotOf(*it) >= index)
            SetSlotOf(*it, SlotOf(*it) + 1);
}

template <class T> T *FindBySlot(LuLinkedList<T *> *list, int index)
{
    for (typename LuLinkedList<T *>::iterator it = list->Begin(); it != list->End(); ++it)
        if (*it && SlotOf(*it) == index)
            return *it;
    return nullptr;
}

// Goes by node kind and does not check for null, so callers must pass a real node.
bool HasSlot(LuNode *node)
{
    return node->IsKindOf(u"LuTextureObject") || node->IsKindOf(u"LuLightObject") ||
           node->IsKindOf(u"LuMaterialObject") || node->IsKindOf(u"LuRenderTarget");
}

} // namespace

LuPass::LuPass()
    : LuPass(u"Pass 1", 0)
{}

LuPass::LuPass(const LuWChar *passName, int index)
    : LuNode(passName, false)
    , enabled(true)
    , passIndex(index)
    , pixelShader(nullptr)
    , vertexShader(nullptr)
    , streamMapReference(nullptr)
    , modelReference(nullptr)
    , renderStateBlock(nullptr)
    , cameraReference(nullptr)
    , modelResource(nullptr)
    , reportedMissingEffect(false)
{
    // The qualified call stores plain "LuPass"; this class's own SetType would turn it into
    // "LuPass.LuPass".
    LuNode::SetType(u"LuPass");
}

LuPass::~LuPass()
{
    ClearCaches();
}

void LuPass::SetType(const LuWChar *typeText)
{
    // "LuGLPass" becomes "LuPass.LuGLPass", so a derived pass passes just its own name. A null
    // text leaves "LuPass." alone.
    std::u16string chain = u"LuPass.";
    if (typeText)
        chain += typeText;
    LuNode::SetType(chain.c_str());
}

// Forgets the pointers without deleting anything, since the nodes are still children of the pass.
void LuPass::ClearCaches()
{
    pixelShader = nullptr;
    vertexShader = nullptr;
    streamMapReference = nullptr;
    modelReference = nullptr;
    renderStateBlock = nullptr;
    cameraReference = nullptr;
    textureObjects.RemoveAll();
    vertexTextureObjects.RemoveAll();
    lightObjects.RemoveAll();
    materialObjects.RemoveAll();
    renderTargets.RemoveAll();
}

void LuPass::AdoptEffectAPI()
{
    // An API that is already set stays. A pass that is not yet below an effect keeps its empty
    // one, and the next rebuild tries again.
    if (api.GetLength() > 0)
        return;
    if (LuNode *effect = GetNodeParent(u"LuEffect"))
        SetAPI(effect->GetAPI().GetBuffer(), false);
}

void LuPass::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    bool rebuild = updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
                   (sender && sender->GetParent() == this);
    if (rebuild) {
        // Has to come first: the single pointers below are filled only while null, so a stale one
        // would block the current child.
        ClearCaches();
        for (iterator it = BeginChildren(); it != EndChildren(); ++it) {
            LuNode *child = *it;
            if (child->IsKindOf(u"LuShader")) {
                // The first shader of each kind wins, and a shader that is not a pixel shader
                // counts as the vertex shader.
                bool pixel = IsPixelShader(child);
                if (pixel && !pixelShader)
                    pixelShader = child;
                else if (!pixel && !vertexShader)
                    vertexShader = child;
            } else if (child->IsKindOf(u"LuStreamMapReference")) {
                if (!streamMapReference)
                    streamMapReference = child;
            } else if (child->IsKindOf(u"LuModelReference")) {
                if (!modelReference)
                    modelReference = child;
            } else if (child->IsKindOf(u"LuRenderStateBlock")) {
                if (!renderStateBlock)
                    renderStateBlock = static_cast<LuRenderStateBlock *>(child);
            } else if (child->IsKindOf(u"LuCameraReference")) {
                if (!cameraReference)
                    cameraReference = child;
            } else if (child->IsKindOf(u"LuTextureObject")) {
                // Vertex textures have a list and a numbering of their own, so stage 0 can exist
                // once in each list.
                if (IsVertexTexture(child))
                    vertexTextureObjects.PushBack(static_cast<LuTextureObject *>(child));
                else
                    textureObjects.PushBack(static_cast<LuTextureObject *>(child));
            } else if (child->IsKindOf(u"LuLightObject")) {
                lightObjects.PushBack(static_cast<LuLightObject *>(child));
            } else if (child->IsKindOf(u"LuMaterialObject")) {
                materialObjects.PushBack(static_cast<LuMaterialObject *>(child));
            } else if (child->IsKindOf(u"LuRenderTarget")) {
                renderTargets.PushBack(static_cast<LuRenderTarget *>(child));
            }
        }
        // Each list is sorted before it is numbered, because numbers follow list order. Both
        // texture lists must be sorted by the time ReOrderTextureObjectStageIndices runs, as it
        // numbers the two together.
        SortBySlot(&vertexTextureObjects);
        SortBySlot(&textureObjects);
        ReOrderTextureObjectStageIndices();
        SortBySlot(&lightObjects);
        ReOrderLightObjectStageIndices();
        SortBySlot(&materialObjects);
        ReOrderMaterialObjectStageIndices();
        SortBySlot(&renderTargets);
        ReOrderRenderTargetStageIndices();
        AdoptEffectAPI();
    }
    // Runs after the rebuild, so code reached from the node base finds the caches filled.
    LuNode::Update(updateType, sender);
}

bool LuPass::AddChild(LuNode *child, LuNode *before)
{
    // Null and existing children are left to the node base. An existing child must not reach the
    // shifting below, where it would move itself.
    if (!child || IsChild(child))
        return LuNode::AddChild(child, before);

    if (child->IsKindOf(u"LuShader")) {
        // A second shader of the same kind is turned away here. AddVertexShader and AddPixelShader
        // can still exchange one, because ReplaceChild takes the old shader out before trying the
        // new one.
        bool pixel = IsPixelShader(child);
        if ((pixel && pixelShader) || (!pixel && vertexShader))
            return false;
    } else if (HasSlot(child)) {
        int index = SlotOf(child);
        // Ownership is checked before any index moves, so a child the rules forbid disturbs
        // nothing. Such a child, or one with a negative index, goes to the plain add at the end
        // without shifting.
        if (index >= 0 &&
            IsValidOwner(child->GetTypeChain().GetBuffer(), child->GetAPI().GetBuffer(), nullptr)) {
            // The node base may still refuse the object (its insertion point, its subtree's
            // API): the indices moved for it then go back.
            std::vector<std::pair<LuNode *, int>> slots;
            for (iterator it = BeginChildren(); it != EndChildren(); ++it)
                if (HasSlot(*it))
                    slots.emplace_back(*it, SlotOf(*it));
            if (child->IsKindOf(u"LuTextureObject")) {
                if (IsVertexTexture(child))
                    ShiftFrom(&vertexTextureObjects, index);
                else
                    ShiftFrom(&textureObjects, index);
            } else if (child->IsKindOf(u"LuLightObject")) {
                ShiftFrom(&lightObjects, index);
            } else if (child->IsKindOf(u"LuMaterialObject")) {
                ShiftFrom(&materialObjects, index);
            } else {
                ShiftFrom(&renderTargets, index);
            }
            // The new object keeps its requested index until the next rebuild. Added at 7 to a
            // list holding 0 and 1, it is then sorted last and renumbered to 2.
            if (LuNode::AddChild(child, before))
                return true;
            for (const std::pair<LuNode *, int> &slot : slots)
                SetSlotOf(slot.first, slot.second);
            return false;
        }
    }
    return LuNode::AddChild(child, before);
}

bool LuPass::ReplaceChild(LuNode *old, LuNode *fresh)
{
    // Removing the old node and trying the new one renumber the indexed objects; a refusal puts
    // every index back as it was.
    std::vector<std::pair<LuNode *, int>> slots;
    // Taken before the old node is removed, as that removal can already renumber the objects left
    // behind. The old node's own index is saved too.
    for (iterator it = BeginChildren(); it != EndChildren(); ++it)
        if (HasSlot(*it))
            slots.emplace_back(*it, SlotOf(*it));
    bool added = LuEffectTree::ReplaceChild(
        this, old, fresh, [this](LuNode *node) { return AddChild(node, nullptr); },
        [this, &slots](LuNode *child, LuNode *next) {
            // The indices go back before the child does: the update sent by PutChildBack sorts by
            // them, and shifted values could give another order.
            for (const std::pair<LuNode *, int> &slot : slots)
                SetSlotOf(slot.first, slot.second);
            PutChildBack(child, next);
        });
    if (!added) {
        // A refusal of a node that replaced nothing may still have shifted indices.
        for (const std::pair<LuNode *, int> &slot : slots)
            SetSlotOf(slot.first, slot.second);
    }
    return added;
}

void LuPass::PutChildBack(LuNode *child, LuNode *next)
{
    // Inserts straight into the child list, past the checks and shifts of AddChild, since this
    // node was a child before. A null next means it goes to the end.
    children.Insert(next ? children.Find(next) : children.End(), child);
    // While the host is busy no update is sent from here, so the caches wait for the next rebuild.
    if (!LuHostIsBusy())
        UpdateAll(LU_NODE_UPDATE_GENERAL, this);
}

bool LuPass::IsNodeValid()
{
    // A pass needs both a stream map reference and a model reference, each valid itself. Shaders
    // are not checked here.
    if (!streamMapReference || !streamMapReference->IsNodeValid())
        return false;
    if (!modelReference || !modelReference->IsNodeValid())
        return false;
    return LuNode::IsNodeValid();
}

// --- shaders ---

LuShader *LuPass::GetPixelShader() const
{
    // The cast holds because Update stores only nodes of kind LuShader in this pointer.
    return static_cast<LuShader *>(pixelShader);
}

LuShader *LuPass::GetVertexShader() const
{
    return static_cast<LuShader *>(vertexShader);
}

LuShader *LuPass::GetShader(const LuWChar *shaderName)
{
    if (!shaderName)
        return nullptr;
    // If both shaders have the same name, the vertex shader is returned.
    if (vertexShader && vertexShader->GetName() == shaderName)
        return GetVertexShader();
    if (pixelShader && pixelShader->GetName() == shaderName)
        return GetPixelShader();
    return nullptr;
}

bool LuPass::AddVertexShader(LuShader *shader)
{
    if (!shader)
        return false;
    // The cached shader is the one to be replaced. When it is null this is a plain add.
    return ReplaceChild(vertexShader, shader);
}

bool LuPass::AddPixelShader(LuShader *shader)
{
    if (!shader)
        return false;
    return ReplaceChild(pixelShader, shader);
}

// --- references and the state block ---

LuStreamMapReference *LuPass::GetStreamMapReference() const
{
    return static_cast<LuStreamMapReference *>(streamMapReference);
}

bool LuPass::AddStreamMappingReference(LuStreamMapReference *reference)
{
    if (!reference)
        return false;
    if (!ReplaceChild(streamMapReference, reference))
        return false;
    // Set directly, so GetStreamMap sees the new reference even if no update has rebuilt the
    // caches.
    streamMapReference = reference;
    return true;
}

LuStreamMap *LuPass::GetStreamMap() const
{
    // The cast passes a null pointer through, so a pass without a reference gives a null stream
    // map.
    const LuStreamMapReference *reference =
        dynamic_cast<const LuStreamMapReference *>(streamMapReference);
    return reference ? reference->GetReference() : nullptr;
}

LuModelReference *LuPass::GetModelReference() const
{
    return static_cast<LuModelReference *>(modelReference);
}

bool LuPass::AddModelReference(LuModelReference *reference)
{
    if (!reference)
        return false;
    return ReplaceChild(modelReference, reference);
}

LuModelData *LuPass::GetModel() const
{
    const LuModelReference *reference = dynamic_cast<const LuModelReference *>(modelReference);
    return reference ? reference->GetReference() : nullptr;
}

bool LuPass::AddRenderStateBlock(LuRenderStateBlock *block)
{
    if (!block)
        return false;
    return ReplaceChild(renderStateBlock, block);
}

LuCameraReference *LuPass::GetCameraReference() const
{
    return static_cast<LuCameraReference *>(cameraReference);
}

// --- indexed objects ---

LuTextureObject *LuPass::GetTextureObject(int stageIndex)
{
    return FindBySlot(&textureObjects, stageIndex);
}

LuTextureObject *LuPass::GetVertexTextureObject(int stageIndex)
{
    return FindBySlot(&vertexTextureObjects, stageIndex);
}

LuLightObject *LuPass::GetLightObject(int index)
{
    return FindBySlot(&lightObjects, index);
}

LuMaterialObject *LuPass::GetMaterialObject(int index)
{
    return FindBySlot(&materialObjects, index);
}

LuRenderTarget *LuPass::GetRenderTarget(int index)
{
    return FindBySlot(&renderTargets, index);
}

bool LuPass::AddRenderTarget(LuRenderTarget *target)
{
    if (!target)
        return false;
    // A target already in the same slot is replaced here, whereas AddChild would move it up.
    // Adding a target for slot 1 therefore leaves the count unchanged when slot 1 is taken.
    LuRenderTarget *current = GetRenderTarget(SlotOf(target));
    // Adding the target that already holds the slot is refused, as it would otherwise be taken out
    // to make way for itself.
    if (current == target)
        return false;
    return ReplaceChild(current, target);
}

int LuPass::GetMaxNumRenderTargets()
{
    // The limit comes from the child rule list; without a rule for render targets it is 0.
    const LuNodeTypeChildRuleStruct *rule = GetNodeTypeChildRule(u"LuNode.LuRenderTarget");
    return rule ? rule->maxCount : 0;
}

bool LuPass::IsRenderingToBackBuffer()
{
    // Without render targets the pass draws to the back buffer. Otherwise one target that renders
    // to the screen is enough, even if the others do not.
    if (renderTargets.IsEmpty())
        return true;
    for (render_target_iterator it = renderTargets.Begin(); it != renderTargets.End(); ++it)
        if (*it && (*it)->IsRenderToScreen())
            return true;
    return false;
}

void LuPass::ReOrderTextureObjectStageIndices()
{
    // The two lists are numbered independently, each from 0. Nothing is sorted here, so the
    // present list order decides.
    Renumber(&vertexTextureObjects);
    Renumber(&textureObjects);
}

void LuPass::ReOrderLightObjectStageIndices()
{
    Renumber(&lightObjects);
}

void LuPass::ReOrderMaterialObjectStageIndices()
{
    Renumber(&materialObjects);
}

void LuPass::ReOrderRenderTargetStageIndices()
{
    Renumber(&renderTargets);
}

// --- description, copies, XML ---

const LuWChar *LuPass::GetDescription()
{
    return DescribePass(u"Rendering Pass: ");
}

const LuWChar *LuPass::DescribePass(const LuWChar *heading)
{
    // For the name "Pass 1" and index 0, LuPass gives "Rendering Pass: Pass 1 (pass index: #0 )".
    // Derived passes change only the heading.
    std::u16string text = heading;
    text += GetName().GetBuffer();
    text += u" (pass index: #";
    LuAppendIntUtf16(text, passIndex);
    text += u" )";
    // Kept in a member so that the returned pointer outlives the local text. The next call
    // overwrites it.
    descriptionText = text.c_str();
    return descriptionText.GetBuffer();
}
LuNode *LuPass::Clone(bool copyDescription)
{
    return CloneAs<LuPass>(copyDescription);
}

void LuPass::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    // A destination that is not a pass still gets the node data copied above, but nothing more.
    LuPass *pass = dynamic_cast<LuPass *>(dest);
    if (!pass)
        return;
    pass->passIndex = passIndex;
    pass->enabled = enabled;
    // The copy must not point at this pass's children; its own rebuild fills these from its own.
    pass->pixelShader = nullptr;
    pass->vertexShader = nullptr;
    pass->streamMapReference = nullptr;
    pass->modelReference = nullptr;
    pass->renderStateBlock = nullptr;
}

bool LuPass::SaveXMLData(LuXMLDocHandle doc, const LuWChar *elementPath)
{
    // Without an XML manager the save fails before the node base has written anything.
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml || !LuNode::SaveXMLData(doc, elementPath))
        return false;
    return LuNodeXMLValues::AddInt(xml, doc, elementPath, u"PASS_INDEX", passIndex) &&
           LuNodeXMLValues::AddBool(xml, doc, elementPath, u"ENABLED", enabled);
}

bool LuPass::LoadXMLData(LuXMLDocHandle doc, const LuWChar *elementPath, const LuWChar *version)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml || !LuNode::LoadXMLData(doc, elementPath, version))
        return false;
    // Cleared once the node base has loaded; the next rebuild finds the current children again.
    pixelShader = nullptr;
    vertexShader = nullptr;
    streamMapReference = nullptr;
    modelReference = nullptr;
    renderStateBlock = nullptr;
    // Both values must be read for the load to succeed, and ENABLED is not tried after PASS_INDEX
    // has failed.
    return LuNodeXMLValues::GetInt(xml, doc, elementPath, u"PASS_INDEX", &passIndex) &&
           LuNodeXMLValues::GetBool(xml, doc, elementPath, u"ENABLED", &enabled);
}
