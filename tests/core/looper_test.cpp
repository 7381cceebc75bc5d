// Looper: order and thread of delivery, targets, M_QUIT, Idle, toolkit codes and its end.
#include "core/looper.h"

#include <gtest/gtest.h>

#include "core/codes.h"
#include "core/ports.h"
#include "core_test_support.h"

namespace os {
namespace {

using test::EventLog;
using test::RecordingLooper;

// A handler that logs `tag + code` into a shared log.
class TaggedHandler : public Handler {
 public:
  TaggedHandler(EventLog* log, int tag) : Handler("tagged"), m_log(log), m_tag(tag) {}
  void HandleMessage(Message* message) override { m_log->Add(m_tag + message->GetCode()); }

 private:
  EventLog* m_log;
  int m_tag;
};

TEST(LooperTest, DeliversInPostOrderOnItsThreadThenIdles) {
  RecordingLooper looper("order", true);
  std::vector<int> expected;
  for (int code = 1; code <= 200; ++code) {
    Message message(code);
    ASSERT_EQ(looper.PostMessage(&message), OK);
    expected.push_back(code);
  }
  // Everything queued before the start is worked off before the first Idle.
  expected.push_back(RecordingLooper::kIdle);
  looper.StartThread();
  ASSERT_TRUE(looper.log.WaitForCount(expected.size()));
  EXPECT_EQ(looper.log.Events(), expected);
  EXPECT_FALSE(looper.IsLoopThread());
  EXPECT_TRUE(looper.IsRunning());
}

TEST(LooperTest, DispatchesByTokenAndDropsMessagesOfGoneHandlers) {
  EventLog log;
  RecordingLooper looper;
  RecordingLooper other;
  TaggedHandler first(&log, 1000);
  TaggedHandler moved(&log, 2000);
  auto deleted = std::make_unique<TaggedHandler>(&log, 3000);
  looper.AddHandler(&first);
  looper.AddHandler(&moved);
  looper.AddHandler(deleted.get());

  ASSERT_EQ(looper.PostMessage(1, &first), OK);
  ASSERT_EQ(looper.PostMessage(2, &moved), OK);
  ASSERT_EQ(looper.PostMessage(3, deleted.get()), OK);
  // M_QUIT for a handler is an ordinary message for it and leaves the loop running.
  ASSERT_EQ(looper.PostMessage(M_QUIT, &first), OK);
  // A message that addresses the looper by its own token reaches the looper.
  Message own(4);
  own.SetTargetToken(looper.GetToken());
  ASSERT_EQ(ports::Send(looper.GetPort(), own), OK);
  // A token that never belonged to a handler of this looper.
  Message stray(5);
  stray.SetTargetToken(other.GetToken());
  ASSERT_EQ(ports::Send(looper.GetPort(), stray), OK);
  ASSERT_EQ(looper.PostMessage(6), OK);

  other.AddHandler(&moved);
  deleted.reset();
  EXPECT_EQ(looper.PostMessage(7, &moved), ERR_INVALID);
  looper.StartThread();

  ASSERT_TRUE(looper.log.WaitForCount(2));
  ASSERT_TRUE(log.WaitForCount(2));
  EXPECT_EQ(looper.log.Events(), (std::vector<int>{4, 6}));
  EXPECT_EQ(log.Events(), (std::vector<int>{1001, 1000 + M_QUIT}));
  EXPECT_TRUE(looper.IsRunning());
  EXPECT_EQ(first.GetLooper(), &looper);
  EXPECT_EQ(moved.GetLooper(), &other);
  EXPECT_EQ(looper.GetLooper(), &looper);
}

class QuitLooper : public RecordingLooper {
 public:
  explicit QuitLooper(bool agree) : m_agree(agree) {}
  ~QuitLooper() override { Terminate(); }
  bool OkToQuit() override {
    log.Add(M_QUIT);
    return m_agree;
  }

