// Tarvo end to end on screens of several monitors: RandR monitors of different heights (as
// `xrandr --setmonitor` describes them) and Xinerama heads (Xephyr joining two screens). A strip
// runs along the bottom of each, each reserving only its own monitor's edge and listing the
// windows on its monitor, and a window moved across changes strips; monitors that come, go and
// change while tarvo runs take their strips along and leave the others alone; --output keeps tarvo
// to one monitor and --all-windows lists every window on each strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "row_buttons.h"
#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

// LEFT 1280 x 800 at the origin, RIGHT 1024 x 600 beside it: a 2304 x 800 screen.
const Geometry kLeft{0, 769, 1280, DOCK_HEIGHT};
const Geometry kRight{1280, 569, 1024, DOCK_HEIGHT};

// _NET_WM_STRUT_PARTIAL of a strip at the bottom of a screen `screenHeight` high.
std::vector<uint32_t> bottom_strut(const Geometry& strip, int screenHeight) {
  return {0,
          0,
          0,
          uint32_t(screenHeight - strip.y),
          0,
          0,
          0,
          0,
          0,
          0,
          uint32_t(strip.x),
          uint32_t(strip.x + strip.width - 1)};
}

void set_two_randr_monitors(X11Session& s) {
  s.Server().SetMonitor("LEFT", 0, 0, 1280, 800, "screen");
  s.Server().SetMonitor("RIGHT", 1280, 0, 1024, 600, "none");
}

class MonitorsTest : public TarvoSessionTest {
 protected:
  void SetUp() override {}

  void StartOnTwoMonitors(const std::vector<std::string>& args = {}) {
    Start(XServerOptions{2304, 800}, set_two_randr_monitors, std::vector<std::string>{}, args);
  }

