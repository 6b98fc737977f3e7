// A group of effects under the workspace.
#pragma once

#include "LuNode.h"

class LuEffect;

class LU_CORE_API LuEffectGroup : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuEffectGroup)

public:
    typedef LuLinkedList<LuEffect *>::iterator effect_iterator;
    typedef LuLinkedList<LuEffect *>::const_iterator const_effect_iterator;

    LuEffectGroup();
    explicit LuEffectGroup(const LuWChar *name);
    ~LuEffectGroup() override;

    // Refills the effect cache on general updates and on updates from the group or one of its
    // effects.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    bool IsArtistEditable() override { return true; }

    int GetNumEffects() const { return effects.GetCount(); }
    // Null outside 0 .. count-1.
    LuEffect *GetEffect(int position);
    int GetEffectIndex(LuEffect *effect);
    // The first effect that is the node or holds it.
    LuEffect *GetEffect(LuNode *node);
    LuEffect *GetEffect(const LuWChar *name);
    effect_iterator BeginEffects() { return effects.Begin(); }
    effect_iterator EndEffects() { return effects.End(); }
    const_effect_iterator BeginEffects() const { return effects.Begin(); }
    const_effect_iterator EndEffects() const { return effects.End(); }
    // Takes ownership: a refused effect is deleted (false).
    bool AddEffect(LuEffect *effect);

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuLinkedList<LuEffect *> effects;
};
