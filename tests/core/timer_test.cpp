// Looper timers on the toolkit's clock: when a tick comes, to whom, how often, and what stops it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/codes.h"
#include "core/manual_timer_clock.h"
#include "core_test_support.h"

namespace os {
namespace {

using test::RecordingLooper;

constexpr int kTick = 1000;  // logged as kTick + the timer's id
constexpr bigtime_t kMs = 1000;
constexpr bigtime_t kHour = 3600 * 1000 * kMs;

class TimerLooper : public RecordingLooper {
 public:
  TimerLooper() : RecordingLooper("timers") {}
  void TimerTick(int id) override { log.Add(IsLoopThread() ? kTick + id : kWrongThread); }
};

class TickHandler : public Handler {
 public:
  TickHandler(test::EventLog* log, int tag) : Handler("ticks"), m_log(log), m_tag(tag) {}
  void TimerTick(int id) override { m_log->Add(m_tag + id); }

 private:
  test::EventLog* m_log;
  int m_tag;
};

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_timer_clock(clock);
    looper.StartThread();
  }
  void TearDown() override { set_timer_clock(nullptr); }
  // Moves the clock and waits until the loop has handled what came due.
  std::vector<int> After(bigtime_t span) {
    clock->Advance(span);
    EXPECT_TRUE(Looper::SyncAll());
    return looper.log.Events();
  }

  std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
  TimerLooper looper;
};

TEST_F(TimerTest, TicksOnceOnTheLoopWhenItsDelayHasPassed) {
  ASSERT_EQ(looper.AddTimer(nullptr, 7, 600 * kMs), OK);
  EXPECT_EQ(After(600 * kMs - 1), std::vector<int>{});
  EXPECT_EQ(After(1), std::vector<int>{kTick + 7});
  EXPECT_EQ(After(60000 * kMs), std::vector<int>{kTick + 7});
  EXPECT_EQ(clock->Scheduled(), 0u);
}

TEST_F(TimerTest, TimersTickInTheOrderTheyComeDue) {
  ASSERT_EQ(looper.AddTimer(nullptr, 1, 300 * kMs), OK);
  ASSERT_EQ(looper.AddTimer(&looper, 2, 100 * kMs), OK);
  ASSERT_EQ(looper.AddTimer(nullptr, 3, 200 * kMs), OK);
  EXPECT_EQ(After(1000 * kMs), (std::vector<int>{kTick + 2, kTick + 3, kTick + 1}));
}

TEST_F(TimerTest, StartingAgainReplacesThePendingTimer) {
  ASSERT_EQ(looper.AddTimer(nullptr, 7, 600 * kMs), OK);
  EXPECT_EQ(After(500 * kMs), std::vector<int>{});
  ASSERT_EQ(looper.AddTimer(nullptr, 7, 600 * kMs), OK);
  EXPECT_EQ(clock->Scheduled(), 1u);
  EXPECT_EQ(After(500 * kMs), std::vector<int>{}) << "the first timer still ticked";
  EXPECT_EQ(After(100 * kMs), std::vector<int>{kTick + 7});
}

TEST_F(TimerTest, RemovedTimerNeverTicksAndLeavesNothingWaiting) {
  ASSERT_EQ(looper.AddTimer(nullptr, 7, 600 * kMs), OK);
  EXPECT_TRUE(looper.RemoveTimer(nullptr, 7));
  EXPECT_FALSE(looper.RemoveTimer(nullptr, 7));
  EXPECT_EQ(clock->Scheduled(), 0u);
  EXPECT_EQ(After(1000 * kMs), std::vector<int>{});
}

// The tick is already queued when the timer is removed: the loop must still drop it.
TEST(TimerRaceTest, TimerRemovedAfterItsTickWasQueuedNeverTicks) {
  auto clock = std::make_shared<ManualTimerClock>();
  set_timer_clock(clock);
  {
    TimerLooper looper;
    ASSERT_EQ(looper.AddTimer(nullptr, 7, 10 * kMs), OK);
    clock->Advance(10 * kMs);
    EXPECT_TRUE(looper.RemoveTimer(nullptr, 7));
    ASSERT_EQ(looper.AddTimer(nullptr, 8, 0), OK);
    clock->Advance(0);
    looper.StartThread();
    ASSERT_TRUE(looper.log.WaitForCount(1));
    EXPECT_TRUE(Looper::SyncAll());
    EXPECT_EQ(looper.log.Events(), std::vector<int>{kTick + 8});
  }
  set_timer_clock(nullptr);
}

