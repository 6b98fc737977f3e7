// The throttle of broadcasts while a control is dragged: one time stamp, and an announcement goes
// out at once only when more than 10 ticks passed since the last one that went out. One that
// comes sooner is not lost: it waits and goes out as soon as the 10 ticks are over (a newer
// announcement of the same message for the same node and sender replaces it, since receivers
// read the node again and the last one carries its whole state). So the last value of a fast
// drag always reaches the viewers, and they see at most one announcement per 10 ticks.
//
// A tick is a millisecond of the monotonic clock (the run-time library's clock() counts CPU time
// on this system, which stands still while the program waits for input). The clock, the timer
// that delivers waiting announcements and the way they are sent are injected, so tests drive the
// throttle with a fake clock; the default ones are the monotonic clock, a Qt single-shot timer on
// the user-interface thread and the host's Broadcast.
//
// Waiting announcements hold the node's identity, not its address: a node deleted before the
// timer fires is looked up through the host, not found, and passed over.
#pragma once

#include "ILuPlugIn.h"
#include "LuNodeID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class LuNode;

class LuBroadcastThrottle
{
public:
    static constexpr uint32_t kMinTicks = 10;

    // Milliseconds of a monotonic clock; compared by unsigned difference, so it may wrap.
    typedef std::function<uint32_t()> Clock;
    // Arranges one call of Flush after the given number of milliseconds, replacing an earlier
    // arrangement that has not run yet.
    typedef std::function<void(uint32_t delay)> Timer;
    // Delivers one announcement (message, node as first parameter, 0, sender).
    typedef std::function<void(int message, LuNode *node, const LuPlugInID *sender)> Sender;

    // The monotonic clock, a Qt single-shot timer and the host's Broadcast.
    LuBroadcastThrottle();
    // Any of the three left empty takes its default.
    LuBroadcastThrottle(Clock clock, Timer timer, Sender sender);
    ~LuBroadcastThrottle();

    LuBroadcastThrottle(const LuBroadcastThrottle &) = delete;
    LuBroadcastThrottle &operator=(const LuBroadcastThrottle &) = delete;

    // True when more than kMinTicks passed since the last stamp (compared by the unsigned
    // difference, so the counter may wrap); the stamp then becomes now. The first stamp is 0.
    bool Pass(uint32_t now);

    // Announces message for node (null sender allowed). Sends at once when the throttle passes
    // and drops a waiting announcement of the same kind, which this one supersedes; otherwise
    // the announcement waits for the timer. True when it went out now. A null node is ignored.
    bool Broadcast(int message, LuNode *node, const LuPlugInID *sender);
    // Sends at once whatever the stamp says, for an announcement that must never be held back
    // (a Cancel restoring the node); the stamp becomes now and a waiting announcement of the
    // same kind is dropped.
    void BroadcastNow(int message, LuNode *node, const LuPlugInID *sender);
    // Sends every waiting announcement whose node still exists, in the order they first came;
    // the stamp becomes now when anything went out. The timer calls it; tests call it for the
    // timer.
    void Flush();
    // Drops the waiting announcements without sending them.
    void DropPending();
    int GetNumPending() const { return static_cast<int>(m_pending.size()); }

    // The control library's own throttle, shared by its controls (colour pickers, variable edit
    // controls): announces LU_MSG_NODE_VALUE_CHANGED for the node with the sender. False when
    // it was held back (it goes out later) or there is no host.
    static bool BroadcastValueChanged(LuNode *node, const LuPlugInID *sender);

private:
    struct Pending
    {
        int message;
        LuNodeID nodeID;
        LuNode *node; // compared only; looked up again by nodeID before use
        LuPlugInID sender;
        bool hasSender;
    };
    class QtTimer;

    bool Same(const Pending &pending, int message, LuNode *node, const LuPlugInID *sender) const;
    void DropSame(int message, LuNode *node, const LuPlugInID *sender);
    void Send(int message, LuNode *node, const LuPlugInID *sender);

    Clock m_clock;
    Timer m_timer;
    Sender m_sender;
    std::unique_ptr<QtTimer> m_qtTimer; // the default timer's Qt object, made on first use
    std::vector<Pending> m_pending;
    uint32_t m_last = 0;
};
