// Merged publishing: a source that changes faster than its monitors read costs each monitor one
// queued notification, which arrives with the latest state; unregistrations queue behind it; and
// the rules by which a waiting notification takes in a newer one.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "backends/headless/message_log.h"
#include "backends/registry/listed_window.h"
#include "core/looper.h"
#include "platform/event.h"
#include "platform/remote_events.h"
#include "platform/window_notification.h"

namespace os {
namespace {

// Holds the loops of monitors while many notifications are published, then lets them go and checks
// what was queued. HeldMonitor blocks its own thread inside HandleMessage, so everything published
// between Hold and Release has to wait and can be merged. After Release, Looper::SyncAll must come
// before the logs are read. The last tests call MergeNotifications directly, without any looper,
// to pin down which fields of the waiting and the newer message survive.
constexpr int kHold = 4242;  // the monitor's loop waits until the test lets it go
constexpr int kWatchdogMs = 10'000;

// A monitor whose loop the test can hold while notifications are published.
class HeldMonitor : public Looper {
 public:
  explicit HeldMonitor(int code) : Looper("held_monitor") {
    event.SetToRemote(WINDOW_REGISTRY_EVENT);
    // The monitor is enabled before the thread starts, so the test can publish as soon as the
    // constructor returns.
    event.SetMonitorEnabled(true, this, code);
    StartThread();
  }
  // Ends the loop here, while log and event still exist; by the time the base destructor runs they
  // are already destroyed.
  ~HeldMonitor() override { Terminate(); }
  // Returns once the loop waits; Release lets it go on.
  void Hold() {
    // A promise can be fulfilled only once, so each Hold needs a new one. It must be in place
    // before kHold is posted, because the loop takes its future from it.
    m_release = std::promise<void>();
    std::promise<void> held;
    std::future<void> waiting = held.get_future();
    m_held = &held;
    PostMessage(kHold);
    waiting.wait();
  }
  void Release() { m_release.set_value(); }
  void HandleMessage(Message* message) override {
    if (message->GetCode() == kHold) {
      m_held->set_value();
      // The wait is bounded so that a test that fails before Release does not leave the loop
      // blocked for good.
      m_release.get_future().wait_for(std::chrono::milliseconds(kWatchdogMs));
      return;
    }
    log.Add(*message);
  }
  headless::MessageLog log;
  Event event;

