// A texture stage (or vertex-texture stage) of a pass: one LuTextureReference child names the
// texture, and LuState children carry the texture-stage and sampler states to set on the stage.
// The object keeps lists of those children (not owned) for the viewers, rebuilt on updates.
#pragma once

#include "LuNode.h"

#include <cstdint>

class LuState;
class LuTextureReference;

class LU_CORE_API LuTextureObject : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuTextureObject)

public:
    typedef LuLinkedList<LuState *>::iterator state_iterator;
    typedef LuLinkedList<LuState *>::const_iterator const_state_iterator;

    // Named "Texture 0": stage 0, not a vertex texture.
    LuTextureObject();
    // Named "Texture " and the stage index, with that API.
    LuTextureObject(bool vertexTexture, int stage, const LuWChar *apiName);
    // Empties the lists; the children go with the node.
    ~LuTextureObject() override;

    // On general updates, own updates and updates from a child: finds the reference child,
    // refills both state lists in child order and takes the effect's API while it has none.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    // STATE_INDEX (required) and VERTEX_TEXTURE (optional).
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // Has a valid texture reference.
    bool IsNodeValid() override;

    LuTextureReference *GetTextureReference() const { return textureReference; }
    int GetStageIndex() const { return stageIndex; }
    // No notification.
    void SetStageIndex(int index) { stageIndex = index; }
    bool IsVertexTexture() const { return vertexTexture; }
    // What template transfers ask of a texture object: its stage and the stage kind.
    bool IsVertexStageNode() const override { return vertexTexture; }
    bool GetSlotIndex(int *slot) const override
    {
        if (slot)
            *slot = stageIndex;
        return true;
    }
    void SetSlotIndex(int slot) override { stageIndex = slot; }

    // Replaces the reference child with ref. False for null, and when ref is refused; the old
    // reference then stays and ref is still the caller's.
    bool AddTextureReference(LuTextureReference *ref);
    void DeleteTextureReference();
    // Gives the object a new reference named "basemap". The old reference is deleted only once
    // the new one has been accepted.
    void Initialize();

    // The first state of the list with that identifier; null when none.
    LuState *FindTextureStageState(uint32_t state);
    LuState *FindSamplerState(uint32_t state);
    // Deletes the first state child of the list with that identifier.
    void DeleteTextureStageState(uint32_t state);
    void DeleteSamplerState(uint32_t state);
    // False for null and for a state whose usage is not exactly "TEXTURE_STATE" (or
    // "SAMPLER_STATE"); otherwise a state of the same identifier is replaced by this one.
    bool AddTextureStageState(LuState *state);
    bool AddSamplerState(LuState *state);

    state_iterator BeginTextureStageStates() { return textureStageStates.Begin(); }
    state_iterator EndTextureStageStates() { return textureStageStates.End(); }
    const_state_iterator BeginTextureStageStates() const { return textureStageStates.Begin(); }
    const_state_iterator EndTextureStageStates() const { return textureStageStates.End(); }
    state_iterator BeginSamplerStates() { return samplerStates.Begin(); }
    state_iterator EndSamplerStates() { return samplerStates.End(); }
    const_state_iterator BeginSamplerStates() const { return samplerStates.Begin(); }
    const_state_iterator EndSamplerStates() const { return samplerStates.End(); }

protected:
    // Stage index and vertex flag; dest finds its reference child again on its next update.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    void Rebuild();
    // Puts ref in place of the current reference child; see AddTextureReference.
    bool ReplaceReference(LuTextureReference *ref);
    bool AddState(LuState *state, const LuWChar *usage, LuLinkedList<LuState *> &list);
    static LuState *FindState(LuLinkedList<LuState *> &list, uint32_t state);

    int stageIndex;
    LuLinkedList<LuState *> textureStageStates;
    LuLinkedList<LuState *> samplerStates;
    LuTextureReference *textureReference;
    bool vertexTexture;
};
