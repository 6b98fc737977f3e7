// What the references inside light and material slots share: the reference names the variable
// it uses and binds to the first variable of that name and type found from the reference
// outward through its ancestors. The concrete classes give the type names and the word the
// description uses ("Light", "Material").
#pragma once

#include "LuNode.h"

class LU_CORE_API LuSlotReference : public LuNode
{
public:
    ~LuSlotReference() override;

    // The bound variable (not owned) or null.
    LuNode *GetReference() const { return reference; }

    // Follows a rename of the bound variable; rebinds on general updates, on its own updates
    // and on updates sent by any variable of its type, and only while the host has a workspace.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    // "<name>" when bound, "<name>: invalid <Word> reference" when not.
    const LuWChar *GetDescription() override;
    // False while unbound.
    bool IsNodeValid() override;
    // No attributes of its own; loading unbinds.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;

protected:
    // The type names and the word are literals that outlive the node. Named "light" (the
    // material reference too); unbound.
    LuSlotReference(const LuWChar *referenceType, const LuWChar *variableType, const LuWChar *word);
    LuSlotReference(const LuWChar *referenceType, const LuWChar *variableType, const LuWChar *word,
                    const LuWChar *name);

    // Takes the variable's name (a rename the tree is told of), then binds through a general
    // update of itself.
    void BindTo(LuNode *variable);
    // Nothing of its own: the copy stays unbound until its next update.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    const LuWChar *referenceType;
    const LuWChar *variableType;
    const LuWChar *word;
    LuNode *reference;
};
