// A branch of a settings tree. The host's registry manager keeps the application settings and
// each workspace's settings as trees of these branches whose values are variable nodes and
// nested branches; a branch may also carry a free text. Branches are hidden nodes, so the nodes
// below them keep their names and are not checked by CheckAllNodeNames.
#pragma once

#include "LuNode.h"

class LU_CORE_API LuRegistryBranch : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuRegistryBranch)

public:
    // Named LuNode (the creator names it), hidden, without text.
    LuRegistryBranch();
    ~LuRegistryBranch() override;

    // The free text; line ends are CR LF pairs.
    const LuWChar *GetTextDataBlock() const { return textDataBlock.GetBuffer(); }
    void SetTextDataBlock(const LuWChar *text) { textDataBlock = text; }

    // NAME, API, the text block; XML_VERSION is not read.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    // NAME, API, XML_VERSION "Lumora 1.6", then the text block when there is a text.
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    // "type: name", or "type: name\nData: text" when the text is not empty.
    const LuWChar *GetDescription() override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

    LuString<LuWChar> textDataBlock;
};
