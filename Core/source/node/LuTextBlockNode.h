// What the hidden nodes that carry a free text share (clipboard payloads, registry branches,
// plug-in data): the text, written as a block element after the node's own attributes, and
// the "type: name\nData: text" description. Hidden, so the nodes below keep their names.
#pragma once

#include "LuNode.h"
#include "LuXMLTextBlock.h"

class LU_CORE_API LuTextBlockNode : public LuNode
{
public:
    ~LuTextBlockNode() override;

    // NAME, API, the class's own attributes, then the text block.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    // "type: name", or "type: name\nData: text" when the text is not empty.
    const LuWChar *GetDescription() override;

protected:
    // Of the type given (a literal), named LuNode, hidden, without text.
    LuTextBlockNode(const LuWChar *typeText, LuXMLLineEndType lineEnds);
    // Named name, hidden.
    LuTextBlockNode(const LuWChar *name, const LuWChar *typeText, LuXMLLineEndType lineEnds);

    // The attributes between the node's and the text block; none here.
    virtual bool LoadOwnAttributes(LuXMLDocHandle doc, const LuWChar *path);
    virtual bool SaveOwnAttributes(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path);

    LuString<LuWChar> textDataBlock;

private:
    LuXMLLineEndType lineEnds;
};
