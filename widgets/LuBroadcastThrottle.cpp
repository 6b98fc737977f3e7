#include "LuBroadcastThrottle.h"

#include "ILuApplication.h"
#include "LuClock.h"
#include "LuNode.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

// The default timer: one single-shot QTimer, owned by the application object so that it never
// outlives the event loop it runs on. Without an application object nothing is arranged, and
// waiting announcements go out with the next one that passes (or an explicit Flush).
class LuBroadcastThrottle::QtTimer
{
public:
    explicit QtTimer(LuBroadcastThrottle *owner)
        : m_owner(owner)
    {}
    ~QtTimer() { delete m_timer.data(); }

    void Arm(uint32_t delay)
    {
        if (!m_timer) {
            QCoreApplication *app = QCoreApplication::instance();
            if (!app)
                return;
            m_timer = new QTimer(app);
            m_timer->setSingleShot(true);
            LuBroadcastThrottle *owner = m_owner;
            QObject::connect(m_timer.data(), &QTimer::timeout, [owner] { owner->Flush(); });
        }
        m_timer->start(static_cast<int>(delay));
    }

private:
    LuBroadcastThrottle *m_owner;
    QPointer<QTimer> m_timer;
};

LuBroadcastThrottle::LuBroadcastThrottle()
    : LuBroadcastThrottle(Clock(), Timer(), Sender())
{}

LuBroadcastThrottle::LuBroadcastThrottle(Clock clock, Timer timer, Sender sender)
    : m_clock(std::move(clock))
    , m_timer(std::move(timer))
    , m_sender(std::move(sender))
{
    if (!m_clock)
        m_clock = [] { return LuGetTickCount(); };
    if (!m_timer) {
        m_qtTimer = std::make_unique<QtTimer>(this);
        m_timer = [this](uint32_t delay) { m_qtTimer->Arm(delay); };
    }
    if (!m_sender) {
        m_sender = [](int message, LuNode *node, const LuPlugInID *from) {
            if (ILuApplication *app = getLuApp())
                app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, from);
        };
    }
}

LuBroadcastThrottle::~LuBroadcastThrottle() = default;

bool LuBroadcastThrottle::Pass(uint32_t now)
{
    if (now - m_last <= kMinTicks)
        return false;
    m_last = now;
    return true;
}

bool LuBroadcastThrottle::Same(const Pending &pending, int message, LuNode *node,
                               const LuPlugInID *sender) const
{
    if (pending.message != message || pending.node != node || pending.hasSender != !!sender)
        return false;
    return !sender || pending.sender == *sender;
}

void LuBroadcastThrottle::DropSame(int message, LuNode *node, const LuPlugInID *sender)
{
    for (size_t i = 0; i < m_pending.size();) {
        if (Same(m_pending[i], message, node, sender))
            m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void LuBroadcastThrottle::Send(int message, LuNode *node, const LuPlugInID *sender)
{
    m_sender(message, node, sender);
}

bool LuBroadcastThrottle::Broadcast(int message, LuNode *node, const LuPlugInID *sender)
{
    if (!node)
        return false;
    const uint32_t now = m_clock();
    if (Pass(now)) {
        DropSame(message, node, sender);
        Send(message, node, sender);
        return true;
    }
    bool waiting = false;
    for (const Pending &pending : m_pending)
        waiting = waiting || Same(pending, message, node, sender);
    if (!waiting) {
        Pending pending{message, node->GetNodeID(), node, LuPlugInID(), sender != nullptr};
        if (sender)
            pending.sender = *sender;
        m_pending.push_back(pending);
    }
    // The first moment at which the throttle passes again: more than kMinTicks after the stamp.
    const uint32_t elapsed = now - m_last;
    m_timer(elapsed > kMinTicks ? 0 : kMinTicks + 1 - elapsed);
    return false;
}

void LuBroadcastThrottle::BroadcastNow(int message, LuNode *node, const LuPlugInID *sender)
{
    if (!node)
        return;
    DropSame(message, node, sender);
    m_last = m_clock();
    Send(message, node, sender);
}

void LuBroadcastThrottle::Flush()
{
    if (m_pending.empty())
        return;
    // Sending may bring new announcements (a receiver changing a node): those wait for the next
    // round rather than being sent from inside this one.
    std::vector<Pending> due;
    due.swap(m_pending);
    ILuApplication *app = getLuApp();
    bool sent = false;
    for (const Pending &pending : due) {
        LuNode *node = app && !pending.nodeID.IsNull() ? app->FindNode(&pending.nodeID) : nullptr;
        if (!node || node != pending.node)
            continue;
        if (!sent)
            m_last = m_clock();
        sent = true;
        Send(pending.message, node, pending.hasSender ? &pending.sender : nullptr);
    }
    if (!m_pending.empty())
        m_timer(kMinTicks + 1);
}

void LuBroadcastThrottle::DropPending()
{
    m_pending.clear();
}

bool LuBroadcastThrottle::BroadcastValueChanged(LuNode *node, const LuPlugInID *sender)
{
    // Only ever used on the user-interface thread. Made on first use and never destroyed: its
    // timer belongs to the application object, and the controls may announce until the end.
    static LuBroadcastThrottle *throttle = new LuBroadcastThrottle;
    if (!getLuApp())
        return false;
    return throttle->Broadcast(LU_MSG_NODE_VALUE_CHANGED, node, sender);
}
