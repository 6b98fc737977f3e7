/*
 * Manages the top of the effect tree: the effect groups, the default effects looked up by API, and
 * the active effect. Update rebuilds the group list and the API map from the children, and most
 * lookups read those. activeEffect is a plain pointer that has to move before its effect is
 * deleted, which Update sees to when told of a removal. activeEffectName follows it as text and is
 * what gets saved. A change of active effect refreshes the preview unless the host is busy.
 */
#include "LuEffectWorkspace.h"

#include "ILuApplication.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuNodeXMLValues.h"
#include "LuPass.h"
#include "LuReplaceChild.h"

#include <new>
#include <string>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuEffectWorkspace);

namespace {

// The capacity includes the terminator: with 4, "abcdef" becomes "abc" and a zero. It must be at
// least 1, and text must not be null, which SetPath and SetFile check beforehand.
void CopyBounded(LuWChar *dest, const LuWChar *text, int capacity)
{
    int i = 0;
    for (; i < capacity - 1 && text[i]; ++i)
        dest[i] = text[i];
    dest[i] = 0;
}

} // namespace

LuEffectWorkspace::LuEffectWorkspace()
    : activeEffect(nullptr)
{
    SetType(u"LuEffectWorkspace");
    path[0] = 0;
    file[0] = 0;
}

LuEffectWorkspace::LuEffectWorkspace(const LuWChar *workspaceName)
    : LuNode(workspaceName, false)
    , activeEffect(nullptr)
{
    SetType(u"LuEffectWorkspace");
    path[0] = 0;
    file[0] = 0;
}

LuEffectWorkspace::~LuEffectWorkspace()
{
    activeEffect = nullptr;
    effectGroups.RemoveAll();
    defaultEffects.RemoveAll();
}

void LuEffectWorkspace::RebuildCaches()
{
    effectGroups.RemoveAll();
    defaultEffects.RemoveAll();
    // Groups keep child order, which the position lookups rely on. Effects directly below the
    // workspace are keyed by their API text instead.
    for (iterator it = BeginChildren(); it != EndChildren(); ++it) {
        LuNode *child = *it;
        if (child->IsKindOf(u"LuEffectGroup"))
            effectGroups.PushBack(static_cast<LuEffectGroup *>(child));
        else if (child->IsKindOf(u"LuEffect"))
            defaultEffects.SetAt(child->GetAPI().GetBuffer(), child);
    }
}

void LuEffectWorkspace::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    RebuildCaches();
    // A branch holding the active effect was taken out of the tree and is about to be deleted
    // (it still lives while its removal is told): a replacement is chosen now, so the pointer
    // never outlives the effect, whoever deletes the branch.
    if (updateType == LU_NODE_UPDATE_CHILD_REMOVED && sender && activeEffect &&
        sender->IsParentOf(activeEffect))
        DeleteActiveEffectAndUpdate(sender);
    // Read again at each update, so a rename of the effect reaches the saved text. This must
    // follow the replacement above, because the former effect is about to be deleted.
    if (activeEffect)
        activeEffectName = activeEffect->GetNameChain();
    LuNode::Update(updateType, sender);
}

void LuEffectWorkspace::SetActiveEffect(LuEffect *effect)
{
    // Pointer and text change together, so a save names the effect that is active now. A busy host
    // suppresses only the preview refresh, not the change.
    activeEffect = effect;
    if (effect)
        activeEffectName = effect->GetNameChain();
    else
        activeEffectName.Empty();
    if (!LuHostIsBusy())
        if (ILuApplication *app = getLuApp())
            app->RefreshPreview();
}

// Deletes nothing itself; it only moves activeEffect off a branch that is going away. It searches
// all descendants, so effects in groups and default effects are both candidates.
void LuEffectWorkspace::DeleteActiveEffectAndUpdate(LuNode *removed)
{
    LuLinkedList<LuNode *> effects = GetDescendantListByType(u"LuEffect");
    LuNode *formerParent = removed ? removed->GetParent() : nullptr;
    // The first effect of the workspace unless a sibling of the removed node's former parent is
    // found; never one inside the removed node, which may still be in the tree (an undo chooses
    // before it removes) and is deleted next.
    LuNode *candidate = nullptr;
    // Say G1 holds A and B, G2 holds C and D, and the list runs A, B, C, D. Removing C notes A as
    // the fallback, skips C and stops at D, which is under C's former parent. Removing all of G2
    // stops at A, since the former parent is then the workspace itself. With removed null the
    // first effect is taken.
    for (LuLinkedList<LuNode *>::iterator it = effects.Begin(); it != effects.End(); ++it) {
        LuNode *effect = *it;
        if (removed && removed->IsParentOf(effect))
            continue;
        if (!candidate)
            candidate = effect;
        if (!formerParent || formerParent->IsParentOf(effect)) {
            candidate = effect;
            break;
        }
    }
    activeEffect = static_cast<LuEffect *>(candidate);
    if (activeEffect)
        activeEffectName = activeEffect->GetNameChain();
    else
        activeEffectName.Empty();
    if (!LuHostIsBusy())
        if (ILuApplication *app = getLuApp())
            app->RefreshPreview();
}

