#include "LuRegistryBranch.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuRegistryBranch);

LuRegistryBranch::LuRegistryBranch()
    : LuTextBlockNode(u"LuRegistryBranch", LU_XML_LINE_ENDS_CRLF)
{}

LuRegistryBranch::~LuRegistryBranch() = default;

bool LuRegistryBranch::SaveOwnAttributes(ILuXMLManager *xml, LuXMLDocHandle doc,
                                         const LuWChar *path)
{
    return xml->AddAttribute(doc, path, u"XML_VERSION", u"Lumora 1.6");
}

LuNode *LuRegistryBranch::Clone(bool copyDescription)
{
    return CloneAs<LuRegistryBranch>(copyDescription);
}

void LuRegistryBranch::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    if (LuRegistryBranch *branch = dynamic_cast<LuRegistryBranch *>(dest))
        branch->textDataBlock = textDataBlock;
}
