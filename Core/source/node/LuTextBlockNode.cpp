/*
 * Stores, loads and describes hidden nodes that carry a free text. Loading and saving run the same
 * three stages in the same order: the base node's attributes, the derived class's own through the
 * two hooks, then the text block, and the first stage to fail ends the run with false.
 */
#include "LuTextBlockNode.h"

#include "ILuApplication.h"
#include "LuNodeText.h"
#include "LuNodeXMLValues.h"

#include <string>

LuTextBlockNode::LuTextBlockNode(const LuWChar *typeText, LuXMLLineEndType lineEndType)
    : lineEnds(lineEndType)
{
    LuNode::SetType(typeText);
    SetIsHidden(true);
}

LuTextBlockNode::LuTextBlockNode(const LuWChar *nodeName, const LuWChar *typeText,
                                 LuXMLLineEndType lineEndType)
    : LuNode(nodeName, false)
    , lineEnds(lineEndType)
{
    LuNode::SetType(typeText);
    SetIsHidden(true);
}

LuTextBlockNode::~LuTextBlockNode() = default;

bool LuTextBlockNode::LoadOwnAttributes(LuXMLDocHandle, const LuWChar *)
{
    return true;
}

bool LuTextBlockNode::SaveOwnAttributes(ILuXMLManager *, LuXMLDocHandle, const LuWChar *)
{
    return true;
}

bool LuTextBlockNode::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    // Reading the text block also removes its element from the document. LoadXMLNode counts the
    // child elements only after this returns, so the block is not taken for a child node.
    return LuNode::LoadXMLData(doc, path, version) && LoadOwnAttributes(doc, path) &&
           LuLoadXMLTextBlock(doc, path, u"LuTextDataBlock", &textDataBlock, lineEnds);
}

bool LuTextBlockNode::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    return xml && LuNode::SaveXMLData(doc, path) && SaveOwnAttributes(xml, doc, path) &&
           LuSaveXMLTextBlock(doc, path, u"LuTextDataBlock", textDataBlock, lineEnds);
}

const LuWChar *LuTextBlockNode::GetDescription()
{
    std::u16string text(LuNodeText::View(GetType()));
    text += u": ";
    text += LuNodeText::View(name);
    if (textDataBlock.GetLength() > 0) {
        text += u"\nData: ";
        text += LuNodeText::View(textDataBlock);
    }
    // The text is kept in a member because the local string ends with the call. The returned
    // pointer holds only until the description is built again.
    descriptionText = text.c_str();
    return descriptionText.GetBuffer();
}
