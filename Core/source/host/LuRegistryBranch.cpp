/*
 * Looks up, creates, copies and saves the named branches of a settings tree. Finding or adding
 * starts with the plain lookup and builds a branch only when that returns null, so a second call
 * with the same parent and name gives back the first call's branch.
 */
#include "LuRegistryBranch.h"

#include "ILuApplication.h"
#include "LuMessageType.h"

#include <new>
#include <string_view>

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
    // The cast gives null for a destination of another class, which then receives the base node
    // data but no text.
    if (LuRegistryBranch *branch = dynamic_cast<LuRegistryBranch *>(dest))
        branch->textDataBlock = textDataBlock;
}

LuRegistryBranch *LuFindRegistryBranch(const LuNode *parent, const LuWChar *name)
{
    if (!parent || !name)
        return nullptr;
    const std::u16string_view wanted(name);
    for (LuNode::const_iterator it = parent->BeginChildren(); it != parent->EndChildren(); ++it) {
        const LuString<LuWChar> &childName = (*it)->GetName();
        // Views compare length and characters without copying either name, so the match is exact
        // and case-sensitive: "View" finds neither "view" nor "Views".
        const std::u16string_view have(childName.GetBuffer() ? childName.GetBuffer() : u"",
                                       static_cast<size_t>(childName.GetLength()));
        if (have == wanted)
            if (LuRegistryBranch *branch = dynamic_cast<LuRegistryBranch *>(*it))
                return branch;
    }
    return nullptr;
}

LuRegistryBranch *LuFindOrAddRegistryBranch(LuNode *parent, const LuWChar *name,
                                            LuRegistryAddType add, const LuPlugInID *sender)
{
    if (!parent || !name)
        return nullptr;
    if (LuRegistryBranch *found = LuFindRegistryBranch(parent, name))
        return found;
    LuRegistryBranch *branch = new LuRegistryBranch;
    // Named before it is attached, so the branch enters the tree under its final name.
    branch->SetName(name);
    if (!parent->AddChild(branch)) {
        // A refused branch has no parent to own it, so it is freed here.
        delete branch;
        return nullptr;
    }
    // Sent after the attach, so receivers can already reach the branch through its parent. Without
    // an application the branch is still returned, just unannounced.
    if (add == LU_REGISTRY_ADD_ANNOUNCED)
        if (ILuApplication *app = getLuApp())
            app->Broadcast(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(branch), 0, sender);
    return branch;
}
