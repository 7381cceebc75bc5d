// Minimize targets end to end under openbox, observed through X alone: every listed window's
// _NET_WM_ICON_GEOMETRY is its button's rectangle in root coordinates, follows the button as the
// row changes, goes when the window leaves the row and when tarvo ends; on two monitors it names
// the button on the strip of the window's own monitor. And a window's menu closes when its button
// leaves the row because the window stops wanting to be on taskbars or moves to another monitor.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "capture.h"
#include "row_buttons.h"
#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

constexpr uint32_t NET_WM_STATE_ADD = 1;

class MinimizeTargetsTest : public TarvoSessionTest {
 protected:
  void SetUp() override {}

  // _NET_WM_ICON_GEOMETRY of `window`; none while it has none.
  std::optional<std::vector<uint32_t>> IconGeometry(xcb_window_t window) {
    return x().Property32(window, "_NET_WM_ICON_GEOMETRY");
  }
  // Waits until the window's icon geometry is `expected` (none: has none), watching its property
  // changes; true once it is.
  bool WaitIconGeometry(xcb_window_t window, const std::optional<std::vector<uint32_t>>& expected) {
    x().SelectInput(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    return x().WaitUntil([&] { return IconGeometry(window) == expected; });
  }
  // The buttons of the strip at `strip` as a user sees them, each as x, y, width and height in
  // root coordinates: its columns as the row shows them, its rows those of its frame's left edge
  // that differ from the strip's background.
  std::vector<std::vector<uint32_t>> Buttons(const Geometry& strip) {
    EXPECT_TRUE(session->Sync());
    const std::optional<Capture> shot =
        capture(x().get(), x().Root(), strip.x, strip.y, strip.width, DOCK_HEIGHT);
    EXPECT_TRUE(shot);
    if (!shot) return {};
    const Pixels pixels{shot->width, shot->height, shot->pixels};
    std::vector<std::vector<uint32_t>> found;
    for (const RowButton& b : row_buttons(pixels)) {
      int top = -1, bottom = -1;
      for (int y = 0; y < DOCK_HEIGHT - 1; ++y) {
        if (pixels.At(b.left, y) == gradient_row(y)) continue;
        if (top < 0) top = y;
        bottom = y;
      }
      found.push_back({uint32_t(strip.x + b.left), uint32_t(strip.y + top),
                       uint32_t(b.right - b.left + 1), uint32_t(bottom - top + 1)});
    }
    return found;
  }
  Geometry BottomStrip() {
    return Geometry{0, x().ScreenHeight() - DOCK_HEIGHT, x().ScreenWidth(), DOCK_HEIGHT};
  }
  bool WaitListed(xcb_window_t window, bool listed = true) {
    return session->WaitListed(window, listed);
  }
  // Asks the window manager to keep the window off taskbars, as a program does at run time.
  void SkipTaskbar(xcb_window_t window) {
    x().SendClientMessage(
        x().Root(), window, "_NET_WM_STATE",
        {NET_WM_STATE_ADD, x().Atom("_NET_WM_STATE_SKIP_TASKBAR"), 0, 1, 0},
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  }
};

TEST_F(MinimizeTargetsTest, EachWindowsIconGeometryIsItsButtonAndFollowsIt) {
  Start();
  ASSERT_TRUE(session);
  const xcb_window_t first = x().CreateClient("first", {100, 100, 300, 200});
  ASSERT_TRUE(WaitListed(first));
  std::vector<std::vector<uint32_t>> buttons = Buttons(BottomStrip());
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_TRUE(WaitIconGeometry(first, buttons[0]))
      << "first: " << testing::PrintToString(IconGeometry(first));

  // A second window halves the first one's button.
  const xcb_window_t second = x().CreateClient("second", {500, 100, 300, 200});
  ASSERT_TRUE(WaitListed(second));
  buttons = Buttons(BottomStrip());
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_TRUE(WaitIconGeometry(first, buttons[0]))
      << "first: " << testing::PrintToString(IconGeometry(first));
  EXPECT_TRUE(WaitIconGeometry(second, buttons[1]))
      << "second: " << testing::PrintToString(IconGeometry(second));

  // The second one stops wanting a button: it loses its icon geometry, the first one's button
  // takes the row again.
  SkipTaskbar(second);
  EXPECT_TRUE(WaitIconGeometry(second, std::nullopt));
  buttons = Buttons(BottomStrip());
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_TRUE(WaitIconGeometry(first, buttons[0]));

  // Tarvo ends: nothing stays behind.
  session->Process().Signal(SIGTERM);
  const std::optional<int> status = session->Process().WaitExit(WATCHDOG);
  ASSERT_TRUE(status) << "tarvo still runs";
  // A Tarvo that did not end cleanly never withdrew its buttons' rectangles.
  ASSERT_EQ(exit_code(*status), 0) << session->Output();
  EXPECT_TRUE(WaitIconGeometry(first, std::nullopt))
      << testing::PrintToString(IconGeometry(first)) << "\n"
      << session->Output();
}

// The rectangle is in the screen's device pixels: at scale 2 on a screen of twice the pixels it is
// twice the one at scale 1.
TEST_F(MinimizeTargetsTest, AtScale2TheIconGeometryIsInDevicePixels) {
  std::vector<std::vector<uint32_t>> told;
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    Start(XServerOptions{1024 * scale, 768 * scale}, nullptr,
          std::vector<std::string>{"OS_DISPLAY_SCALE=" + std::to_string(scale)});
    ASSERT_TRUE(session);
    const xcb_window_t only = x().CreateClient("only", {100, 100, 300, 200});
    ASSERT_TRUE(WaitListed(only));
    ASSERT_TRUE(session->Sync());
    const std::optional<std::vector<uint32_t>> geometry = IconGeometry(only);
    ASSERT_TRUE(geometry);
    ASSERT_EQ(geometry->size(), 4u);
    told.push_back(*geometry);
  }
  std::vector<uint32_t> doubled;
  for (uint32_t v : told[0]) doubled.push_back(2 * v);
  EXPECT_EQ(told[1], doubled);
}

// On two monitors the icon geometry names the button on the strip of the window's own monitor,
// whether that strip alone lists the window or every strip does (--all-windows), and follows the
// window across. Where its strip alone lists it, the window's open menu goes with its button.
class MinimizeTargetsOnMonitorsTest : public MinimizeTargetsTest,
                                      public ::testing::WithParamInterface<bool> {
 protected:
  // Moves the window to `x` and waits until the window manager has told it so (a synthetic
  // ConfigureNotify in root coordinates, which reaches tarvo too); true once it has.
  bool MoveTo(xcb_window_t client, uint32_t x0) {
    x().SelectInput(client, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    const uint32_t place[] = {x0, 100};
    xcb_configure_window(x().get(), client, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(x().get());
    bool moved = false;
    return x().WaitUntil([&] { return moved; }, WATCHDOG,
                         [&](const xcb_generic_event_t& e) {
                           if ((e.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return;
                           const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
                           moved =
                               moved || (c.window == client && (c.x >= RIGHT_X) == (x0 >= RIGHT_X));
                         });
  }

  static constexpr int RIGHT_X = 1280;
};

TEST_P(MinimizeTargetsOnMonitorsTest, TheStripOfTheWindowsMonitorIsNamed) {
  const bool allWindows = GetParam();
  const std::function<void(X11Session&)> monitors = [](X11Session& s) {
    s.Server().SetMonitor("LEFT", 0, 0, RIGHT_X, 800, "screen");
    s.Server().SetMonitor("RIGHT", RIGHT_X, 0, 1024, 600, "none");
  };
  Start(XServerOptions{2304, 800}, monitors, std::vector<std::string>{},
        allWindows ? std::vector<std::string>{"--all-windows"} : std::vector<std::string>{});
  ASSERT_TRUE(session);
  const Geometry left{0, 769, RIGHT_X, DOCK_HEIGHT}, right{RIGHT_X, 569, 1024, DOCK_HEIGHT};
  const xcb_window_t client = x().CreateClient("wanderer", {100, 100, 600, 300});
  ASSERT_TRUE(WaitListed(client));
  // Moved wholly onto one monitor and then the other (openbox places a new window where it
  // likes): its icon geometry names the button on that monitor's strip.
  for (const auto& [x0, strip, other] :
       {std::tuple{1400u, right, left}, std::tuple{100u, left, right}}) {
    SCOPED_TRACE("at x " + std::to_string(x0));
    ASSERT_TRUE(MoveTo(client, x0));
    const std::vector<std::vector<uint32_t>> buttons = Buttons(strip);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(Buttons(other).size(), allWindows ? 1u : 0u);
    EXPECT_TRUE(WaitIconGeometry(client, buttons[0]))
        << testing::PrintToString(IconGeometry(client));
  }
  if (allWindows) return;

  // On LEFT now, whose strip runs along the bottom of the screen: its menu opens there, and goes
  // as the window leaves for RIGHT.
  const std::vector<std::vector<uint32_t>> buttons = Buttons(left);
  ASSERT_EQ(buttons.size(), 1u);
  ASSERT_TRUE(session->OpenMenu(int(buttons[0][0] + buttons[0][2] / 2)));
  ASSERT_TRUE(MoveTo(client, 1400));
  EXPECT_TRUE(session->WaitMenuGone()) << "the menu outlived its button";
  EXPECT_TRUE(session->Process().Running()) << session->Output();
}

INSTANTIATE_TEST_SUITE_P(Rows, MinimizeTargetsOnMonitorsTest, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "AllWindows" : "ItsMonitorsWindows");
                         });

// The menu of a window that stops wanting to be on taskbars goes with its button.
TEST_F(MinimizeTargetsTest, AWindowMenuClosesWhenItsWindowLeavesTaskbars) {
  Start();
  ASSERT_TRUE(session);
  const xcb_window_t keep = x().CreateClient("keep", {100, 100, 300, 200});
  const xcb_window_t leaving = x().CreateClient("leaving", {500, 100, 300, 200});
  ASSERT_TRUE(WaitListed(keep) && WaitListed(leaving));
  const std::vector<std::vector<uint32_t>> buttons = Buttons(BottomStrip());
  ASSERT_EQ(buttons.size(), 2u);
  ASSERT_TRUE(session->OpenMenu(int(buttons[1][0] + buttons[1][2] / 2)));
  SkipTaskbar(leaving);
  EXPECT_TRUE(session->WaitMenuGone()) << "the menu outlived its button";
  EXPECT_EQ(Buttons(BottomStrip()).size(), 1u);
  EXPECT_TRUE(session->Process().Running());
}

}  // namespace
}  // namespace tarvo::test
