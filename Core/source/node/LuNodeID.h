// A node's identity: the GUID under which the host's node database knows the node.
#pragma once

#include "LuCoreAPI.h"
#include "LuGUID.h"

class LU_CORE_API LuNodeID
{
public:
    // All 16 bytes zero: the identity of no registered node.
    LuNodeID();
    explicit LuNodeID(const LuGUID &guid);
    LuNodeID(const LuNodeID &other);
    virtual ~LuNodeID();

    void operator=(const LuNodeID &other);
    bool operator==(const LuNodeID &other) const;
    bool operator!=(const LuNodeID &other) const { return !(*this == other); }

    const LuGUID &GetGUID() const { return guid; }

    // True when all 16 bytes are zero.
    bool IsNull() const;

protected:
    LuGUID guid;
};
