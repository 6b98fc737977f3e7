// Holds the host's message block for the object's lifetime (ILuApplication::BeginMessageBlock
// in the constructor, EndMessageBlock in the destructor), so the host's notifications are
// batched. Nested blocks count; only the outermost pair sends the begin and end messages.
#pragma once

#include "LuUtilAPI.h"

class ILuApplication;

class LU_UTIL_API LuUtilMessageBlock
{
public:
    LuUtilMessageBlock();
    ~LuUtilMessageBlock();
    LuUtilMessageBlock(const LuUtilMessageBlock &) = delete;
    LuUtilMessageBlock &operator=(const LuUtilMessageBlock &) = delete;

private:
    // The host that received the begin call (null without a host), so the end call goes to the
    // same host.
    ILuApplication *m_app;
};
