// The reference inside a material object: it names the material variable it uses and binds to the
// first material variable of that name found from the reference outward through its ancestors.
#pragma once

#include "LuNode.h"

class LuMaterialVariable;

class LU_CORE_API LuMaterialReference : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuMaterialReference)

public:
    // Named "light", as the light reference is; unbound.
    LuMaterialReference();
    explicit LuMaterialReference(const LuWChar *name);
    ~LuMaterialReference() override;

    // The bound variable (not owned) or null.
    LuNode *GetReference() const;
    // Takes the variable's name (a rename the tree is told of), then binds through a general
    // update of itself.
    void SetReference(LuMaterialVariable *variable);

    // Follows a rename of the bound variable; rebinds on general updates, on its own updates
    // and on updates sent by any material variable, and only while the host has a workspace.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    LuNode *Clone(bool copyDescription) override;
    // "<name>" when bound, "<name>: invalid Material reference" when not.
    const LuWChar *GetDescription() override;
    // False while unbound.
    bool IsNodeValid() override;
    // No attributes of its own; loading unbinds.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;

protected:
    // Nothing of its own: the copy stays unbound until its next update.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuMaterialVariable *reference;
};
