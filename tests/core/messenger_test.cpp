// Messenger: addresses by port and by handler, resolved when a message is sent.
#include "core/messenger.h"

#include <gtest/gtest.h>

#include <atomic>

#include "core/ports.h"
#include "core_test_support.h"

namespace os {
namespace {

using test::CaptureSink;
using test::RecordingLooper;

TEST(MessengerTest, AMessengerToAGoneLooperFailsHarmlessly) {
  auto looper = std::make_unique<RecordingLooper>();
  Messenger byLooper(nullptr, looper.get());
  Messenger byPort(looper->GetPort());
  Messenger byHandler(looper.get());
  EXPECT_TRUE(byLooper.IsValid());
  EXPECT_TRUE(byPort.IsValid());
  EXPECT_TRUE(byLooper == byHandler);
  EXPECT_EQ(byLooper.GetPort(), looper->GetPort());
  looper->StartThread();
  ASSERT_EQ(byLooper.SendMessage(1), OK);
  ASSERT_EQ(byPort.SendMessage(2), OK);
  ASSERT_TRUE(looper->log.WaitForCount(2));
  EXPECT_EQ(looper->log.Events(), (std::vector<int>{1, 2}));

  looper.reset();
  for (const Messenger& m : {byLooper, byPort}) {
    EXPECT_FALSE(m.IsValid());
    EXPECT_EQ(m.SendMessage(3), ERR_NOT_FOUND);
  }
  EXPECT_FALSE(Messenger().IsValid());
  EXPECT_EQ(Messenger().SendMessage(3), ERR_NOT_FOUND);
}

class LoopThreadHandler : public Handler {
 public:
  LoopThreadHandler() : Handler("where") {}
  void HandleMessage(Message* message) override {
    looper.store(GetLooper());
    log.Add(GetLooper()->IsLoopThread() ? message->GetCode() : -1);
  }
  test::EventLog log;
  std::atomic<Looper*> looper = nullptr;
};

TEST(MessengerTest, AHandlerMessengerFollowsTheHandlerToItsCurrentLooper) {
  RecordingLooper first;
  RecordingLooper second;
  auto handler = std::make_unique<LoopThreadHandler>();
  Messenger messenger(handler.get());
  EXPECT_FALSE(messenger.IsValid());
  EXPECT_EQ(messenger.SendMessage(1), ERR_NOT_FOUND);

  first.AddHandler(handler.get());
  first.StartThread();
  second.StartThread();
  ASSERT_EQ(messenger.SendMessage(2), OK);
  ASSERT_TRUE(handler->log.WaitForCount(1));
  EXPECT_EQ(handler->looper.load(), &first);

  second.AddHandler(handler.get());
  ASSERT_EQ(messenger.SendMessage(3), OK);
  ASSERT_TRUE(handler->log.WaitForCount(2));
  EXPECT_EQ(handler->looper.load(), &second);
  EXPECT_EQ(handler->log.Events(), (std::vector<int>{2, 3}));

  // Named with a looper it does not belong to, the handler is no address.
  EXPECT_FALSE(Messenger(handler.get(), &first).IsValid());
  EXPECT_TRUE(Messenger(handler.get(), &second).IsValid());
  EXPECT_TRUE(Messenger(handler.get(), &second) == Messenger(handler.get()));

  handler.reset();
  EXPECT_FALSE(messenger.IsValid());
  EXPECT_EQ(messenger.SendMessage(4), ERR_NOT_FOUND);
  EXPECT_TRUE(first.log.Events().empty());
  EXPECT_TRUE(second.log.Events().empty());
}

TEST(MessengerTest, SendsOnlyTheCodeAndRefusesReplies) {
  auto sink = std::make_shared<CaptureSink>();
  int port = ports::Create(sink);
  Messenger messenger(port);
  Message reply;
  Message full(8);
  ASSERT_EQ(full.AddString("name", "x"), OK);
  EXPECT_EQ(messenger.SendMessage(7, &reply), ERR_INVALID);
  EXPECT_EQ(messenger.SendMessage(&full, &reply), ERR_INVALID);
  EXPECT_EQ(messenger.SendMessage(nullptr), ERR_INVALID);

  ASSERT_EQ(messenger.SendMessage(9), OK);
  ASSERT_TRUE(sink->log.WaitForCount(1));
  EXPECT_EQ(sink->log.Events(), std::vector<int>{9});
  EXPECT_EQ(sink->Last().CountNames(), 0);
  EXPECT_EQ(sink->Last().GetTargetToken(), -1);

  ASSERT_EQ(messenger.SendMessage(&full), OK);
  ASSERT_TRUE(sink->log.WaitForCount(2));
  EXPECT_EQ(sink->Last().CountNames(), 1);

  EXPECT_TRUE(messenger == Messenger(port));
  EXPECT_FALSE(messenger == Messenger(port + 1));
  ports::Delete(port);
}

}  // namespace
}  // namespace os
