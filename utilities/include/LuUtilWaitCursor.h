// Shows the wait cursor over the whole application for the object's lifetime; the cursor that
// was showing comes back when it is destroyed. Scopes nest. Without an application object it
// does nothing.
#pragma once

#include "LuUtilAPI.h"

class LU_UTIL_API LuUtilWaitCursor
{
public:
    LuUtilWaitCursor();
    ~LuUtilWaitCursor();
    LuUtilWaitCursor(const LuUtilWaitCursor &) = delete;
    LuUtilWaitCursor &operator=(const LuUtilWaitCursor &) = delete;

private:
    bool m_shown; // the override cursor was set by this object
};