TEST_F(TimerTest, TimersOfHandlersReachThemWhileTheyLive) {
  test::EventLog ticks;
  TickHandler kept(&ticks, 100);
  auto gone = std::make_unique<TickHandler>(&ticks, 200);
  looper.AddHandler(&kept);
  looper.AddHandler(gone.get());
  ASSERT_EQ(looper.AddTimer(&kept, 1, 10 * kMs), OK);
  ASSERT_EQ(looper.AddTimer(gone.get(), 1, 10 * kMs), OK);
  // The same id on another target is another timer.
  ASSERT_EQ(looper.AddTimer(nullptr, 1, 10 * kMs), OK);
  gone.reset();
  EXPECT_EQ(After(10 * kMs), std::vector<int>{kTick + 1});
  EXPECT_EQ(ticks.Events(), std::vector<int>{101});

  TimerLooper other;
  TickHandler stranger(&ticks, 300);
  other.AddHandler(&stranger);
  EXPECT_EQ(looper.AddTimer(&stranger, 1, 10 * kMs), ERR_INVALID);
  EXPECT_EQ(clock->Scheduled(), 0u);
}

// Messages are no ticks, whatever they carry: only the clock ends a timer's wait.
TEST_F(TimerTest, NoMessageCanPassForATick) {
  ASSERT_EQ(looper.AddTimer(nullptr, 7, 10 * kMs), OK);
  for (int code : {0, 7, M_TOOLKIT_FIRST, M_TOOLKIT_FIRST + 0x101}) {
    Message forged(code);
    forged.AddInt64("serial", 1);
    forged.AddInt64("timer", 1);
    ASSERT_EQ(looper.PostMessage(&forged), OK);
  }
  EXPECT_EQ(After(0), (std::vector<int>{0, 7})) << "a message ran the timer";
  EXPECT_EQ(After(10 * kMs), (std::vector<int>{0, 7, kTick + 7}));
}

TEST(SystemTimerClockTest, TicksWithoutATestClockAndNeverRunsBackwards) {
  set_timer_clock(nullptr);
  const bigtime_t before = timer_clock()->Now();
  TimerLooper looper;
  looper.StartThread();
  ASSERT_EQ(looper.AddTimer(nullptr, 3, 1 * kMs), OK);
  ASSERT_TRUE(looper.log.WaitForCount(1));
  EXPECT_EQ(looper.log.Events(), std::vector<int>{kTick + 3});
  EXPECT_GE(timer_clock()->Now(), before + 1 * kMs);
}

// Work put off on a timer is work still to come: a sync waits for its tick, whatever the delay.
TEST(SystemTimerClockTest, SyncWaitsForAWorkTimerButNotForAWaitingOne) {
  set_timer_clock(nullptr);
  TimerLooper looper;
  looper.StartThread();
  ASSERT_EQ(looper.AddTimer(nullptr, 1, kHour), OK);
  ASSERT_EQ(looper.AddTimer(nullptr, 2, 50 * kMs, true), OK);
  ASSERT_TRUE(Looper::SyncAll());
  EXPECT_EQ(looper.log.Events(), std::vector<int>{kTick + 2});
  // Replaced or removed, a work timer no longer holds syncs back.
  ASSERT_EQ(looper.AddTimer(nullptr, 3, kHour, true), OK);
  ASSERT_EQ(looper.AddTimer(nullptr, 3, kHour), OK);
  ASSERT_EQ(looper.AddTimer(nullptr, 4, kHour, true), OK);
  EXPECT_TRUE(looper.RemoveTimer(nullptr, 4));
  ASSERT_TRUE(Looper::SyncAll());
  EXPECT_EQ(looper.log.Events(), std::vector<int>{kTick + 2});
}

}  // namespace
}  // namespace os
