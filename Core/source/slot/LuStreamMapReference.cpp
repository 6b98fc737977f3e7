/*
 * Resolves a stream map by name. The node's own name is the search key, and Update turns it into a
 * pointer by searching back through the tree. SetReference therefore changes just the name, while
 * a rename of the bound map flows the other way, into this node's name.
 */
#include "LuStreamMapReference.h"

#include "LuStreamMap.h"

LU_DEFINE_NODE_CHILD_RULE_LIST(LuStreamMapReference);

LuStreamMapReference::LuStreamMapReference()
    : reference(nullptr)
{
    LuNode::SetType(u"LuStreamMapReference");
    name = u"StreamMap";
}

LuStreamMapReference::LuStreamMapReference(LuStreamMap *map)
    : LuStreamMapReference()
{
    // Bound at once without a search; taking the map's name as well lets later searches look for
    // the same map.
    reference = map;
    if (map)
        name = map->GetName();
}

LuStreamMapReference::~LuStreamMapReference() = default;

void LuStreamMapReference::SetReference(LuStreamMap *map)
{
    if (map)
        SetName(map->GetName().GetBuffer());
}

void LuStreamMapReference::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // Handled before the search below, which would otherwise look for the old name that the map no
    // longer bears.
    if (updateType == LU_NODE_UPDATE_RENAME && sender && sender == reference) {
        SetName(sender->GetName().GetBuffer());
        LuNode::Update(updateType, sender);
        return;
    }
    // An update from any stream map triggers a new search, since that map may now be the nearest
    // one of this name. A search without a match leaves the reference null and the node invalid.
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        dynamic_cast<LuStreamMap *>(sender))
        reference = dynamic_cast<LuStreamMap *>(
            SearchBackForNodeTypeNamed(u"LuStreamMap", name.GetBuffer()));
    LuNode::Update(updateType, sender);
}

bool LuStreamMapReference::IsNodeValid()
{
    if (!reference)
        return false;
    return LuNode::IsNodeValid();
}

const LuWChar *LuStreamMapReference::GetDescription()
{
    return name.GetBuffer();
}

bool LuStreamMapReference::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path,
                                       const LuWChar *version)
{
    return LuNode::LoadXMLData(doc, path, version);
}

LuNode *LuStreamMapReference::Clone(bool copyDescription)
{
    return CloneAs<LuStreamMapReference>(copyDescription);
}

void LuStreamMapReference::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    // The copy may stand under other ancestors, where the same name leads to a different map.
    if (LuStreamMapReference *copy = dynamic_cast<LuStreamMapReference *>(dest))
        copy->reference = nullptr;
}
