/*
 * Lists the effects directly below a group, in child order, for lookup by position, name or
 * contained node. The list is a cache without ownership: Update refills it from the children, and
 * lookups do not see an added or removed effect before that. It is neither saved nor copied, so
 * the XML and copy methods just call the node base.
 */
#include "LuEffectGroup.h"

#include "LuEffect.h"

#include <new>
#include <string>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuEffectGroup);

LuEffectGroup::LuEffectGroup()
{
    SetType(u"LuEffectGroup");
}

LuEffectGroup::LuEffectGroup(const LuWChar *groupName)
    : LuNode(groupName, false)
{
    SetType(u"LuEffectGroup");
}

LuEffectGroup::~LuEffectGroup()
{
    effects.RemoveAll();
}

void LuEffectGroup::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // The parent test limits this to effects directly in the group. An update sent by a pass or
    // another deeper node cannot alter the list, so it causes no refill unless it is a general
    // one.
    bool rebuild = updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
                   (sender && sender->IsKindOf(u"LuEffect") && sender->GetParent() == this);
    if (rebuild) {
        effects.RemoveAll();
        for (iterator it = BeginChildren(); it != EndChildren(); ++it)
            if ((*it)->IsKindOf(u"LuEffect"))
                effects.PushBack(static_cast<LuEffect *>(*it));
    }
    LuNode::Update(updateType, sender);
}

LuEffect *LuEffectGroup::GetEffect(int position)
{
    if (position < 0 || position >= effects.GetCount())
        return nullptr;
    // The list is walked from the front, so position 2 takes two steps; the range test above keeps
    // the walk from passing the end.
    effect_iterator it = effects.Begin();
    for (int i = 0; i < position; ++i)
        ++it;
    return *it;
}

int LuEffectGroup::GetEffectIndex(LuEffect *effect)
{
    int position = 0;
    // Compares pointers, not names. An effect outside the list gives -1, which GetEffect answers
    // with null.
    for (effect_iterator it = effects.Begin(); it != effects.End(); ++it, ++position)
        if (*it == effect)
            return position;
    return -1;
}

LuEffect *LuEffectGroup::GetEffect(LuNode *node)
{
    if (!node)
        return nullptr;
    for (effect_iterator it = effects.Begin(); it != effects.End(); ++it)
        if ((*it)->IsParentOf(node))
            return *it;
    return nullptr;
}

LuEffect *LuEffectGroup::GetEffect(const LuWChar *effectName)
{
    if (!effectName)
        return nullptr;
    for (effect_iterator it = effects.Begin(); it != effects.End(); ++it)
        if ((*it)->GetName() == effectName)
            return *it;
    return nullptr;
}

bool LuEffectGroup::AddEffect(LuEffect *effect)
{
    if (!effect)
        return false;
    // After a refusal the caller's pointer is dead and must not be used or deleted again.
    if (!AddChild(effect, nullptr)) {
        delete effect;
        return false;
    }
    return true;
}

const LuWChar *LuEffectGroup::GetDescription()
{
    std::u16string text = u"Effect group: ";
    text += GetName().GetBuffer();
    descriptionText = text.c_str();
    return descriptionText.GetBuffer();
}

LuNode *LuEffectGroup::Clone(bool copyDescription)
{
    return CloneAs<LuEffectGroup>(copyDescription);
}

void LuEffectGroup::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
}

bool LuEffectGroup::SaveXMLData(LuXMLDocHandle doc, const LuWChar *elementPath)
{
    return LuNode::SaveXMLData(doc, elementPath);
}

bool LuEffectGroup::LoadXMLData(LuXMLDocHandle doc, const LuWChar *elementPath,
                                const LuWChar *version)
{
    return LuNode::LoadXMLData(doc, elementPath, version);
}
