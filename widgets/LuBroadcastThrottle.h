// The throttle of value-changed broadcasts while a control is dragged: one time stamp, and a
// change goes out only when more than 10 ticks passed since the last one that went out (a change
// in between is in the node already; the next announced change carries the node's whole state,
// since receivers read the node again). A tick is a millisecond of the monotonic clock, the unit
// the run-time clock has on the system the editors were made for.
#pragma once

#include "ILuPlugIn.h"

#include <cstdint>

class LuNode;

class LuBroadcastThrottle
{
public:
    static constexpr uint32_t kMinTicks = 10;

    // True when more than kMinTicks passed since the last stamp (compared by the unsigned
    // difference, so the counter may wrap); the stamp then becomes now. The first stamp is 0.
    bool Pass(uint32_t now);

    // The control library's one throttle: sends LU_MSG_NODE_VALUE_CHANGED for the node with the sender
    // through the host when it passes; false when it was held back or there is no host.
    static bool BroadcastValueChanged(LuNode *node, const LuPlugInID *sender);

private:
    uint32_t m_last = 0;
};
