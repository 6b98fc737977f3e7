// The node through which a pass names the model it draws: it carries the model's name and binds
// to the nearest model node of that name, searching the children of each ancestor outward. It
// rebinds on general updates and on updates from models, and follows a rename of its model.
#pragma once

#include "LuNode.h"

class LuModelData;

class LU_CORE_API LuModelReference : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuModelReference)

public:
    // Named "Model", unbound.
    LuModelReference();
    explicit LuModelReference(const LuWChar *nodeName);
    ~LuModelReference() override;

    void Update(LuNodeUpdateType type, LuNode *sender) override;
    // Only the base attributes; the reference is cleared and found again by name.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // Bound to a model that is valid itself.
    bool IsNodeValid() override;

    LuModelData *GetReference() const { return reference; }
    // Takes the model's name (when model is not null) and binds by that name.
    void SetReference(LuModelData *model);

protected:
    // The copy is unbound; it binds by name on its next update.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuModelData *reference;
};
