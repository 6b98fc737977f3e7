/*
 * Implements a hidden tree node that adds one free text to the base node's data. Loading, saving
 * and copying each handle the LuNode part first and then the text, so a new field needs a place in
 * all three.
 */
#include "LuRegistryBranch.h"

#include "ILuApplication.h"
#include "LuNodeText.h"
#include "LuXMLTextBlock.h"

#include <new>
#include <string>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuRegistryBranch);

LuRegistryBranch::LuRegistryBranch()
{
    LuNode::SetType(u"LuRegistryBranch");
    SetIsHidden(true);
}

LuRegistryBranch::~LuRegistryBranch() = default;

bool LuRegistryBranch::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    return LuNode::LoadXMLData(doc, path, version) &&
           LuLoadXMLTextBlock(doc, path, u"LuTextDataBlock", &textDataBlock, LU_XML_LINE_ENDS_CRLF);
}

bool LuRegistryBranch::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    ILuApplication *app = getLuApp();
    ILuXMLManager *xml = app ? app->GetXMLManager() : nullptr;
    // The order matters: the null test must come before xml is used, and each step runs only if
    // the one before it succeeded.
    return xml && LuNode::SaveXMLData(doc, path) &&
           xml->AddAttribute(doc, path, u"XML_VERSION", u"Lumora 1.6") &&
           LuSaveXMLTextBlock(doc, path, u"LuTextDataBlock", textDataBlock, LU_XML_LINE_ENDS_CRLF);
}

LuNode *LuRegistryBranch::Clone(bool copyDescription)
{
    // Running out of memory gives a null result here instead of an exception.
    LuRegistryBranch *copy = new (std::nothrow) LuRegistryBranch;
    if (copy)
        CopyBranch(copy, true, copyDescription);
    return copy;
}

const LuWChar *LuRegistryBranch::GetDescription()
{
    std::u16string text(LuNodeText::View(GetType()));
    text += u": ";
    text += LuNodeText::View(name);
    if (textDataBlock.GetLength() > 0) {
        text += u"\nData: ";
        text += LuNodeText::View(textDataBlock);
    }
    // The local string dies on return, so the text is kept in descriptionText; a later call
    // overwrites it.
    descriptionText = text.c_str();
    return descriptionText.GetBuffer();
}

void LuRegistryBranch::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    // A destination of another class receives the base data only.
    if (LuRegistryBranch *branch = dynamic_cast<LuRegistryBranch *>(dest))
        branch->textDataBlock = textDataBlock;
}
