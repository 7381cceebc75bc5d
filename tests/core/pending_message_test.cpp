// PendingMessage: a queued message whose content its sender brings up to date until the loop
// takes it; one queued at a time, whatever the number of changes.
#include "core/pending_message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "core/looper.h"
#include "core/messenger.h"
#include "core_test_support.h"

namespace os {
namespace {

constexpr int kHold = 1;     // the loop waits until the test lets it go
constexpr int kChange = 2;   // the pending message's code
constexpr int kMs = 10'000;  // watchdog for the held loop

// Keeps the "n" of every kChange it handles; waits on `release` when it handles kHold.
class Receiver : public Looper {
 public:
  Receiver() : Looper("receiver") {}
  ~Receiver() override { Terminate(); }
  void HandleMessage(Message* message) override {
    if (message->GetCode() == kHold) {
      held.set_value();
      release.wait_for(std::chrono::milliseconds(kMs));
      return;
    }
    int32_t n = -1;
    message->FindInt32("n", &n);
    log.Add(n);
  }
  std::promise<void> held;
  std::shared_future<void> release;
  test::EventLog log;
};

Message Numbered(int n) {
  Message m(kChange);
  m.AddInt32("n", n);
  return m;
}

void SetN(Message& m, int n) {
  m.RemoveName("n");
  m.AddInt32("n", n);
}

TEST(PendingMessageTest, ChangesWhileQueuedArriveAsOneMessageWithTheLatestContent) {
  Receiver receiver;
  std::promise<void> go;
  receiver.release = go.get_future().share();
  receiver.StartThread();
  ASSERT_EQ(receiver.PostMessage(kHold), OK);
  receiver.held.get_future().wait();

  auto pending = std::make_shared<PendingMessage>(Numbered(0));
  EXPECT_FALSE(pending->Refresh([](Message& m) { SetN(m, -5); })) << "not queued yet";
  const Messenger to(&receiver);
  ASSERT_EQ(to.SendPending(pending), OK);
  for (int n = 1; n <= 1000; ++n) {
    ASSERT_TRUE(pending->Refresh([n](Message& m) { SetN(m, n); }));
    // Sending it again while it waits queues nothing more.
    ASSERT_EQ(to.SendPending(pending), OK);
  }
  go.set_value();
  ASSERT_TRUE(Looper::SyncAll());
  EXPECT_EQ(receiver.log.Events(), std::vector<int>{1000});

  // Taken: changes now go into a message of their own.
  EXPECT_FALSE(pending->Refresh([](Message& m) { SetN(m, 7); }));
  ASSERT_EQ(to.SendPending(std::make_shared<PendingMessage>(Numbered(7))), OK);
  ASSERT_TRUE(Looper::SyncAll());
  EXPECT_EQ(receiver.log.Events(), (std::vector<int>{1000, 7}));
}

TEST(PendingMessageTest, ASinkThatIsNoQueueTakesItAtOnceAndAGonePortTakesNothing) {
  auto sink = std::make_shared<test::CaptureSink>();
  const int port = ports::Create(sink);
  auto pending = std::make_shared<PendingMessage>(Numbered(3));
  ASSERT_EQ(Messenger(port).SendPending(pending), OK);
  ASSERT_TRUE(sink->log.WaitForCount(1));
  EXPECT_EQ(sink->log.Events(), std::vector<int>{kChange});
  EXPECT_FALSE(pending->Refresh([](Message&) {}));
  ports::Delete(port);
  EXPECT_EQ(Messenger(port).SendPending(pending), ERR_NOT_FOUND);
  EXPECT_EQ(Messenger(port).SendPending(nullptr), ERR_INVALID);
}

TEST(PendingMessageTest, AQueueThatEndsReleasesItForTheNextChange) {
  auto pending = std::make_shared<PendingMessage>(Numbered(1));
  {
    Receiver receiver;
    ASSERT_EQ(Messenger(&receiver).SendPending(pending), OK);
    EXPECT_TRUE(pending->Refresh([](Message& m) { SetN(m, 2); }));
  }
  // The queue went with its content unread: the message is no longer waiting anywhere.
  EXPECT_FALSE(pending->Refresh([](Message&) {}));
}

}  // namespace
}  // namespace os
