// The host's node database: a map from node identity to the live node that carries it. Nodes
// enter it when they are constructed and leave it when they are destroyed (the core library's
// node base does both through the host); whatever must find a node again without holding a
// pointer keeps its identity and looks it up here. A lock counter suspends registration while
// short-lived copies of trees are built, so that they never enter the map.
#pragma once

#include "LuNodeID.h"

#include <map>
#include <vector>

class LuNode;

class CLuNodeDatabaseManager
{
public:
    // Lock counter 0, empty map.
    CLuNodeDatabaseManager();
    // Empties the map; the nodes are not touched.
    virtual ~CLuNodeDatabaseManager();

    // Empties the map. Always true.
    bool Initialize();

    // A fresh random identity; the map is neither consulted nor changed.
    static LuNodeID CreateNodeID();
    // The node registered under id, or null.
    LuNode *FindNode(const LuNodeID &id) const;
    // Enters the node (with recursive, its whole subtree depth first) under its identity. An
    // identity already present keeps its first node. Nothing happens while locked.
    void RegisterNode(LuNode *node, bool recursive);
    // Removes the node's entry when the entry maps to this very node (another node registered
    // under the same identity keeps its entry). With recursive the children follow, whether or
    // not the node had an entry. Nothing happens while locked.
    void UnregisterNode(LuNode *node, bool recursive);
    // The lock nests: registration resumes when every Lock has had its Unlock. An Unlock
    // without a Lock is ignored, so it cannot leave registration suspended.
    void Lock();
    void Unlock();
    bool IsLocked() const { return lockCount != 0; }
    // Gives the node (with recursive, its subtree) fresh identities. Entries of these nodes
    // under their old identities are removed, so no entry outlives its node; the new
    // identities are not entered (the callers register the node right after).
    void RenewNodeIDs(LuNode *node, bool recursive);

    int GetNumEntries() const { return static_cast<int>(nodes.size()); }
    // Every node that has an entry, in identity order (for checks that no entry outlives its
    // node).
    std::vector<LuNode *> GetEntries() const
    {
        std::vector<LuNode *> entries;
        for (const auto &entry : nodes)
            entries.push_back(entry.second);
        return entries;
    }

private:
    // Identities ordered as a plain byte-wise memory comparison of their 16 bytes.
    struct IDLess
    {
        bool operator()(const LuNodeID &a, const LuNodeID &b) const;
    };

    // Removes the entry under id when it maps to node.
    void EraseEntry(const LuNodeID &id, const LuNode *node);

    int lockCount;
    std::map<LuNodeID, LuNode *, IDLess> nodes;
};
