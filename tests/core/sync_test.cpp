// Looper::SyncAll: waiting for every looper, including work that loopers pass to each other.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "core/looper.h"
#include "core_test_support.h"

namespace os {
namespace {

using test::EventLog;

// Plays ping-pong with a partner: each message with a count above zero is answered with the
// count minus one. It logs each count it handles and kIdle for each Idle.
class Player : public Looper {
 public:
  static constexpr int kIdle = -1;
  Player() : Looper("player") {}
  ~Player() override { Terminate(); }

  void HandleMessage(Message* message) override {
    log.Add(message->GetCode());
    if (message->GetCode() > 0) partner->PostMessage(message->GetCode() - 1);
  }
  Player* partner = nullptr;
  EventLog log;

 protected:
  void Idle() override { log.Add(kIdle); }
};

TEST(SyncTest, WaitsForWorkThatOneLooperQueuesToTheOther) {
  Player a;
  Player b;
  a.partner = &b;
  b.partner = &a;
  a.StartThread();
  b.StartThread();
  const int hops = 41;
  ASSERT_EQ(a.PostMessage(hops), OK);
  ASSERT_TRUE(Looper::SyncAll());

  // Every hop was handled and each looper's last event is its Idle after its last message.
  std::vector<int> events = a.log.Events();
  std::vector<int> other = b.log.Events();
  events.insert(events.end(), other.begin(), other.end());
  std::erase(events, Player::kIdle);
  std::sort(events.begin(), events.end());
  std::vector<int> expected;
  for (int i = 0; i <= hops; ++i) expected.push_back(i);
  EXPECT_EQ(events, expected);
  EXPECT_EQ(a.log.Events().back(), Player::kIdle);
  EXPECT_EQ(b.log.Events().back(), Player::kIdle);
}

// Starts a looper of its own when told to, as a window opens a popup; the newcomer logs what it
// was posted before it started.
class Opener : public Looper {
 public:
  Opener() : Looper("opener") {}
  ~Opener() override { Terminate(); }
  void HandleMessage(Message*) override {
    opened = std::make_unique<Player>();
    opened->PostMessage(0);  // a count of 0 is logged and not passed on
    opened->StartThread();
  }
  std::unique_ptr<Player> opened;
};

TEST(SyncTest, WaitsForALooperThatStartedDuringTheSync) {
  for (int round = 0; round < 50; ++round) {
    Opener opener;
    opener.StartThread();
    ASSERT_EQ(opener.PostMessage(1), OK);
    ASSERT_TRUE(Looper::SyncAll());
    ASSERT_NE(opener.opened, nullptr);
    // It has handled its message and gone idle since (a sync request may idle it again).
    const std::vector<int> events = opener.opened->log.Events();
    ASSERT_GE(events.size(), 2u) << round;
    EXPECT_EQ(events[0], 0) << round;
    EXPECT_EQ(events.back(), Player::kIdle) << round;
  }
}

// Blocks in HandleMessage until released: a looper that cannot answer a sync.
class BlockedLooper : public Looper {
 public:
  BlockedLooper() : Looper("blocked") {}
  ~BlockedLooper() override {
    Release();
    Terminate();
  }
  void HandleMessage(Message*) override {
    std::unique_lock lock(m_mutex);
    entered.Add(1);
    m_released.wait_for(lock, test::kWatchdog, [this] { return m_open; });
  }
  void Release() {
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_released.notify_all();
  }
  EventLog entered;

 private:
  std::mutex m_mutex;
  std::condition_variable m_released;
  bool m_open = false;
};

TEST(SyncTest, GivesUpWhenALooperCannotAnswerInTime) {
  BlockedLooper looper;
  looper.StartThread();
  ASSERT_EQ(looper.PostMessage(1), OK);
  ASSERT_TRUE(looper.entered.WaitForCount(1));
  EXPECT_FALSE(Looper::SyncAll(50));
  looper.Release();
  EXPECT_TRUE(Looper::SyncAll());
}

// Calls SyncAll from its own loop, which must leave that loop out instead of waiting on itself.
class SyncingLooper : public Looper {
 public:
  SyncingLooper() : Looper("syncing") {}
  ~SyncingLooper() override { Terminate(); }
  void HandleMessage(Message*) override { result.Add(Looper::SyncAll() ? 1 : 0); }
  EventLog result;
};

TEST(SyncTest, SyncFromALoopThreadLeavesThatLoopOut) {
  SyncingLooper looper;
  looper.StartThread();
  ASSERT_EQ(looper.PostMessage(1), OK);
  ASSERT_TRUE(looper.result.WaitForCount(1));
  EXPECT_EQ(looper.result.Events(), std::vector<int>{1});
}

}  // namespace
}  // namespace os
