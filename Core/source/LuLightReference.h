// The reference inside a light object: it names the light variable it uses and binds to the
// first light variable of that name found from the reference outward through its ancestors.
#pragma once

#include "LuNode.h"

class LuLightVariable;

class LU_CORE_API LuLightReference : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuLightReference)

public:
    // Named "light"; unbound.
    LuLightReference();
    explicit LuLightReference(const LuWChar *name);
    ~LuLightReference() override;

    // The bound variable (not owned) or null.
    LuNode *GetReference() const;
    // Takes the variable's name (a rename the tree is told of), then binds through a general
    // update of itself.
    void SetReference(LuLightVariable *variable);

    // Follows a rename of the bound variable; rebinds on general updates, on its own updates
    // and on updates sent by any light variable, and only while the host has a workspace.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    LuNode *Clone(bool copyDescription) override;
    // "<name>" when bound, "<name>: invalid Light reference" when not.
    const LuWChar *GetDescription() override;
    // False while unbound.
    bool IsNodeValid() override;
    // No attributes of its own; loading unbinds.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;

protected:
    // Nothing of its own: the copy stays unbound until its next update.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuLightVariable *reference;
};
