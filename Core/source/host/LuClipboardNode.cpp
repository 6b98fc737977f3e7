/*
 * Writes a clipboard payload into an XML document and copies payload nodes. Saving adds
 * indentation and an element under the parent, then the node's own data, then each child through
 * its own SaveXMLNode, using the new element's path.
 */
#include "LuClipboardNode.h"

#include "ILuApplication.h"
#include "LuNodeXMLValues.h"

#include <new>
#include <string>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuClipboardNode);

LuClipboardNode::LuClipboardNode()
    : LuTextBlockNode(u"LuClipboardNode", LU_XML_LINE_ENDS_KEPT)
{}

LuClipboardNode::~LuClipboardNode() = default;

bool LuClipboardNode::SaveXMLNode(LuXMLDocHandle doc, const LuWChar *parentPath)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml || !parentPath)
        return false;
    // A line feed and one blank per level, as every node element gets.
    std::u16string indent = u"\n";
    // One blank per slash: "/LUMORA[1]/LuEffectWorkspace[1]" gives a line feed and two blanks.
    for (const LuWChar *c = parentPath; *c; ++c)
        if (*c == u'/')
            indent += u' ';
    xml->AddTextNode(doc, parentPath, indent.c_str());
    LuString<LuWChar> path;
    if (!xml->AddElement(doc, parentPath, GetType().GetBuffer(), &path))
        return false;
    bool saved = SaveXMLData(doc, path.GetBuffer());
    // Children follow only once the own data is written; the first failing child ends the save,
    // and what was already added stays in the document.
    if (saved) {
        for (iterator it = children.Begin(); it != children.End(); ++it)
            if (!(*it)->SaveXMLNode(doc, path.GetBuffer()))
                return false;
    }
    // Puts the closing tag on its own line, level with the opening one.
    if (children.GetCount() > 0)
        xml->AddTextNode(doc, path.GetBuffer(), indent.c_str());
    return saved;
}

bool LuClipboardNode::SaveOwnAttributes(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path)
{
    return xml->AddAttribute(doc, path, u"XML_VERSION", u"Lumora 1.6");
}

LuNode *LuClipboardNode::Clone(bool copyDescription)
{
    return CloneAs<LuClipboardNode>(copyDescription);
}

void LuClipboardNode::CopyNodeData(LuNode *dest, bool copyDescription)
{
    // Bypasses the direct base class, so the text is copied here.
    LuNode::CopyNodeData(dest, copyDescription);
    if (LuClipboardNode *clipboard = dynamic_cast<LuClipboardNode *>(dest))
        clipboard->textDataBlock = textDataBlock;
}
