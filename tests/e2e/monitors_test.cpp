// Tarvo end to end on a screen of two RandR monitors of different heights (as `xrandr
// --setmonitor` describes them; Xvfb tells no client of them, so they are there before tarvo
// starts): a strip along the bottom of each, each reserving only its own monitor's edge, each
// listing the windows on its monitor, a window moved across changing strips; --output keeps
// tarvo to one monitor and --all-windows lists every window on each strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

// LEFT 1280 x 800 at the origin, RIGHT 1024 x 600 beside it: a 2304 x 800 screen.
const Geometry kLeft{0, 769, 1280, DOCK_HEIGHT};
const Geometry kRight{1280, 569, 1024, DOCK_HEIGHT};
// Where the first window button of a strip lies: well right of the desktop button.
constexpr int ROW_X = 60;
constexpr int ROW_Y = 15;

class MonitorsTest : public TarvoSessionTest {
 protected:
  void SetUp() override {}

  void StartOnTwoMonitors(const std::vector<std::string>& args = {}) {
    const std::function<void(X11Session&)> monitors = [](X11Session& s) {
      s.Server().SetMonitor("LEFT", 0, 0, 1280, 800, "screen");
      s.Server().SetMonitor("RIGHT", 1280, 0, 1024, 600, "none");
    };
    Start(XServerOptions{2304, 800}, monitors, std::vector<std::string>{}, args);
  }

  // The strip whose frame is `where`; none until there is one.
  xcb_window_t StripAt(const Geometry& where) {
    xcb_window_t found = XCB_WINDOW_NONE;
    x().WaitUntil([&] {
      for (xcb_window_t w : x().AllByClass("tarvo")) {
        if (x().IsViewable(w) && x().RootGeometry(w) == where) found = w;
      }
      return found != XCB_WINDOW_NONE;
    });
    return found;
  }
  size_t ViewableStrips() {
    const std::vector<xcb_window_t> all = x().AllByClass("tarvo");
    return size_t(
        std::count_if(all.begin(), all.end(), [&](xcb_window_t w) { return x().IsViewable(w); }));
  }
  // Waits until the window manager lists the window.
  bool WaitListed(xcb_window_t window) {
    x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    return x().WaitUntil([&] {
      const auto list = x().Property32(x().Root(), "_NET_CLIENT_LIST");
      return list && std::find(list->begin(), list->end(), window) != list->end();
    });
  }
  // The pixel where a strip's first window button goes, once tarvo has caught up.
  uint32_t RowPixel(const Geometry& strip) {
    EXPECT_TRUE(session->Sync());
    const std::optional<Capture> p =
        capture(x().get(), x().Root(), strip.x + ROW_X, strip.y + ROW_Y, 1, 1);
    return p ? p->pixels.front() : 0;
  }
};

TEST_F(MonitorsTest, EachMonitorHasItsStripAndItsWindows) {
  StartOnTwoMonitors();
  ASSERT_TRUE(session);
  const xcb_window_t left = StripAt(kLeft);
  const xcb_window_t right = StripAt(kRight);
  ASSERT_NE(left, XCB_WINDOW_NONE);
  ASSERT_NE(right, XCB_WINDOW_NONE);
  EXPECT_EQ(x().Property32(left, "_NET_WM_STRUT_PARTIAL"),
            (std::vector<uint32_t>{0, 0, 0, 31, 0, 0, 0, 0, 0, 0, 0, 1279}));
  // From the screen's bottom edge, 800 - 569, along RIGHT's width only.
  EXPECT_EQ(x().Property32(right, "_NET_WM_STRUT_PARTIAL"),
            (std::vector<uint32_t>{0, 0, 0, 231, 0, 0, 0, 0, 0, 0, 1280, 2303}));
  const uint32_t emptyLeft = RowPixel(kLeft);
  const uint32_t emptyRight = RowPixel(kRight);

  // Mostly on LEFT: its button is on LEFT's strip only.
  const xcb_window_t client = x().CreateClient("wanderer", {900, 100, 600, 300});
  x().SelectInput(client, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  ASSERT_TRUE(WaitListed(client));
  EXPECT_NE(RowPixel(kLeft), emptyLeft);
  EXPECT_EQ(RowPixel(kRight), emptyRight);

  // Moved over to RIGHT: once the window manager has told the window (a synthetic
  // ConfigureNotify in root coordinates, which reaches tarvo too), the button follows.
  const uint32_t place[] = {1400, 100};
  xcb_configure_window(x().get(), client, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  xcb_flush(x().get());
  bool moved = false;
  ASSERT_TRUE(x().WaitUntil([&] { return moved; }, WATCHDOG,
                            [&](const xcb_generic_event_t& e) {
                              if ((e.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return;
                              const auto& c =
                                  reinterpret_cast<const xcb_configure_notify_event_t&>(e);
                              moved = moved || (c.window == client && c.x >= 1280);
                            }));
  EXPECT_NE(RowPixel(kRight), emptyRight);
  EXPECT_EQ(RowPixel(kLeft), emptyLeft);
  EXPECT_TRUE(session->Process().Running()) << session->Output();
}

TEST_F(MonitorsTest, OutputKeepsTarvoToOneMonitorAndAllWindowsListsEveryWindow) {
  StartOnTwoMonitors({"--output", "RIGHT", "--all-windows"});
  ASSERT_TRUE(session);
  ASSERT_NE(StripAt(kRight), XCB_WINDOW_NONE);
  EXPECT_EQ(ViewableStrips(), 1u);
  const uint32_t empty = RowPixel(kRight);
  ASSERT_TRUE(WaitListed(x().CreateClient("on-left", {100, 100, 300, 200})));
  EXPECT_NE(RowPixel(kRight), empty);
  EXPECT_EQ(ViewableStrips(), 1u);
}

// With --output, one tarvo runs for each monitor: each holds its own monitor's role, and a second
// one for the same monitor ends as a second one for the screen does.
TEST_F(MonitorsTest, OneTarvoRunsForEachMonitorWithOutput) {
  StartOnTwoMonitors({"--output", "LEFT"});
  ASSERT_TRUE(session);
  auto another = [&](const std::string& output) {
    ChildOptions child;
    child.argv = {TARVO_BINARY, "--output", output};
    child.env = {"DISPLAY=" + session->Server().Name()};
    child.outputPath = session->Server().Directory() + "/tarvo-" + output + ".log";
    return std::make_unique<ChildProcess>(child);
  };
  const std::unique_ptr<ChildProcess> right = another("RIGHT");
  EXPECT_NE(StripAt(kRight), XCB_WINDOW_NONE);
  const std::unique_ptr<ChildProcess> twice = another("LEFT");
  const std::optional<int> status = twice->WaitExit(WATCHDOG);
  ASSERT_TRUE(status);
  EXPECT_EQ(exit_code(*status), 1);
  EXPECT_TRUE(right->Running());
  EXPECT_EQ(ViewableStrips(), 2u);
}

}  // namespace
}  // namespace tarvo::test
