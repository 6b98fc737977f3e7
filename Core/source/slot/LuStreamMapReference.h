// A pass's reference to the stream map it uses. It stores only the map's name (its own name) and
// binds to the nearest map of that name, following a rename of the map.
#pragma once

#include "LuNode.h"

class LuStreamMap;

class LU_CORE_API LuStreamMapReference : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuStreamMapReference)
public:
    // "StreamMap", unbound.
    LuStreamMapReference();
    // Bound to map and named after it.
    explicit LuStreamMapReference(LuStreamMap *map);
    ~LuStreamMapReference() override;

    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    LuNode *Clone(bool copyDescription) override;
    // The reference's own name.
    const LuWChar *GetDescription() override;
    // False while unbound.
    bool IsNodeValid() override;

    LuStreamMap *GetReference() const { return reference; }
    // Takes the map's name, which binds the reference to the nearest map of that name on the
    // update the rename sends; null does nothing.
    void SetReference(LuStreamMap *map);

protected:
    // The copy is unbound until its next update.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuStreamMapReference(const LuStreamMapReference &) = delete;
    LuStreamMapReference &operator=(const LuStreamMapReference &) = delete;

    LuStreamMap *reference; // not owned
};
