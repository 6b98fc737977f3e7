// A branch of a settings tree. The host's registry manager keeps the application settings and
// each workspace's settings as trees of these branches whose values are variable nodes and
// nested branches; a branch may also carry a free text. Branches are hidden nodes, so the nodes
// below them keep their names and are not checked by CheckAllNodeNames.
#pragma once

#include "ILuPlugIn.h"
#include "LuTextBlockNode.h"

class LU_CORE_API LuRegistryBranch : public LuTextBlockNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuRegistryBranch)

public:
    // Named LuNode (the creator names it), hidden, without text.
    LuRegistryBranch();
    ~LuRegistryBranch() override;

    // The free text; line ends are CR LF pairs.
    const LuWChar *GetTextDataBlock() const { return textDataBlock.GetBuffer(); }
    void SetTextDataBlock(const LuWChar *text) { textDataBlock = text; }

    LuNode *Clone(bool copyDescription) override;

protected:
    // Loading reads no attribute of its own (XML_VERSION is not read); saving writes
    // XML_VERSION "Lumora 1.6" before the text block.
    bool SaveOwnAttributes(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path) override;
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
};

// Whether LuFindOrAddRegistryBranch tells the plug-ins about a branch it made.
enum LuRegistryAddType {
    LU_REGISTRY_ADD_SILENTLY = 0, // the application's own settings, read before plug-ins exist
    LU_REGISTRY_ADD_ANNOUNCED = 1 // broadcast as LU_MSG_NODE_ADDED, so open views show it
};

// The first child of parent that is a registry branch of exactly that name; a child of another
// class with the same name is passed over. Null without one or for null arguments.
LU_CORE_API LuRegistryBranch *LuFindRegistryBranch(const LuNode *parent, const LuWChar *name);

// The same branch, made when missing: a new branch of that name becomes the parent's last child
// and, when announced, is broadcast from sender (which may be null). Null for null arguments or
// when the parent refuses the branch (it is deleted again, and nothing is broadcast).
LU_CORE_API LuRegistryBranch *LuFindOrAddRegistryBranch(LuNode *parent, const LuWChar *name,
                                                        LuRegistryAddType add,
                                                        const LuPlugInID *sender = nullptr);
