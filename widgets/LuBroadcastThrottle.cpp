#include "LuBroadcastThrottle.h"

#include "ILuApplication.h"
#include "LuClock.h"

bool LuBroadcastThrottle::Pass(uint32_t now)
{
    if (now - m_last <= kMinTicks)
        return false;
    m_last = now;
    return true;
}

bool LuBroadcastThrottle::BroadcastValueChanged(LuNode *node, const LuPlugInID *sender)
{
    // Only ever used on the user-interface thread.
    static LuBroadcastThrottle throttle;
    ILuApplication *app = getLuApp();
    if (!app || !throttle.Pass(LuGetTickCount()))
        return false;
    app->Broadcast(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(node), 0, sender);
    return true;
}
