// A numbered material slot of a pass. It holds one material reference child, which names the
// material variable the slot uses.
#pragma once

#include "LuNode.h"

class LuMaterialReference;

class LU_CORE_API LuMaterialObject : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuMaterialObject)

public:
    // Index 0, named "Material 0".
    LuMaterialObject();
    // Named "Material <index>", with the API given.
    LuMaterialObject(int index, const LuWChar *apiText);
    ~LuMaterialObject() override;

    int GetIndex() const { return index; }
    // Stores only; the pass re-sorts at its next rebuild.
    void SetIndex(int newIndex) { index = newIndex; }
    // The index is the slot a template transfer keeps.
    bool GetSlotIndex(int *slot) const override
    {
        if (slot)
            *slot = index;
        return true;
    }
    void SetSlotIndex(int slot) override { index = slot; }
    // The cached reference child, or null.
    LuMaterialReference *MaterialReference() const { return reference; }
    // Puts the reference in the place of the current one. The current reference is deleted
    // only once the new one was accepted; when the new one is refused (false) the object keeps
    // its reference and the new one stays the caller's.
    bool AddMaterialReference(LuMaterialReference *newReference);
    // Deletes the reference child (nothing when none) and clears the cache.
    void DeleteMaterialReference();

    // Refreshes the cache (and takes the effect's API when it has none) on general updates, its
    // own updates and updates sent by its children.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    LuNode *Clone(bool copyDescription) override;
    // "Material Index <n>, <reference description>" or "... no associated Material reference".
    const LuWChar *GetDescription() override;
    // False without a reference child.
    bool IsNodeValid() override;
    // INDEX, required.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    // The index; the copy finds its reference child at its next update.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuMaterialReference *FirstReferenceChild();

    int index;
    LuMaterialReference *reference;
};