 private:
  bool m_agree;
};

TEST(LooperTest, QuitAsksOkToQuitAndEndsOnlyWhenItAgrees) {
  for (bool agree : {true, false}) {
    SCOPED_TRACE(agree);
    QuitLooper looper(agree);
    int port = looper.GetPort();
    looper.StartThread();
    ASSERT_EQ(looper.PostMessage(M_QUIT), OK);
    if (agree) {
      looper.WaitForExit();
      EXPECT_EQ(looper.log.Events(), (std::vector<int>{M_QUIT, RecordingLooper::kEnded}));
      EXPECT_FALSE(looper.IsRunning());
      EXPECT_EQ(looper.PostMessage(1), ERR_GONE);
      EXPECT_FALSE(ports::Exists(port));
      EXPECT_EQ(ports::Send(port, Message(1)), ERR_NOT_FOUND);
    } else {
      ASSERT_EQ(looper.PostMessage(1), OK);
      ASSERT_TRUE(looper.log.WaitForCount(2));
      EXPECT_EQ(looper.log.Events(), (std::vector<int>{M_QUIT, 1}));
      EXPECT_TRUE(looper.IsRunning());
      EXPECT_TRUE(ports::Exists(port));
    }
  }
}

TEST(LooperTest, TerminateEndsWithoutAskingAndDropsTheRest) {
  QuitLooper looper(false);
  looper.StartThread();
  looper.Terminate();
  EXPECT_EQ(looper.log.Events(), std::vector<int>{RecordingLooper::kEnded});
  EXPECT_FALSE(looper.IsRunning());
  EXPECT_EQ(looper.PostMessage(1), ERR_GONE);
  // Neither a second Terminate nor a new start revives it.
  looper.Terminate();
  looper.StartThread();
  EXPECT_FALSE(looper.IsRunning());
}

// Logs the codes that reach DispatchMessage, then lets the base deliver them.
class ConsumingLooper : public RecordingLooper {
 public:
  ~ConsumingLooper() override { Terminate(); }
  EventLog dispatched;

 protected:
  void DispatchMessage(Message* message, Handler* target) override {
    dispatched.Add(message->GetCode());
    Looper::DispatchMessage(message, target);
  }
};

TEST(LooperTest, ToolkitCodesReachDispatchButNotHandleMessage) {
  ConsumingLooper looper;
  const int toolkitCode = M_TOOLKIT_FIRST + 5;
  for (int code : {1, toolkitCode, M_SYNC_REQUEST, 2}) ASSERT_EQ(looper.PostMessage(code), OK);
  looper.StartThread();
  ASSERT_TRUE(looper.log.WaitForCount(2));
  ASSERT_TRUE(looper.dispatched.WaitForCount(3));
  EXPECT_EQ(looper.dispatched.Events(), (std::vector<int>{1, toolkitCode, 2}));
  EXPECT_EQ(looper.log.Events(), (std::vector<int>{1, 2}));
}

// Deletes itself from its own loop, as a window that closes itself may.
class SelfDeletingLooper : public Looper {
 public:
  explicit SelfDeletingLooper(EventLog* log) : Looper("self-deleting"), m_log(log) {}
  ~SelfDeletingLooper() override { m_log->Add(-1); }
  void HandleMessage(Message* message) override {
    m_log->Add(message->GetCode());
    delete this;
  }

 private:
  EventLog* m_log;
};

TEST(LooperTest, DeletingItselfOnItsOwnLoopEndsTheLoopSafely) {
  EventLog log;
  auto* looper = new SelfDeletingLooper(&log);
  ASSERT_EQ(looper->PostMessage(1), OK);
  ASSERT_EQ(looper->PostMessage(2), OK);
  looper->StartThread();
  ASSERT_TRUE(log.WaitForCount(2));
  // The second message died with the looper; the sanitizer build checks that the loop did not
  // touch the deleted object.
  EXPECT_EQ(log.Events(), (std::vector<int>{1, -1}));
}

}  // namespace
}  // namespace os
