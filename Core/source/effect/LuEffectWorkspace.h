// The root of a workspace document: effect groups, at most one default effect per graphics API
// directly below it, the active effect (the one the viewers render), the workspace file's
// directory and name, and a validation string kept for older files.
#pragma once

#include "LuNode.h"
#include "LuStringToPtrMap.h"

class LuEffect;
class LuEffectGroup;
class LuPass;
class LuShader;

class LU_CORE_API LuEffectWorkspace : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuEffectWorkspace)

public:
    typedef LuLinkedList<LuEffectGroup *>::iterator group_iterator;
    typedef LuLinkedList<LuEffectGroup *>::const_iterator const_group_iterator;

    // Capacity of the path and file texts, terminator included.
    static const int kMaxPathChars = 2048;

    LuEffectWorkspace();
    explicit LuEffectWorkspace(const LuWChar *name);
    ~LuEffectWorkspace() override;

    // Rebuilds the group cache and the default-effect map on every call and keeps the active
    // effect name equal to the active effect's current name chain.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    bool IsArtistEditable() override { return true; }

    // --- active effect (not owned) ---
    LuEffect *GetActiveEffect() const { return activeEffect; }
    // Stores the effect and its name chain (empty for null) and, unless the host is busy, asks
    // the host to show it.
    void SetActiveEffect(LuEffect *effect);
    LuString<LuWChar> &ActiveEffectName() { return activeEffectName; }
    // After removed (the active effect or a subtree holding it) was taken out of the tree:
    // activates an effect inside removed's former parent, else the first effect left.
    void DeleteActiveEffectAndUpdate(LuNode *removed);

    // --- file ---
    const LuWChar *GetPath() const { return path; }
    // Copies at most kMaxPathChars - 1 characters; null is ignored.
    void SetPath(const LuWChar *text);
    const LuWChar *GetFile() const { return file; }
    void SetFile(const LuWChar *text);
    const LuString<LuWChar> &GetValidationString() const { return validationString; }
    void SetValidationString(const LuWChar *text);

    // --- groups ---
    int GetNumEffectGroups() const { return effectGroups.GetCount(); }
    LuEffectGroup *GetEffectGroup(int position);
    int GetEffectGroupIndex(LuEffectGroup *group);
    // The first child of that name when it is a group.
    LuEffectGroup *GetEffectGroup(const LuWChar *name);
    // The first group that is the node or holds it.
    LuEffectGroup *GetEffectGroup(LuNode *node);
    // The effect holding the node within a group (default effects are not found this way).
    LuEffect *GetEffect(LuNode *node);
    LuPass *GetPass(LuNode *node);
    group_iterator BeginEffectGroups() { return effectGroups.Begin(); }
    group_iterator EndEffectGroups() { return effectGroups.End(); }
    const_group_iterator BeginEffectGroups() const { return effectGroups.Begin(); }
    const_group_iterator EndEffectGroups() const { return effectGroups.End(); }
    // A new group of that name, or null when the name is null or the group is refused.
    LuEffectGroup *AddEffectGroup(const LuWChar *name);

    // --- default effects ---
    // Takes ownership of effect. It replaces the default effect of its API; the previous one is
    // deleted only once the new one was accepted. A refused effect is deleted (false).
    bool AddDefaultEffect(LuEffect *effect);
    LuEffect *GetDefaultEffect(const LuWChar *api);
    LuEffect *GetDefaultEffectNamed(const LuWChar *name);

    // The shader that a compile message names; null when any of the four names is null.
    LuShader *GetShader(const LuWChar *api, const LuWChar *groupName, const LuWChar *effectName,
                        const LuWChar *passName, const LuWChar *shaderName);

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    void RebuildCaches();
    // Returns a child taken out for a replacement that was refused to its place.
    void PutChildBack(LuNode *child, LuNode *next);

    LuEffect *activeEffect;
    LuString<LuWChar> activeEffectName;
    LuLinkedList<LuEffectGroup *> effectGroups;
    LuStringToPtrMap defaultEffects;
    LuWChar path[kMaxPathChars];
    LuWChar file[kMaxPathChars];
    LuString<LuWChar> validationString;
};
