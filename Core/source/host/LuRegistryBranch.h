// A branch of a settings tree. The host's registry manager keeps the application settings and
// each workspace's settings as trees of these branches whose values are variable nodes and
// nested branches; a branch may also carry a free text. Branches are hidden nodes, so the nodes
// below them keep their names and are not checked by CheckAllNodeNames.
#pragma once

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
