// The drag throttle: an announcement goes out at once only more than 10 ticks after the last one
// that went out, also across the wrap of the tick counter; one held back waits for the timer, so
// the last value of a fast drag always goes out, and a Cancel's restore is never held back.
#include "LuBroadcastThrottle.h"

#include "LuNode.h"
#include "LuTestHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(LuBroadcastThrottleTest, PassesOnlyAfterMoreThanTenTicks)
{
    struct Step
    {
        uint32_t now;
        bool passes;
    };
    const Step steps[] = {
        {5, false},  // within 10 of the first stamp, 0
        {10, false}, // exactly 10 is not more than 10
        {11, true},  // the stamp becomes 11
        {15, false}, // held back: the stamp stays 11
        {21, false}, {22, true}, {1000, true},
    };
    LuBroadcastThrottle throttle;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.now);
        EXPECT_EQ(step.passes, throttle.Pass(step.now));
    }
}

TEST(LuBroadcastThrottleTest, CountsAcrossTheWrapOfTheCounter)
{
    LuBroadcastThrottle throttle;
    ASSERT_TRUE(throttle.Pass(0xFFFFFFF0u));
    EXPECT_FALSE(throttle.Pass(0xFFFFFFF8u));
    EXPECT_TRUE(throttle.Pass(0x00000000u)); // 16 ticks after the first stamp
    EXPECT_FALSE(throttle.Pass(0x00000005u));
    EXPECT_TRUE(throttle.Pass(0x0000000Bu));
}

// A throttle on a fake clock whose timer only records what was asked of it; the test plays the
// timer by calling Flush.
class LuBroadcastThrottleDragTest : public LuHostTest
{
protected:
    struct Sent
    {
        int message;
        LuNode *node;
        bool hasSender;
        uint32_t at;
        float value; // the node's value when it went out: what a viewer reads
    };

    LuBroadcastThrottle throttle{[this] { return now; },
                                 [this](uint32_t delay) { timerDelays.push_back(delay); },
                                 [this](int message, LuNode *node, const LuPlugInID *sender) {
                                     sent.push_back({message, node, sender != nullptr, now, value});
                                 }};
    uint32_t now = 1000;
    float value = 0.0f;
    std::vector<uint32_t> timerDelays;
    std::vector<Sent> sent;
};

TEST_F(LuBroadcastThrottleDragTest, TheLastValueOfAFastDragGoesOutWhenTheTicksAreOver)
{
    LuNode node(u"Float", false);
    // A drag: a change every 2 ms from 1000 to 1010; the node holds each value at once.
    for (int step = 0; step <= 5; ++step) {
        now = 1000 + 2 * step;
        value = static_cast<float>(step);
        throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &node, nullptr);
    }
    ASSERT_EQ(1u, sent.size()); // 1000 went out; 1002 to 1010 wait as one announcement
    EXPECT_EQ(1, throttle.GetNumPending());
    // Each held change asks for the moment the throttle passes again: 11 ticks after 1000.
    ASSERT_FALSE(timerDelays.empty());
    EXPECT_EQ(9u, timerDelays.front()); // at 1002
    // The timer fires after the drag ended: the final value is announced once.
    now = 1016;
    throttle.Flush();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(5.0f, sent.back().value);
    EXPECT_EQ(&node, sent.back().node);
    EXPECT_EQ(0, throttle.GetNumPending());
    // The flush set the stamp: a change 5 ticks later waits again.
    now = 1021;
    EXPECT_FALSE(throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &node, nullptr));
}

TEST_F(LuBroadcastThrottleDragTest, AChangeThatPassesSupersedesTheWaitingOne)
{
    LuNode node(u"Float", false);
    now = 100;
    throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &node, nullptr);
    now = 105;
    throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &node, nullptr);
    now = 120;
    EXPECT_TRUE(throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &node, nullptr));
    EXPECT_EQ(0, throttle.GetNumPending());
    throttle.Flush();
    EXPECT_EQ(2u, sent.size());
}

TEST_F(LuBroadcastThrottleDragTest, WaitingAnnouncementsOfDifferentKindsAllGoOutInOrder)
{
    LuNode first(u"A", false);
    LuNode second(u"B", false);
    const LuPlugInID id = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    now = 100;
    throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &first, nullptr);
    now = 102;
    throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &second, nullptr);
    throttle.Broadcast(LU_MSG_NODE_UPDATED, &second, nullptr);
    throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &second, &id); // another sender: its own
    throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &second, nullptr);
    EXPECT_EQ(3, throttle.GetNumPending());
    now = 111;
    throttle.Flush();
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ(LU_MSG_NODE_VALUE_CHANGED, sent[1].message);
    EXPECT_FALSE(sent[1].hasSender);
    EXPECT_EQ(LU_MSG_NODE_UPDATED, sent[2].message);
    EXPECT_TRUE(sent[3].hasSender);
}

TEST_F(LuBroadcastThrottleDragTest, ANodeDeletedWhileItsAnnouncementWaitsIsPassedOver)
{
    LuNode kept(u"Kept", false);
    now = 100;
    throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &kept, nullptr);
    auto *gone = new LuNode(u"Gone", false);
    now = 103;
    throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, gone, nullptr);
    throttle.Broadcast(LU_MSG_NODE_UPDATED, &kept, nullptr);
    delete gone;
    now = 111;
    throttle.Flush();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(&kept, sent[1].node);
    EXPECT_EQ(LU_MSG_NODE_UPDATED, sent[1].message);
}

TEST_F(LuBroadcastThrottleDragTest, ARestoreGoesOutAtOnceAndReplacesTheWaitingAnnouncement)
{
    LuNode node(u"Float", false);
    now = 100;
    throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &node, nullptr);
    now = 102;
    throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &node, nullptr);
    now = 104; // a Cancel 4 ticks after the last announcement
    throttle.BroadcastNow(LU_MSG_NODE_VALUE_CHANGED, &node, nullptr);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(104u, sent.back().at);
    EXPECT_EQ(0, throttle.GetNumPending());
    throttle.Flush();
    EXPECT_EQ(2u, sent.size());
}

TEST_F(LuBroadcastThrottleDragTest, ANullNodeIsIgnored)
{
    EXPECT_FALSE(throttle.Broadcast(LU_MSG_NODE_VALUE_CHANGED, nullptr, nullptr));
    throttle.BroadcastNow(LU_MSG_NODE_VALUE_CHANGED, nullptr, nullptr);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(0, throttle.GetNumPending());
}

// The default timer and sender: through the host, on the event loop of the application object.
TEST_F(LuBroadcastThrottleDragTest, TheDefaultTimerDeliversTheLastValueThroughTheHost)
{
    int argc = 1;
    char name[] = "LuMFCUtilitiesTests";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    LuNode node(u"Float", false);
    LuBroadcastThrottle real;
    real.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &node, nullptr);
    real.Broadcast(LU_MSG_NODE_VALUE_CHANGED, &node, nullptr);
    EXPECT_EQ(1u, host->BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED).size());
    QElapsedTimer clock;
    clock.start();
    while (real.GetNumPending() > 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const auto announced = host->BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED);
    ASSERT_EQ(2u, announced.size());
    EXPECT_EQ(reinterpret_cast<intptr_t>(&node), announced.back().param1);
}

} // namespace
