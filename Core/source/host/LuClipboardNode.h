// The root of a clipboard payload: copied nodes are placed under it and it is saved as an XML
// document that the workspace tree editor puts on the clipboard. Hidden, so the copies keep
// their names; its free text keeps its line ends as they are.
#pragma once

#include "LuTextBlockNode.h"

class LU_CORE_API LuClipboardNode : public LuTextBlockNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuClipboardNode)

public:
    // Named LuNode (the creator names it), hidden, without text.
    LuClipboardNode();
    ~LuClipboardNode() override;

    const LuString<LuWChar> &GetTextDataBlock() const { return textDataBlock; }
    void SetTextDataBlock(const LuWChar *text) { textDataBlock = text; }

    // Writes the payload without sorting it as a whole: each copied subtree is saved through
    // its own public SaveXMLNode (sorted and notified on its own). False when the payload's
    // own data or any copied subtree cannot be written.
    bool SaveXMLNode(LuXMLDocHandle doc, const LuWChar *parentPath) override;
    LuNode *Clone(bool copyDescription) override;

protected:
    // Loading reads no attribute of its own (XML_VERSION is not read); saving writes
    // XML_VERSION "Lumora 1.6" before the text block.
    bool SaveOwnAttributes(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path) override;
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
};
