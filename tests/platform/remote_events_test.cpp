// Remote events: monitors get every notification with their own code, on their looper's thread, and
// monitors that were stopped in any way get nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/driver.h"
#include "backends/headless/recording_looper.h"
#include "platform/event.h"
#include "platform/remote_events.h"
#include "platform/window_notification.h"

namespace {

using os::Event;
using os::Message;
using os::headless::RecordingLooper;

// Publishes window notifications through the headless driver and checks which loopers receive
// them, with which code and on which thread. An Event is first given a name with SetToRemote and
// then tied to a handler with SetMonitorEnabled; from then on the handler gets what is published
// under that name. Most tests go through PublishWindow, which also waits for the loopers, so their
// logs can be read straight afterwards. The last test publishes from several threads and waits on
// the log instead.
constexpr int kWatchdogMs = 5000;

class RemoteEventsTest : public ::testing::Test {
 protected:
  // Installed before each test body, so events created there find this driver's display.
  void SetUp() override { driver.Install(); }

  // Publishes one registration and waits until every looper has handled what it got.
  void PublishWindow(const char* id) {
    os::RegistryEntry window;
    window.id = id;
    window.title = "Title";
    ASSERT_EQ(driver.RegisterWindow(window), os::OK);
    driver.Sync();
  }

  os::headless::Driver driver;
};

TEST_F(RemoteEventsTest, EachMonitorReceivesTheNotificationWithItsOwnCode) {
  RecordingLooper dock("dock");
  RecordingLooper other("other");
  Event first, second;
  // A timeout of -1 is accepted here and 0 below; the first value refused is -2, as the bad
  // arguments test shows.
  ASSERT_EQ(first.SetToRemote("os/Window/", -1), os::OK);
  ASSERT_EQ(first.SetMonitorEnabled(true, &dock, 1), os::OK);
  ASSERT_EQ(second.SetToRemote("os/Window/", 0), os::OK);
  ASSERT_EQ(second.SetMonitorEnabled(true, &other, 77), os::OK);
  EXPECT_TRUE(first.IsMonitorEnabled());

  PublishWindow("w1");

  for (auto [looper, code] : {std::pair{&dock, 1}, std::pair{&other, 77}}) {
    std::vector<Message> got = looper->Log().Messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].GetCode(), code);
    os::String id;
    EXPECT_EQ(got[0].FindString("id", &id), os::OK);
    EXPECT_EQ(id, "w1");
    // The handler must run on its own looper's thread, not on the thread that published.
    EXPECT_TRUE(looper->AllOnLoopThread());
  }
}