void LuEffectWorkspace::SetPath(const LuWChar *text)
{
    if (text)
        CopyBounded(path, text, kMaxPathChars);
}

void LuEffectWorkspace::SetFile(const LuWChar *text)
{
    if (text)
        CopyBounded(file, text, kMaxPathChars);
}

void LuEffectWorkspace::SetValidationString(const LuWChar *text)
{
    if (text)
        validationString = text;
}

LuEffectGroup *LuEffectWorkspace::GetEffectGroup(int position)
{
    if (position < 0 || position >= effectGroups.GetCount())
        return nullptr;
    group_iterator it = effectGroups.Begin();
    for (int i = 0; i < position; ++i)
        ++it;
    return *it;
}

int LuEffectWorkspace::GetEffectGroupIndex(LuEffectGroup *group)
{
    int position = 0;
    for (group_iterator it = effectGroups.Begin(); it != effectGroups.End(); ++it, ++position)
        if (*it == group)
            return position;
    return -1;
}

LuEffectGroup *LuEffectWorkspace::GetEffectGroup(const LuWChar *groupName)
{
    LuNode *child = GetFirstChildNamed(groupName);
    return child && child->IsKindOf(u"LuEffectGroup") ? static_cast<LuEffectGroup *>(child)
                                                      : nullptr;
}

LuEffectGroup *LuEffectWorkspace::GetEffectGroup(LuNode *node)
{
    if (!node)
        return nullptr;
    for (group_iterator it = effectGroups.Begin(); it != effectGroups.End(); ++it)
        if ((*it)->IsParentOf(node))
            return *it;
    return nullptr;
}

LuEffect *LuEffectWorkspace::GetEffect(LuNode *node)
{
    // The search goes through a group, so a node below a default effect, which has none, gives
    // null. GetPass builds on this result and inherits that.
    LuEffectGroup *group = GetEffectGroup(node);
    return group ? group->GetEffect(node) : nullptr;
}

LuPass *LuEffectWorkspace::GetPass(LuNode *node)
{
    LuEffect *effect = GetEffect(node);
    return effect ? effect->GetPass(node) : nullptr;
}

LuEffectGroup *LuEffectWorkspace::AddEffectGroup(const LuWChar *groupName)
{
    if (!groupName)
        return nullptr;
    LuEffectGroup *group = new (std::nothrow) LuEffectGroup(groupName);
    if (!group)
        return nullptr;
    // The group belongs to this method until AddChild accepts it, so a refusal has to delete it.
    // Afterwards the tree owns it.
    if (!AddChild(group, nullptr)) {
        delete group;
        return nullptr;
    }
    return group;
}

bool LuEffectWorkspace::AddDefaultEffect(LuEffect *effect)
{
    if (!effect)
        return false;
    LuEffect *previous = GetDefaultEffect(effect->GetAPI().GetBuffer());
    // Noted before the swap: afterwards previous may be deleted, and Update may already have moved
    // activeEffect elsewhere when told of the removal.
    bool previousWasActive = previous && previous == activeEffect;
    bool added = LuEffectTree::ReplaceChild(
        this, previous, effect, [this](LuNode *fresh) { return AddChild(fresh, nullptr); },
        [this](LuNode *child, LuNode *next) { PutChildBack(child, next); });
    if (!added) {
        delete effect;
        return false;
    }
    // The replaced effect is gone: the viewers go on with its replacement.
    if (previousWasActive)
        SetActiveEffect(effect);
    return true;
}