 private:
  std::promise<void>* m_held = nullptr;
  std::promise<void> m_release;
};

std::string Title(const Message& m) {
  String title;
  m.FindString(WINDOW_FIELD_TITLE, &title);
  return title.str();
}

// Looks only at whether the flag is present, not at its value; a flag stored as false would count
// too.
bool Has(const Message& m, const char* flag) {
  bool value = false;
  return m.FindBool(flag, &value) == OK;
}

TEST(MergedPublishTest, AStormCostsEachMonitorOneNotificationWithTheLatestState) {
  HeldMonitor dock(1), pager(9);
  dock.Hold();
  pager.Hold();
  // Shared by all the publishes below: the slots carry over from one call to the next, which lets
  // a later call find the notification still waiting.
  remote_events::MergeSlots slots;
  RegistryEntry window;
  window.id = "w";
  for (int i = 0; i < 5000; ++i) {
    window.title = "title " + std::to_string(i);
    // The result counts both monitors on every round, including those where the change was merged
    // into a waiting message.
    EXPECT_EQ(
        remote_events::PublishMerged(WINDOW_REGISTRY_EVENT, MakeUpdatedNotification(window, false),
                                     slots, MergeNotifications),
        2);
  }
  dock.Release();
  pager.Release();
  ASSERT_TRUE(Looper::SyncAll());
  for (auto [monitor, code] : {std::pair{&dock, 1}, std::pair{&pager, 9}}) {
    const std::vector<Message> got = monitor->log.Messages();
    // 5000 publishes leave one message, carrying the title of the last round and each monitor's
    // own code.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].GetCode(), code);
    EXPECT_EQ(Title(got[0]), "title 4999");
  }
  // Read: the next change is a notification of its own.
  window.title = "later";
  remote_events::PublishMerged(WINDOW_REGISTRY_EVENT, MakeUpdatedNotification(window, false), slots,
                               MergeNotifications);
  ASSERT_TRUE(Looper::SyncAll());
  ASSERT_EQ(dock.log.Messages().size(), 2u);
  EXPECT_EQ(Title(dock.log.Messages()[1]), "later");
}

TEST(MergedPublishTest, AListedWindowThatRetitlesFlatOutQueuesOneRegistrationThenItsEnd) {
  HeldMonitor dock(1);
  dock.Hold();
  registry::WindowView view;
  view.title = "first";
  view.desktopMask = 1;
  {
    // The inner block ends the listed window while the dock is still held, so its whole life
    // happens before anything is read.
    registry::ListedWindow window("w", 5, view);
    for (int i = 0; i < 10'000; ++i) {
      view.title = "t" + std::to_string(i);
      window.Show(view);
    }
    window.Unregister();
  }
  dock.Release();
  ASSERT_TRUE(Looper::SyncAll());
  const std::vector<Message> got = dock.log.Messages();
  // The registration has absorbed all 10,000 titles yet still reads as a registration. The end
  // stays separate, so the receiver sees the window come before it goes.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(Has(got[0], WINDOW_FIELD_REGISTERED));
  EXPECT_EQ(Title(got[0]), "t9999");
  EXPECT_TRUE(Has(got[1], WINDOW_FIELD_UNREGISTERED));
}

// One case of MergeNotifications: what waits, what comes, what the receiver then reads.
struct MergeCase {
  const char* name;
  bool registered;
  int64_t waitingIcon;  // -1: none
  bool waitingIconChanged;
  int64_t newerIcon;  // -1: none
  bool newerIconChanged;
  bool newerActive;
  int64_t icon;  // expected, -1: none
  bool iconChanged;
};
void PrintTo(const MergeCase& c, std::ostream* os) {
  *os << c.name;
}

class MergeRulesTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeRulesTest, TheNewerFieldsWithWhatTheWaitingOneStillHasToSay) {
  const MergeCase& c = GetParam();
  RegistryEntry before;
  before.id = "w";
  before.title = "old";
  before.iconHandle = c.waitingIcon;
  // Active in the waiting message, so that a newer one without the flag shows whether the merge
  // drops it.
  before.active = true;
  Message waiting = c.registered ? MakeRegisteredNotification(before)
                                 : MakeUpdatedNotification(before, c.waitingIconChanged);
  // Code and target token belong to the delivery, not to the window's state. The newer message
  // does not have these values, so the merge must leave them alone.
  waiting.SetCode(3);
  waiting.SetTargetToken(12);
  RegistryEntry after = before;
  after.title = "new";
  after.iconHandle = c.newerIcon;
  after.active = c.newerActive;
  after.desktopMask = 6;
  MergeNotifications(waiting, MakeUpdatedNotification(after, c.newerIconChanged));

  EXPECT_EQ(waiting.GetCode(), 3);
  EXPECT_EQ(waiting.GetTargetToken(), 12);
  EXPECT_EQ(Title(waiting), "new");
  int64_t mask = 0;
  EXPECT_EQ(waiting.FindInt64(WINDOW_FIELD_DESKTOP_MASK, &mask), OK);
  EXPECT_EQ(mask, 6);
  EXPECT_EQ(Has(waiting, WINDOW_FIELD_REGISTERED), c.registered);
  EXPECT_EQ(Has(waiting, WINDOW_FIELD_ACTIVE), c.newerActive);
  // Stays -1 when the message has no icon field, which matches the table's value for none.
  int64_t icon = -1;
  waiting.FindInt64(WINDOW_FIELD_ICON_HANDLE, &icon);
  EXPECT_EQ(icon, c.icon);
  bool changed = false;
  EXPECT_EQ(waiting.FindBool(WINDOW_FIELD_ICON_CHANGED, &changed), OK);
  EXPECT_EQ(changed, c.iconChanged);
  int type = 0, count = 0;
  // A field can hold several values under one name. Adding the newer flag beside the waiting one
  // would give a count of 2, so it has to be replaced.
  ASSERT_EQ(waiting.GetNameInfo(WINDOW_FIELD_ICON_CHANGED, &type, &count), OK);
  EXPECT_EQ(count, 1);
}

// In waiting_icon_kept icon 40 is still unread when an update without an icon arrives; the result
// keeps 40 and the changed flag, or the receiver would never learn of it. In newer_icon_wins 41
// replaces 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRulesTest,
    ::testing::Values(
        MergeCase{"update_into_update", false, -1, false, -1, false, true, -1, false},
        MergeCase{"registration_stays_one", true, -1, false, -1, false, true, -1, false},
        MergeCase{"waiting_icon_kept", false, 40, true, -1, false, false, 40, true},
        MergeCase{"registration_icon_kept", true, 40, true, -1, false, false, 40, true},
        MergeCase{"newer_icon_wins", false, 40, true, 41, true, false, 41, true},
        MergeCase{"icon_news_come_in", false, -1, false, 41, true, true, 41, true},
        MergeCase{"no_longer_active", false, -1, false, -1, false, false, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace os
