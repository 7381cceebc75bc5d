// A strip for each monitor: where each goes, which windows each lists, and strips that come and
// go with their monitors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/port_recorder.h"
#include "dock_fixture.h"
#include "platform/window_notification.h"
#include "platform/window_requests.h"
#include "tests/windowlist/row_probe.h"
#include "windowlist/window_view.h"

namespace {

using os::MonitorInfo;
using os::Rect;

// A laptop beside a smaller, lower screen: 2304 x 800 in all.
const std::vector<MonitorInfo> kTwoMonitors = {{"LEFT", {0, 0, 1279, 799}},
                                               {"RIGHT", {1280, 0, 2303, 599}}};

class MonitorsTest : public DockFixture {
 protected:
  void SetUp() override {
    DockFixture::SetUp();
    driver.SetResolution(0, {2304, 800});
    driver.SetMonitors(kTwoMonitors);
  }

  // The shown strips by the monitor they belong to.
  std::vector<std::pair<std::string, os::NativeWindowId>> Strips() const {
    std::vector<std::pair<std::string, os::NativeWindowId>> strips;
    for (os::NativeWindowId id : driver.Screen().Windows()) {
      const os::NativeWindowSettings settings = driver.Settings(id);
      if (settings.name == "tarvo_win" && driver.IsVisible(id))
        strips.emplace_back(settings.monitor.str(), id);
    }
    return strips;
  }
  os::NativeWindowId StripOf(const std::string& monitor) const {
    for (const auto& [name, id] : Strips()) {
      if (name == monitor) return id;
    }
    return 0;
  }
  // The row of the strip of a monitor, as row_probe.h describes it ("?" without such a strip).
  std::string RowOf(const std::string& monitor) const {
    for (AppWindow* window : TarvoApp::GetAppWindows()) {
      if (window->GetMonitor() != monitor.c_str()) continue;
      for (os::View* view = window->FindView(os::Point(300, 15)); view; view = view->GetParent()) {
        if (auto* list = dynamic_cast<WindowView*>(view)) return DescribeRow(*list);
      }
    }
    return "?";
  }
  void Register(const char* id, std::vector<os::String> monitors) {
    os::RegistryEntry client;
    client.id = id;
    client.title = id;
    client.monitors = std::move(monitors);
    ASSERT_EQ(driver.RegisterWindow(client), os::OK);
  }
};

TEST_F(MonitorsTest, EachMonitorHasAStripAlongItsOwnBottomEdge) {
  Start();
  ASSERT_EQ(Strips().size(), 2u);
  EXPECT_EQ(driver.Frame(StripOf("LEFT")), Rect(0, 769, 1279, 799));
  EXPECT_EQ(driver.Frame(StripOf("RIGHT")), Rect(1280, 569, 2303, 599));
  EXPECT_EQ(driver.Settings(StripOf("RIGHT")).flags, os::WND_DOCK);
}

// By default a strip lists the windows on its monitor and those the registry names no monitor
// for; a window on two monitors (as a Wayland toplevel can be) is on both.
TEST_F(MonitorsTest, EachStripListsTheWindowsOnItsMonitor) {
  Start();
  Register("l", {"LEFT"});
  Register("r", {"RIGHT"});
  Register("both", {"RIGHT", "LEFT"});
  Register("unknown", {});
  driver.Sync();
  EXPECT_EQ(RowOf("LEFT"), "_ l:l _ both:both _ unknown:unknown");
  EXPECT_EQ(RowOf("RIGHT"), "_ r:r _ both:both _ unknown:unknown");

  // Moved across: it leaves one row and joins the other, in its place in the list.
  os::RegistryEntry moved = *driver.Client("l");
  moved.monitors = {"RIGHT"};
  ASSERT_EQ(driver.UpdateWindow(moved), os::OK);
  driver.Sync();
  EXPECT_EQ(RowOf("LEFT"), "_ both:both _ unknown:unknown");
  EXPECT_EQ(RowOf("RIGHT"), "_ l:l _ r:r _ both:both _ unknown:unknown");
}

TEST_F(MonitorsTest, WithAllWindowsEveryStripListsEveryWindow) {
  Start(StripChoice{"", true});
  Register("l", {"LEFT"});
  Register("r", {"RIGHT"});
  driver.Sync();
  EXPECT_EQ(RowOf("LEFT"), "_ l:l _ r:r");
  EXPECT_EQ(RowOf("RIGHT"), "_ l:l _ r:r");
}

TEST_F(MonitorsTest, OutputKeepsTarvoToOneMonitor) {
  Start(StripChoice{"RIGHT", false});
  Register("l", {"LEFT"});
  Register("r", {"RIGHT"});
  driver.Sync();
  ASSERT_EQ(Strips().size(), 1u);
  EXPECT_EQ(driver.Frame(StripOf("RIGHT")), Rect(1280, 569, 2303, 599));
  EXPECT_EQ(RowOf("RIGHT"), "_ r:r");

  // Its monitor goes and comes back: so does its strip, which never goes to the other monitor.
  driver.SetMonitors({kTwoMonitors[0]});
  driver.Sync();
  EXPECT_TRUE(Strips().empty());
  driver.SetMonitors(kTwoMonitors);
  driver.Sync();
  ASSERT_EQ(Strips().size(), 1u);
  EXPECT_EQ(RowOf("RIGHT"), "_ r:r");
}

// A monitor plugged in gets its strip, listing the windows already there; one unplugged takes
// its strip away; one that changes size moves its strip. The other strip stays as it was.
TEST_F(MonitorsTest, StripsComeGoAndMoveWithTheirMonitors) {
  Start();
  Register("l", {"LEFT"});
  Register("x", {"EXTRA"});
  driver.Sync();
  const os::NativeWindowId left = StripOf("LEFT");

  std::vector<MonitorInfo> three = kTwoMonitors;
  three.push_back({"EXTRA", {2304, 0, 3103, 599}});
  driver.SetMonitors(three);
  driver.Sync();
  ASSERT_EQ(Strips().size(), 3u);
  EXPECT_EQ(driver.Frame(StripOf("EXTRA")), Rect(2304, 569, 3103, 599));
  EXPECT_EQ(RowOf("EXTRA"), "_ x:x");

  driver.SetMonitors({{"LEFT", {0, 0, 1279, 799}}, {"RIGHT", {1280, 0, 2559, 1023}}});
  driver.Sync();
  ASSERT_EQ(Strips().size(), 2u);
  EXPECT_EQ(StripOf("EXTRA"), 0u);
  EXPECT_EQ(driver.Frame(StripOf("RIGHT")), Rect(1280, 993, 2559, 1023));
  EXPECT_EQ(StripOf("LEFT"), left);
  EXPECT_EQ(driver.Frame(left), Rect(0, 769, 1279, 799));
  EXPECT_EQ(RowOf("LEFT"), "_ l:l");
}

// A window that every strip shows is told where its button is by the strip of its own monitor,
// and told again when that strip moves with its monitor.
TEST_F(MonitorsTest, EachWindowIsToldItsButtonOnTheStripOfItsMonitor) {
  Start(StripChoice{"", true});
  os::headless::PortRecorder port;
  os::RegistryEntry client;
  client.id = "r";
  client.title = "r";
  client.target = port.Port();
  client.monitors = {"RIGHT"};
  ASSERT_EQ(driver.RegisterWindow(client), os::OK);
  driver.Sync();
  ASSERT_EQ(RowOf("LEFT"), "_ r:r");
  int rightPort = 0;
  for (AppWindow* window : TarvoApp::GetAppWindows()) {
    if (window->GetMonitor() == "RIGHT") rightPort = window->GetPort();
  }
  // The rectangle last told, and by whom.
  const auto told = [&port](os::Rect& rect, int64_t& shownBy) {
    const std::vector<os::Message> got = port.Messages();
    ASSERT_FALSE(got.empty());
    ASSERT_EQ(got.back().GetCode(), os::WINDOW_REQUEST_ICON_GEOMETRY);
    ASSERT_EQ(got.back().FindRect(os::WINDOW_FIELD_ICON_RECT, &rect), os::OK);
    ASSERT_EQ(got.back().FindInt64(os::WINDOW_FIELD_SHOWN_BY, &shownBy), os::OK);
  };
  const auto inside = [](const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
  };
  Rect rect;
  int64_t shownBy = 0;
  ASSERT_NO_FATAL_FAILURE(told(rect, shownBy));
  EXPECT_EQ(shownBy, rightPort);
  EXPECT_TRUE(inside(rect, driver.Frame(StripOf("RIGHT"))));
  EXPECT_EQ(port.Messages().size(), 1u) << "the strip of LEFT told it too";

  driver.SetMonitors({kTwoMonitors[0], {"RIGHT", {1280, 0, 2559, 1023}}});
  driver.Sync();
  ASSERT_NO_FATAL_FAILURE(told(rect, shownBy));
  EXPECT_EQ(shownBy, rightPort);
  EXPECT_TRUE(inside(rect, Rect(1280, 993, 2559, 1023)));
}

// The desktop button minimizes every window of the desktop, whichever strip it is pressed on.
TEST_F(MonitorsTest, TheDesktopButtonOfAnyStripMinimizesAll) {
  Start();
  const Rect right = driver.Frame(StripOf("RIGHT"));
  driver.Click(os::Point(right.left + 10, right.top + 15));
  driver.Sync();
  EXPECT_EQ(driver.MinimizeAllCount(), 1);
}

}  // namespace