TEST_F(RemoteEventsTest, StoppedMonitorsReceiveNothing) {
  struct Case {
    const char* how;
    // Takes the owning pointers by reference, so a case can delete the event or the looper as well
    // as call them.
    std::function<void(std::unique_ptr<Event>&, std::unique_ptr<RecordingLooper>&)> stop;
  };
  const Case cases[] = {
      {"disabled", [](auto& event, auto&) { ASSERT_EQ(event->SetMonitorEnabled(false), os::OK); }},
      {"event deleted", [](auto& event, auto&) { event.reset(); }},
      {"renamed", [](auto& event, auto&) { ASSERT_EQ(event->SetToRemote("os/Other/"), os::OK); }},
      {"handler deleted", [](auto&, auto& looper) { looper.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // A fresh registry: a new monitor is greeted with the windows an earlier case registered.
    driver.Install();
    RecordingLooper witness("witness");  // shows that the notification did go out
    Event watching;
    ASSERT_EQ(watching.SetToRemote("os/Window/"), os::OK);
    ASSERT_EQ(watching.SetMonitorEnabled(true, &witness, 5), os::OK);

    auto looper = std::make_unique<RecordingLooper>("monitor");
    auto event = std::make_unique<Event>();
    ASSERT_EQ(event->SetToRemote("os/Window/"), os::OK);
    ASSERT_EQ(event->SetMonitorEnabled(true, looper.get(), 9), os::OK);
    c.stop(event, looper);

    PublishWindow(c.how);
    // Without this check an empty monitor log would prove nothing, since the notification might
    // not have gone out at all.
    ASSERT_EQ(witness.Log().Messages().size(), 1u);
    // Null in the case that deletes the handler; there the count below is the evidence.
    if (looper) {
      EXPECT_TRUE(looper->Log().Messages().empty());
    }
    // Publish returns how many monitors it reached. Only the witness is left, so a stopped monitor
    // that was still listed would make it 2.
    EXPECT_EQ(os::remote_events::Publish("os/Window/", Message(3)), 1);
  }
}

TEST_F(RemoteEventsTest, RenamingMovesTheMonitorAndEnablingAgainReplacesIt) {
  RecordingLooper first("first");
  RecordingLooper second("second");
  Event event;
  ASSERT_EQ(event.SetToRemote("os/Other/"), os::OK);
  ASSERT_EQ(event.SetMonitorEnabled(true, &first, 4), os::OK);
  ASSERT_EQ(event.SetToRemote("os/Window/"), os::OK);
  // The monitor leaves the old name at once, without being disabled first.
  EXPECT_EQ(os::remote_events::CountMonitors("os/Other/"), 0);
  ASSERT_EQ(event.SetMonitorEnabled(true, &second, 6), os::OK);
  // Enabling with another handler replaces the first one; if it were added beside it, the count
  // would be 2 and the first looper would get the message too.
  EXPECT_EQ(os::remote_events::CountMonitors("os/Window/"), 1);

  PublishWindow("w");
  EXPECT_TRUE(first.Log().Messages().empty());
  EXPECT_EQ(second.Log().Codes(), std::vector<int>{6});
}

// A handler that belongs to a looper without being one, as a view belongs to its window.
class AttachedHandler : public os::Handler {
 public:
  AttachedHandler() : os::Handler("attached") {}
  void HandleMessage(Message* message) override {
    onLoopThread = GetLooper() && GetLooper()->IsLoopThread();
    log.Add(*message);
  }
  os::headless::MessageLog log;
  // Atomic because the loop thread writes it and the test thread reads it.
  std::atomic<bool> onLoopThread{false};
};

// A monitor added late hears the windows registered before it, once each, and then every change;
// the monitors that were there hear only the change.
TEST_F(RemoteEventsTest, ALateMonitorIsGreetedWithTheWindowsListedSoFar) {
  RecordingLooper early("early");
  Event earlyEvent;
  ASSERT_EQ(earlyEvent.SetToRemote("os/Window/"), os::OK);
  ASSERT_EQ(earlyEvent.SetMonitorEnabled(true, &early, 1), os::OK);
  PublishWindow("a");
  PublishWindow("b");
  ASSERT_EQ(driver.UnregisterWindow("a"), os::OK);

  RecordingLooper late("late");
  Event lateEvent;
  ASSERT_EQ(lateEvent.SetToRemote("os/Window/"), os::OK);
  ASSERT_EQ(lateEvent.SetMonitorEnabled(true, &late, 2), os::OK);
  PublishWindow("c");

  auto ids = [](const RecordingLooper& looper) {
    std::vector<std::string> seen;
    for (const Message& m : looper.Log().Messages()) {
      os::String id;
      m.FindString(os::WINDOW_FIELD_ID, &id);
      bool registered = false;
      // The sign comes from the presence of the registered field. The other messages in this test
      // are unregistrations, so the absence of the field reads as minus.
      seen.push_back((m.FindBool(os::WINDOW_FIELD_REGISTERED, &registered) == os::OK ? "+" : "-") +
                     id.str());
    }
    return seen;
  };
  // Window a was gone before the late monitor came, so neither its arrival nor its end is heard.
  // Only b is greeted, and c follows as an ordinary change.
  EXPECT_EQ(ids(late), (std::vector<std::string>{"+b", "+c"}));
  EXPECT_EQ(ids(early), (std::vector<std::string>{"+a", "+b", "-a", "+c"}));
  EXPECT_EQ(late.Log().Codes(), (std::vector<int>{2, 2}));
}

TEST_F(RemoteEventsTest, AttachedHandlerIsReachedThroughItsLooper) {
  RecordingLooper looper("owner");
  AttachedHandler handler;
  // The handler has no thread of its own; the looper it is added to supplies one, so this comes
  // before monitoring is enabled.
  looper.AddHandler(&handler);
  Event event;
  ASSERT_EQ(event.SetToRemote("os/Window/"), os::OK);
  ASSERT_EQ(event.SetMonitorEnabled(true, &handler, 12), os::OK);

  PublishWindow("w");
  EXPECT_EQ(handler.log.Codes(), std::vector<int>{12});
  EXPECT_TRUE(handler.onLoopThread);
  // The looper only carries the message and must not handle it itself.
  EXPECT_TRUE(looper.Log().Messages().empty());
  // The handler is declared after the looper and destroyed before it, so it is taken out of the
  // looper first.
  looper.RemoveHandler(&handler);
}

TEST_F(RemoteEventsTest, BadArgumentsAreRefusedAndChangeNothing) {
  RecordingLooper looper;
  struct Case {
    const char* what;
    std::function<os::status_t(Event&)> call;
  };
  const Case cases[] = {
      {"empty name", [](Event& e) { return e.SetToRemote(""); }},
      {"timeout below -1", [](Event& e) { return e.SetToRemote("os/Window/", -2); }},
      {"enable without a name", [&](Event& e) { return e.SetMonitorEnabled(true, &looper, 1); }},
      {"enable without a handler",
       [](Event& e) {
         // Gives the event a valid name, so that the null handler is the only reason left for the
         // refusal.
         e.SetToRemote("os/Window/");
         return e.SetMonitorEnabled(true, nullptr, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Event event;
    EXPECT_EQ(c.call(event), os::ERR_INVALID);
    EXPECT_FALSE(event.IsMonitorEnabled());
  }
  // A refused call must not leave a monitor registered either.
  EXPECT_EQ(os::remote_events::CountMonitors("os/Window/"), 0);
}

TEST_F(RemoteEventsTest, PublishingFromManyThreadsLosesNothing) {
  RecordingLooper looper;
  RecordingLooper bystander;
  Event event;
  ASSERT_EQ(event.SetToRemote("os/Window/"), os::OK);
  ASSERT_EQ(event.SetMonitorEnabled(true, &looper, 2), os::OK);
  constexpr int kThreads = 4, kEach = 250;
  std::vector<std::thread> publishers;
  for (int t = 0; t < kThreads; ++t) {
    publishers.emplace_back([&bystander] {
      for (int i = 0; i < kEach; ++i) {
        // Other monitors come and go meanwhile.
        Event churn;
        // This event lives for one round, so its monitor is added and removed while the other
        // threads are publishing.
        churn.SetToRemote("os/Window/");
        churn.SetMonitorEnabled(true, &bystander, 3);
        os::remote_events::Publish("os/Window/", Message(0));
      }
    });
  }
  // The threads use bystander by reference and must end before it is destroyed.
  for (auto& p : publishers) p.join();
  EXPECT_TRUE(looper.Log().WaitFor(kThreads * kEach, kWatchdogMs));
  // WaitFor shows that the 4 times 250 messages arrived; the exact size shows that none of the
  // 1000 came twice.
  EXPECT_EQ(looper.Log().Messages().size(), size_t{kThreads * kEach});
  // The short-lived monitors have all gone with their events, and only the lasting one remains.
  EXPECT_EQ(os::remote_events::CountMonitors("os/Window/"), 1);
}

}  // namespace
