// What a numbered light or material slot of a pass shares: the slot index and the one
// reference child that names the variable the slot uses. The concrete classes give the type
// names and the word the texts use ("Light", "Material").
#pragma once

#include "LuNode.h"

class LU_CORE_API LuSlotObject : public LuNode
{
public:
    ~LuSlotObject() override;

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

    // Refreshes the cache (and takes the effect's API when it has none) on general updates, its
    // own updates and updates sent by its children.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    // "<Word> Index <n>, <reference description>" or "... no associated <Word> reference".
    const LuWChar *GetDescription() override;
    // False without a reference child.
    bool IsNodeValid() override;
    // INDEX, required.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    // The type names and the word are literals that outlive the node. Index 0, named
    // "<Word> 0", not hidden.
    LuSlotObject(const LuWChar *objectType, const LuWChar *referenceType, const LuWChar *word);
    // Named "<Word> <index>", with the API given.
    LuSlotObject(const LuWChar *objectType, const LuWChar *referenceType, const LuWChar *word,
                 int slot, const LuWChar *apiText);

    // The cached reference child, or null.
    LuNode *SlotReference() const { return reference; }
    // Puts the reference in the place of the current one. The current reference is deleted
    // only once the new one was accepted; when the new one is refused (false) the object keeps
    // its reference and the new one stays the caller's.
    bool AddSlotReference(LuNode *newReference);
    // Deletes the reference child (nothing when none) and clears the cache.
    void DeleteSlotReference();

    // The index; the copy finds its reference child at its next update.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuNode *FirstReferenceChild();

    const LuWChar *objectType;
    const LuWChar *referenceType;
    const LuWChar *word;
    int index;
    LuNode *reference;
};