void LuEffectWorkspace::PutChildBack(LuNode *child, LuNode *next)
{
    // Goes straight into the child list, without AddChild's checks. Putting B back with C as next
    // turns A, C into A, B, C; a null next appends. The general update brings the caches in line,
    // and with a busy host they wait for a later update.
    children.Insert(next ? children.Find(next) : children.End(), child);
    if (!LuHostIsBusy())
        UpdateAll(LU_NODE_UPDATE_GENERAL, this);
}

LuEffect *LuEffectWorkspace::GetDefaultEffect(const LuWChar *apiText)
{
    void *value = nullptr;
    if (!defaultEffects.Lookup(apiText ? apiText : u"", value))
        return nullptr;
    return static_cast<LuEffect *>(value);
}

LuEffect *LuEffectWorkspace::GetDefaultEffectNamed(const LuWChar *effectName)
{
    if (!effectName)
        return nullptr;
    for (LuStringToPtrMap::iterator it = defaultEffects.Begin(); it != defaultEffects.End(); ++it) {
        LuEffect *effect = static_cast<LuEffect *>(it->value);
        if (effect && effect->GetName() == effectName)
            return effect;
    }
    return nullptr;
}

LuShader *LuEffectWorkspace::GetShader(const LuWChar *apiText, const LuWChar *groupName,
                                       const LuWChar *effectName, const LuWChar *passName,
                                       const LuWChar *shaderName)
{
    if (!groupName || !effectName || !passName || !shaderName)
        return nullptr;
    // An existing group is asked for the effect by name. If there is no such group, the default
    // effect for apiText is taken, whatever it is called. When that step yields nothing, a default
    // effect named effectName is the last resort. Only apiText may be null.
    LuEffect *effect = nullptr;
    if (LuEffectGroup *group = GetEffectGroup(groupName))
        effect = group->GetEffect(effectName);
    else
        effect = GetDefaultEffect(apiText);
    if (!effect)
        effect = GetDefaultEffectNamed(effectName);
    if (!effect)
        return nullptr;
    LuPass *pass = effect->GetPass(passName);
    return pass ? pass->GetShader(shaderName) : nullptr;
}

const LuWChar *LuEffectWorkspace::GetDescription()
{
    std::u16string text = u"Effect workspace: ";
    text += GetName().GetBuffer();
    descriptionText = text.c_str();
    return descriptionText.GetBuffer();
}

LuNode *LuEffectWorkspace::Clone(bool copyDescription)
{
    return CloneAs<LuEffectWorkspace>(copyDescription);
}

void LuEffectWorkspace::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuEffectWorkspace *workspace = dynamic_cast<LuEffectWorkspace *>(dest);
    if (!workspace)
        return;
    workspace->validationString = validationString;
    workspace->activeEffectName = activeEffectName;
    CopyBounded(workspace->path, path, kMaxPathChars);
    CopyBounded(workspace->file, file, kMaxPathChars);
    // The active effect belongs to the source's tree. Null also keeps Update from overwriting the
    // copied name.
    workspace->activeEffect = nullptr;
}

bool LuEffectWorkspace::SaveXMLData(LuXMLDocHandle doc, const LuWChar *elementPath)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml || !LuNode::SaveXMLData(doc, elementPath))
        return false;
    // The chain stops at the first attribute that fails, leaving those already added in the
    // document. The path and file texts are not saved here.
    return xml->AddAttribute(doc, elementPath, u"ACTIVE_EFFECT", activeEffectName.GetBuffer()) &&
           xml->AddAttribute(doc, elementPath, u"VALIDATION_STRING",
                             validationString.GetBuffer()) &&
           xml->AddAttribute(doc, elementPath, u"XML_VERSION", u"Lumora 1.6");
}

bool LuEffectWorkspace::LoadXMLData(LuXMLDocHandle doc, const LuWChar *elementPath,
                                    const LuWChar *version)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml || !LuNode::LoadXMLData(doc, elementPath, version))
        return false;
    // Cleared so that Update cannot replace the loaded name with that of an earlier effect. Both
    // attributes are required; if the second is missing, the name has already been taken over
    // although the load returns false.
    activeEffect = nullptr;
    LuString<LuWChar> value;
    if (!xml->GetAttribute(doc, elementPath, u"ACTIVE_EFFECT", &value))
        return false;
    activeEffectName = value;
    if (!xml->GetAttribute(doc, elementPath, u"VALIDATION_STRING", &value))
        return false;
    validationString = value;
    return true;
}
