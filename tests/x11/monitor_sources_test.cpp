// Where the X11 display finds the monitors: RandR 1.5's, else the Xinerama heads, else the whole
// screen; first the choice between what a server says, then what real servers of each kind give.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/x11/display/x11_display.h"
#include "backends/x11/protocol/monitor_choice.h"
#include "x_server.h"

namespace os {
namespace {

using tarvo::test::XServer;
using tarvo::test::XServerOptions;

// "NAME WxH+X+Y" for each monitor, which a failure prints readably.
std::vector<std::string> described(const std::vector<MonitorInfo>& monitors) {
  std::vector<std::string> all;
  for (const MonitorInfo& m : monitors) {
    all.push_back(m.name.str() + " " + std::to_string(int(m.frame.Width()) + 1) + "x" +
                  std::to_string(int(m.frame.Height()) + 1) + "+" +
                  std::to_string(int(m.frame.left)) + "+" + std::to_string(int(m.frame.top)));
  }
  return all;
}

Rect frame(int x, int y, int width, int height) {
  return Rect(float(x), float(y), float(x + width - 1), float(y + height - 1));
}

struct Choice {
  const char* what;
  std::vector<MonitorInfo> randr;
  std::vector<Rect> heads;
  std::vector<std::string> chosen;
};

TEST(MonitorChoiceTest, RandrWhenItCoversEveryHeadElseHeadsElseTheScreen) {
  const MonitorInfo left{"LEFT", frame(0, 0, 1280, 800)};
  const MonitorInfo right{"RIGHT", frame(1280, 0, 1024, 600)};
  const Choice choices[] = {
      {"nothing: the screen", {}, {}, {"screen 2304x800+0+0"}},
      {"RandR alone", {left, right}, {}, {"LEFT 1280x800+0+0", "RIGHT 1024x600+1280+0"}},
      {"RandR and the same heads",
       {left, right},
       {right.frame, left.frame},
       {"LEFT 1280x800+0+0", "RIGHT 1024x600+1280+0"}},
      {"heads alone",
       {},
       {frame(0, 0, 800, 600), frame(800, 0, 640, 480)},
       {"head-0 800x600+0+0", "head-1 640x480+800+0"}},
      // Xinerama over two screens: RandR sees the first one only.
      {"RandR misses a head",
       {{"default", frame(0, 0, 800, 600)}},
       {frame(0, 0, 800, 600), frame(800, 0, 640, 480)},
       {"head-0 800x600+0+0", "head-1 640x480+800+0"}},
      // A head's edge under a monitor is not the head on it.
      {"RandR overlaps a head's edge only",
       {{"default", frame(0, 0, 1024, 768)}},
       {frame(0, 0, 1024, 768), frame(800, 0, 640, 480)},
       {"head-0 1024x768+0+0", "head-1 640x480+800+0"}},
      {"RandR splits a head",
       {{"A", frame(0, 0, 400, 600)}, {"B", frame(400, 0, 400, 600)}},
       {frame(0, 0, 800, 600)},
       {"A 400x600+0+0", "B 400x600+400+0"}},
  };
  for (const Choice& c : choices) {
    EXPECT_EQ(described(x11::choose_monitors(c.randr, c.heads, IPoint(2304, 800))), c.chosen)
        << c.what;
  }
}

struct ServerKind {
  const char* what;
  XServerOptions options;
  // xrandr --setmonitor lines, run before the display connects (Xvfb tells no client of them).
  std::function<void(XServer&)> setUp;
  std::vector<std::string> monitors;
};

TEST(MonitorSourcesTest, EachKindOfServerGivesItsMonitors) {
  XServerOptions noRandr{1024, 768};
  noRandr.randr = false;
  XServerOptions heads;
  heads.heads = {{800, 600}, {640, 480}};
  XServerOptions headsNoRandr = heads;
  headsNoRandr.randr = false;
  const ServerKind kinds[] = {
      {"RandR's one output", XServerOptions{1280, 800}, {}, {"screen 1280x800+0+0"}},
      {"RandR monitors made by xrandr",
       XServerOptions{2304, 800},
       [](XServer& s) {
         s.SetMonitor("LEFT", 0, 0, 1280, 800, "screen");
         s.SetMonitor("RIGHT", 1280, 0, 1024, 600, "none");
       },
       {"LEFT 1280x800+0+0", "RIGHT 1024x600+1280+0"}},
      {"neither RandR nor Xinerama", noRandr, {}, {"screen 1024x768+0+0"}},
      {"Xinerama heads beside RandR", heads, {}, {"head-0 800x600+0+0", "head-1 640x480+800+0"}},
      {"Xinerama heads without RandR",
       headsNoRandr,
       {},
       {"head-0 800x600+0+0", "head-1 640x480+800+0"}},
  };
  for (const ServerKind& kind : kinds) {
    XServer server(kind.options);
    if (kind.setUp) kind.setUp(server);
    X11Display display(server.Name().c_str());
    EXPECT_EQ(described(display.Monitors()), kind.monitors) << kind.what;
  }
}

}  // namespace
}  // namespace os
