// Notices held at the crossing to a loop: queued in order at once, signalled once when the span
// after the loop's last take ends, carried along by anything else that reaches the loop, and never
// held after a quiet span or on a thread without a hold. The clock is moved by hand, so no verdict
// depends on how fast the machine runs.
#include "core/wake_hold.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/codes.h"
#include "core/loop_queue.h"
#include "core/manual_timer_clock.h"
#include "core/post_batch.h"
#include "core/sync_round.h"

namespace os {
namespace {

constexpr bigtime_t kSpan = 16000;

class WakeHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_timer_clock(clock);
    queue->Begin();
    hold.emplace(kSpan);
  }
  void TearDown() override {
    hold.reset();
    queue->Close();
    set_timer_clock(nullptr);
  }

  void PostNotice(int code) {
    const WakeHold::Notices notices;
    queue->Post(Message(code));
  }
  // Takes what is queued, as a loop does before it waits again: the loop's take of notices is
  // dated when it finds its queue empty. Codes of sync requests are M_SYNC_REQUEST.
  std::vector<int> TakeAll() {
    std::vector<int> codes;
    LoopQueue::Entry entry;
    while (queue->Pop(&entry, false)) codes.push_back(entry.message.GetCode());
    return codes;
  }
  // A notice the loop took at the clock's time now, so that the hold counts from here.
  void LoopTookANotice() {
    PostNotice(0);
    ASSERT_EQ(TakeAll(), std::vector<int>{0});
  }

  std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
  std::shared_ptr<LoopQueue> queue = std::make_shared<LoopQueue>();
  std::optional<WakeHold> hold;
};

TEST_F(WakeHoldTest, ALoneNoticeCrossesAtOnce) {
  PostNotice(1);  // the loop never took a notice
  EXPECT_EQ(queue->Signals(), 1u);
  EXPECT_FALSE(hold->Due());
  EXPECT_EQ(TakeAll(), std::vector<int>{1});
  // A quiet span after the loop's last take: the next one crosses at once too.
  clock->Advance(kSpan);
  PostNotice(2);
  EXPECT_EQ(queue->Signals(), 2u);
  EXPECT_FALSE(hold->Due()) << "a notice after a quiet span was held";
}

TEST_F(WakeHoldTest, NoticesWithinTheSpanCrossTogetherInOrderAtItsEnd) {
  LoopTookANotice();
  const uint64_t signals = queue->Signals();
  clock->Advance(1000);
  for (int code = 1; code <= 4; ++code) PostNotice(code);
  EXPECT_EQ(queue->Signals(), signals) << "a notice within the span woke the loop";
  ASSERT_EQ(hold->Due(), kSpan) << "the hold counts from the loop's take";
  clock->Advance(kSpan - 1000 - 1);
  hold->WakeDue();
  EXPECT_EQ(queue->Signals(), signals) << "woken before the span ended";
  clock->Advance(1);
  hold->WakeDue();
  EXPECT_EQ(queue->Signals(), signals + 1) << "the batch crossed with other than one signal";
  EXPECT_FALSE(hold->Due()) << "nothing is held, yet the thread would wait with a timeout";
  EXPECT_EQ(TakeAll(), (std::vector<int>{1, 2, 3, 4}));
}

// What the loop gets otherwise wakes it at once and finds the held notices before it; the hold
// then has nothing left to wake. A sync request, from another thread, pushes them across too.
TEST_F(WakeHoldTest, AnythingElseCarriesTheHeldNoticesAlong) {
  enum class Other { kPost, kBatchedPost, kSync };
  for (const Other other : {Other::kPost, Other::kBatchedPost, Other::kSync}) {
    SCOPED_TRACE(int(other));
    LoopTookANotice();
    PostNotice(1);
    PostNotice(2);
    ASSERT_TRUE(hold->Due());
    const uint64_t signals = queue->Signals();
    int code = 9;
    switch (other) {
      case Other::kPost:
        queue->Post(Message(9));
        break;
      case Other::kBatchedPost: {
        const PostBatch batch;
        queue->Post(Message(9));
        break;
      }
      case Other::kSync:
        std::thread([&] { queue->PostSync(std::make_shared<SyncRound>(1)); }).join();
        code = M_SYNC_REQUEST;
        break;
    }
    EXPECT_EQ(queue->Signals(), signals + 1);
    // The thread's own post leaves its hold nothing to wait for.
    if (other != Other::kSync) {
      EXPECT_FALSE(hold->Due());
    }
    EXPECT_EQ(TakeAll(), (std::vector<int>{1, 2, code}));
    // The loop took the notices: a wake by the hold would be for nothing.
    clock->Advance(kSpan);
    hold->WakeDue();
    EXPECT_FALSE(hold->Due());
    EXPECT_EQ(queue->Signals(), signals + 1) << "the loop was woken for notices it had taken";
  }
}

TEST_F(WakeHoldTest, OnlyNoticesOfAThreadWithAHoldWait) {
  LoopTookANotice();
  const uint64_t signals = queue->Signals();
  queue->Post(Message(1));                     // not a notice
  std::thread([&] { PostNotice(2); }).join();  // a thread without a hold
  EXPECT_EQ(queue->Signals(), signals + 2);
  EXPECT_FALSE(hold->Due());
  EXPECT_EQ(TakeAll(), (std::vector<int>{1, 2}));
}

TEST_F(WakeHoldTest, AHoldThatEndsWakesWhatItHolds) {
  LoopTookANotice();
  PostNotice(1);
  const uint64_t signals = queue->Signals();
  hold.reset();
  EXPECT_EQ(queue->Signals(), signals + 1);
  EXPECT_EQ(TakeAll(), std::vector<int>{1});
}

}  // namespace
}  // namespace os
