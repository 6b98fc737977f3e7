/*
 * Maps node identities to live nodes it does not own. Registering and unregistering can walk a
 * whole subtree and do nothing while the lock counter is above zero; renewing identities ignores
 * the lock. Unregistering and renewing both remove entries through EraseEntry, which spares an
 * entry held by a different node.
 */
#include "CLuNodeDatabaseManager.h"

#include "LuGuidText.h"
#include "LuNode.h"

#include <cstring>

bool CLuNodeDatabaseManager::IDLess::operator()(const LuNodeID &a, const LuNodeID &b) const
{
    return std::memcmp(&a.GetGUID(), &b.GetGUID(), sizeof(LuGUID)) < 0;
}

CLuNodeDatabaseManager::CLuNodeDatabaseManager()
    : lockCount(0)
{}

CLuNodeDatabaseManager::~CLuNodeDatabaseManager()
{
    nodes.clear();
}

bool CLuNodeDatabaseManager::Initialize()
{
    nodes.clear();
    return true;
}

LuNodeID CLuNodeDatabaseManager::CreateNodeID()
{
    unsigned char bytes[16];
    LuCreateGuid(bytes);
    LuGUID guid;
    // Copied bytewise because the array need not have the alignment of a LuGUID.
    std::memcpy(&guid, bytes, sizeof(guid));
    return LuNodeID(guid);
}

LuNode *CLuNodeDatabaseManager::FindNode(const LuNodeID &id) const
{
    auto found = nodes.find(id);
    return found == nodes.end() ? nullptr : found->second;
}

void CLuNodeDatabaseManager::RegisterNode(LuNode *node, bool recursive)
{
    // Nothing is queued: a node skipped while locked stays out of the map until it is registered
    // again.
    if (!node || lockCount != 0)
        return;
    // emplace keeps an existing entry: the first node under an identity wins.
    nodes.emplace(node->GetNodeID(), node);
    if (recursive)
        for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
            RegisterNode(*it, true);
}

void CLuNodeDatabaseManager::UnregisterNode(LuNode *node, bool recursive)
{
    if (!node || lockCount != 0)
        return;
    EraseEntry(node->GetNodeID(), node);
    if (recursive)
        for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
            UnregisterNode(*it, true);
}

void CLuNodeDatabaseManager::Lock()
{
    ++lockCount;
}

void CLuNodeDatabaseManager::Unlock()
{
    if (lockCount > 0)
        --lockCount;
}

void CLuNodeDatabaseManager::RenewNodeIDs(LuNode *node, bool recursive)
{
    if (!node)
        return;
    // The old entry must go before the identity changes, since it is found by the old key.
    EraseEntry(node->GetNodeID(), node);
    node->SetNodeID(CreateNodeID());
    if (recursive)
        for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
            RenewNodeIDs(*it, true);
}

void CLuNodeDatabaseManager::EraseEntry(const LuNodeID &id, const LuNode *node)
{
    auto found = nodes.find(id);
    if (found != nodes.end() && found->second == node)
        nodes.erase(found);
}
