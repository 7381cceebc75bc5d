// Which monitor a window belongs to, and the watchers told of the monitors' changes.
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/driver.h"
#include "backends/headless/recording_looper.h"
#include "display/monitor.h"
#include "platform/desktop.h"

namespace {

using os::MonitorInfo;
using os::Rect;

// Checks the choice of a window's monitor on two screens side by side, then the path of a monitor
// change from the driver to a watcher's looper and to os::Desktop. The right screen is shorter,
// which leaves room below it that belongs to no monitor.
const std::vector<MonitorInfo> kMonitors = {{"LEFT", {0, 0, 1279, 799}},
                                            {"RIGHT", {1280, 0, 2303, 599}}};

struct HoldingCase {
  const char* what;
  Rect window;
  const char* monitor;
};

TEST(MonitorHolding, TheMonitorWithTheLargerPartOfTheWindowHoldsIt) {
  // For the window from 1000 to 1399, 280 columns lie on the left screen and 120 on the right.
  // From 1200 to 1599 it is 80 against 320, so the right one wins.
  const HoldingCase cases[] = {
      {"wholly on the left", {10, 10, 409, 309}, "LEFT"},
      {"wholly on the right", {1300, 10, 1699, 309}, "RIGHT"},
      {"more on the left", {1000, 10, 1399, 309}, "LEFT"},
      {"more on the right", {1200, 10, 1599, 309}, "RIGHT"},
      {"below the right one, off every monitor: the nearest", {1400, 650, 1599, 749}, "RIGHT"},
      {"far left of everything", {-900, 10, -501, 309}, "LEFT"},
  };
  for (const HoldingCase& c : cases) {
    const MonitorInfo* holder = os::monitor_holding(kMonitors, c.window);
    ASSERT_NE(holder, nullptr) << c.what;
    EXPECT_EQ(holder->name, c.monitor) << c.what;
  }
  // Without monitors there is none to fall back on, and callers get null.
  EXPECT_EQ(os::monitor_holding({}, Rect(0, 0, 9, 9)), nullptr);
}

TEST(MonitorWatch, EveryChangeReachesTheWatchersAndTheDesktopSeesIt) {
  os::headless::Driver driver;
  driver.Install();
  os::headless::RecordingLooper watcher("watcher");
  EXPECT_EQ(os::Desktop().GetMonitors(),
            (std::vector<MonitorInfo>{{"screen", Rect(0, 0, 1023, 767)}}));
  os::Desktop::WatchMonitors(watcher.GetPort(), 77);
  driver.SetMonitors(kMonitors);
  // Waits for the loopers, so the watcher has logged its message before the codes are compared.
  driver.Sync();
  EXPECT_EQ(watcher.Log().Codes(), std::vector<int>{77});
  EXPECT_EQ(os::Desktop().GetMonitors(), kMonitors);
}

}  // namespace