  // Tarvo's strips that can be seen now.
  std::vector<xcb_window_t> Strips() {
    std::vector<xcb_window_t> all = x().AllByClass("tarvo");
    std::erase_if(all, [&](xcb_window_t w) { return !x().IsViewable(w); });
    return all;
  }
  size_t ViewableStrips() { return Strips().size(); }
  // Waits until the strips seen are those at `frames` (in any order), and gives them in the
  // order of `frames`; none when they do not come. Every strip's changes and the root's wake it.
  std::vector<xcb_window_t> WaitStrips(const std::vector<Geometry>& frames) {
    x().SelectInput(x().Root(),
                    XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
    std::vector<xcb_window_t> found;
    x().WaitUntil([&] {
      found.assign(frames.size(), XCB_WINDOW_NONE);
      const std::vector<xcb_window_t> strips = Strips();
      for (xcb_window_t w : strips) {
        x().SelectInput(w, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        const auto at = std::find(frames.begin(), frames.end(), x().RootGeometry(w));
        if (at != frames.end()) found[size_t(at - frames.begin())] = w;
      }
      return strips.size() == frames.size() &&
             std::count(found.begin(), found.end(), XCB_WINDOW_NONE) == 0;
    });
    if (std::count(found.begin(), found.end(), XCB_WINDOW_NONE) != 0) found.clear();
    return found;
  }
  // The strip whose frame is `where`; none until there is one.
  xcb_window_t StripAt(const Geometry& where) {
    xcb_window_t found = XCB_WINDOW_NONE;
    x().SelectInput(x().Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    x().WaitUntil([&] {
      for (xcb_window_t w : x().AllByClass("tarvo")) {
        if (x().IsViewable(w) && x().RootGeometry(w) == where) found = w;
      }
      return found != XCB_WINDOW_NONE;
    });
    return found;
  }
  // A client window that the window manager places where it asks (USPosition, USSize), once it
  // is listed.
  xcb_window_t OpenAt(const std::string& name, const Geometry& g) {
    const xcb_window_t w = x().CreateClient(name, g, {}, std::nullopt, [&](xcb_window_t id) {
      constexpr uint32_t US_POSITION = 1, US_SIZE = 2;
      constexpr size_t SIZE_HINTS_ITEMS = 18;  // ICCCM's WM_SIZE_HINTS
      std::vector<uint32_t> hints(SIZE_HINTS_ITEMS, 0);
      hints[0] = US_POSITION | US_SIZE;
      hints[1] = uint32_t(g.x);
      hints[2] = uint32_t(g.y);
      hints[3] = uint32_t(g.width);
      hints[4] = uint32_t(g.height);
      x().SetProperty32(id, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, hints);
    });
    EXPECT_TRUE(session->WaitListed(w, true));
    return w;
  }
  // Asks the window manager to move `window` to (x, y), as `xdotool windowmove` does, and waits
  // until it has told the window so.
  void Move(xcb_window_t window, int left, int top) {
    x().SelectInput(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    const uint32_t place[] = {uint32_t(left), uint32_t(top)};
    xcb_configure_window(x().get(), window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(x().get());
    EXPECT_TRUE(x().WaitUntil([&] {
      const std::optional<Geometry> g = x().RootGeometry(window);
      return g && g->x >= left - 20 && g->x <= left + 20 && g->y >= top - 40 && g->y <= top + 40;
    })) << "the window manager did not move the window";
  }
  // The window buttons on the strip at `strip`, once tarvo has caught up (asked through that
  // strip, since the session's first one may have gone with its monitor).
  size_t Buttons(const Geometry& strip) {
    EXPECT_TRUE(x().Sync(StripAt(strip)));
    const std::optional<Capture> shot =
        capture(x().get(), x().Root(), strip.x, strip.y, strip.width, strip.height);
    EXPECT_TRUE(shot);
    return shot ? row_buttons(Pixels{shot->width, shot->height, shot->pixels}).size() : 0;
  }
  // How many buttons each strip of `frames` shows.
  std::vector<size_t> ButtonsOn(const std::vector<Geometry>& frames) {
    std::vector<size_t> counts;
    for (const Geometry& frame : frames) counts.push_back(Buttons(frame));
    return counts;
  }
};

// A screen of monitors, as the server describes it, and where tarvo's strips go on it.
struct Layout {
  const char* name;
  XServerOptions server;
  std::function<void(X11Session&)> setUp;  // before tarvo starts
  int screenHeight;
  std::vector<Geometry> strips;   // one per monitor
  std::vector<Geometry> windows;  // a window on each monitor, in the same order
};

void PrintTo(const Layout& layout, std::ostream* out) {
  *out << layout.name;
}

XServerOptions xinerama_heads() {
  XServerOptions options;
  options.heads = {{800, 600}, {640, 480}};
  return options;
}

const Layout kLayouts[] = {
    // The first window lies across the edge, mostly on LEFT.
    {"RandrMonitorsOfDifferentHeights",
     XServerOptions{2304, 800},
     set_two_randr_monitors,
     800,
     {kLeft, kRight},
     {{900, 100, 600, 300}, {1500, 100, 500, 300}}},
    {"XineramaHeads",
     xinerama_heads(),
     {},
     600,
     {{0, 569, 800, DOCK_HEIGHT}, {800, 449, 640, DOCK_HEIGHT}},
     {{100, 100, 400, 300}, {900, 100, 400, 200}}},
};

class MonitorLayoutTest : public MonitorsTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(MonitorLayoutTest, EachMonitorHasItsStripItsStrutAndItsWindows) {
  const Layout& layout = GetParam();
  Start(layout.server, layout.setUp);
  ASSERT_TRUE(session);
  const std::vector<xcb_window_t> strips = WaitStrips(layout.strips);
  ASSERT_EQ(strips.size(), layout.strips.size()) << "the strips are not where they belong";
  for (size_t i = 0; i < strips.size(); ++i) {
    EXPECT_EQ(x().Property32(strips[i], "_NET_WM_STRUT_PARTIAL"),
              bottom_strut(layout.strips[i], layout.screenHeight))
        << "strip " << i;
  }
  EXPECT_EQ(ButtonsOn(layout.strips), std::vector<size_t>(layout.strips.size(), 0));

  // A window on each monitor in turn: a button on that monitor's strip only.
  std::vector<xcb_window_t> windows;
  std::vector<size_t> expected(layout.strips.size(), 0);
  for (size_t i = 0; i < layout.windows.size(); ++i) {
    windows.push_back(OpenAt("window-" + std::to_string(i), layout.windows[i]));
    expected[i] = 1;
    EXPECT_EQ(ButtonsOn(layout.strips), expected) << "with a window on monitor " << i;
  }

  // The last window moved over to the first monitor: its button follows.
  Move(windows.back(), layout.windows.front().x, layout.windows.front().y + 50);
  expected.back() = 0;
  expected.front() = 2;
  EXPECT_EQ(ButtonsOn(layout.strips), expected);
  EXPECT_TRUE(session->Process().Running()) << session->Output();
}

INSTANTIATE_TEST_SUITE_P(Layouts, MonitorLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Monitors that change while tarvo runs, one step after another from LEFT and RIGHT with a window
// on RIGHT (a monitor changes as xrandr changes one: deleted and set again, then announced): each
// step's strips are there, with their struts and buttons, and LEFT's strip stays the same window
// throughout.
struct Step {
  const char* what;
  std::function<void(XServer&)> change;
  std::vector<Geometry> strips;  // LEFT's first
  std::vector<size_t> buttons;
};

TEST_F(MonitorsTest, MonitorsThatComeGoAndChangeTakeTheirStripsAlong) {
  StartOnTwoMonitors();
  ASSERT_TRUE(session);
  const std::vector<xcb_window_t> start = WaitStrips({kLeft, kRight});
  ASSERT_EQ(start.size(), 2u);
  OpenAt("on-right", {1500, 100, 500, 300});
  ASSERT_EQ(ButtonsOn({kLeft, kRight}), (std::vector<size_t>{0, 1}));

  const Geometry lowRight{1280, 469, 1024, DOCK_HEIGHT};
  const Geometry halfRight{1280, 469, 512, DOCK_HEIGHT};
  const Geometry far{1792, 569, 512, DOCK_HEIGHT};
  const Step steps[] = {
      // The window on no monitor counts as on the nearest one.
      {"RIGHT unplugged", [](XServer& s) { s.DeleteMonitor("RIGHT"); }, {kLeft}, {1}},
      {"RIGHT plugged in again",
       [](XServer& s) { s.SetMonitor("RIGHT", 1280, 0, 1024, 600, "none"); },
       {kLeft, kRight},
       {0, 1}},
      {"RIGHT made lower",
       [](XServer& s) {
         s.DeleteMonitor("RIGHT");
         s.SetMonitor("RIGHT", 1280, 0, 1024, 500, "none");
       },
       {kLeft, lowRight},
       {0, 1}},
      // The window (1500 to 2000) lies mostly on the narrower RIGHT.
      {"RIGHT split in two",
       [](XServer& s) {
         s.DeleteMonitor("RIGHT");
         s.SetMonitor("RIGHT", 1280, 0, 512, 500, "none");
         s.SetMonitor("FAR", 1792, 0, 512, 600, "none");
       },
       {kLeft, halfRight, far},
       {0, 1, 0}},
      {"FAR unplugged", [](XServer& s) { s.DeleteMonitor("FAR"); }, {kLeft, halfRight}, {0, 1}},
  };
  for (const Step& step : steps) {
    step.change(session->Server());
    session->Server().AnnounceMonitors();
    const std::vector<xcb_window_t> strips = WaitStrips(step.strips);
    ASSERT_EQ(strips.size(), step.strips.size()) << step.what << ": the strips are not placed";
    EXPECT_EQ(strips.front(), start.front()) << step.what << ": LEFT's strip was made anew";
    for (size_t i = 0; i < strips.size(); ++i) {
      EXPECT_EQ(x().Property32(strips[i], "_NET_WM_STRUT_PARTIAL"),
                bottom_strut(step.strips[i], 800))
          << step.what << ": strip " << i;
    }
    EXPECT_EQ(ButtonsOn(step.strips), step.buttons) << step.what;
  }
  EXPECT_TRUE(session->Process().Running()) << session->Output();
}

TEST_F(MonitorsTest, OutputKeepsTarvoToOneMonitorAndAllWindowsListsEveryWindow) {
  StartOnTwoMonitors({"--output", "RIGHT", "--all-windows"});
  ASSERT_TRUE(session);
  ASSERT_NE(StripAt(kRight), XCB_WINDOW_NONE);
  EXPECT_EQ(ViewableStrips(), 1u);
  EXPECT_EQ(Buttons(kRight), 0u);
  OpenAt("on-left", {100, 100, 300, 200});
  EXPECT_EQ(Buttons(kRight), 1u);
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
