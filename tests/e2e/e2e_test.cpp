// Tarvo end to end on X alone: the dock's EWMH properties, the desktop button, a pager's desktop
// switch, the window manager's close request, an idle process and what it leaves unloaded or
// loads late, on Xvfb under openbox and observed only through X as a user or another client would
// see it (queries, XTEST input).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "capture.h"
#include "dock_colours.h"
#include "process_figures.h"
#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

bool contains(const std::optional<std::vector<uint32_t>>& items, uint32_t item) {
  return items && std::find(items->begin(), items->end(), item) != items->end();
}

class TarvoTest : public TarvoSessionTest {
 protected:
  std::optional<Geometry> DockGeometry() { return x().RootGeometry(session->Dock()); }
  // Waits until the dock has the frame of the bottom rule: (0, H - 31, W - 1, H - 1).
  bool DockAtTheBottom() {
    const Geometry expected{0, x().ScreenHeight() - DOCK_HEIGHT, x().ScreenWidth(), DOCK_HEIGHT};
    x().SelectInput(session->Dock(), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    return x().WaitUntil([&] { return DockGeometry() == expected; });
  }
};

class TarvoScreenTest : public TarvoTest,
                        public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override { Start(XServerOptions{GetParam().first, GetParam().second, true}); }
};

TEST_P(TarvoScreenTest, StripIsADockAlongTheBottomThatMaximizedWindowsStopAbove) {
  ASSERT_TRUE(session);
  const int W = GetParam().first, H = GetParam().second;
  const xcb_window_t dock = session->Dock();
  ASSERT_TRUE(DockAtTheBottom()) << "dock at " << DockGeometry()->x << "," << DockGeometry()->y;
  EXPECT_EQ(x().Property32(dock, "_NET_WM_WINDOW_TYPE"),
            std::vector<uint32_t>{x().Atom("_NET_WM_WINDOW_TYPE_DOCK")});
  EXPECT_EQ(x().Property32(dock, "_NET_WM_STRUT_PARTIAL"),
            (std::vector<uint32_t>{0, 0, 0, uint32_t(DOCK_HEIGHT), 0, 0, 0, 0, 0, 0, 0,
                                   uint32_t(W - 1)}));
  EXPECT_EQ(x().Property32(dock, "_NET_WM_DESKTOP"), std::vector<uint32_t>{0xffffffff});
  EXPECT_EQ(x().PropertyBytes(dock, "WM_CLASS"), std::string("tarvo\0Tarvo\0", 12));
  EXPECT_EQ(x().PropertyBytes(dock, "_NET_WM_NAME"), "Tarvo");
  EXPECT_EQ(x().Property32(dock, "_NET_WM_PID"),
            std::vector<uint32_t>{uint32_t(session->Process().Pid())});

  // A maximized client's frame ends on the row above the strip.
  const xcb_window_t client =
      x().CreateClient("maximized", {100, 100, 200, 150},
                       {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
  int frameBottom = -1;  // one past the frame's last row
  ASSERT_TRUE(x().WaitUntil([&] {
    const auto g = x().RootGeometry(client);
    const auto extents = x().Property32(client, "_NET_FRAME_EXTENTS");
    if (!g || !extents || extents->size() != 4 || !x().IsViewable(client)) return false;
    frameBottom = g->y + g->height + int((*extents)[3]);
    return frameBottom == H - DOCK_HEIGHT;
  })) << "the maximized frame ends at row "
      << frameBottom - 1;
}

INSTANTIATE_TEST_SUITE_P(Screens, TarvoScreenTest,
                         ::testing::Values(std::pair(1024, 768), std::pair(800, 600)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

// An X11 dock loads the X11 backend's module and nothing that only others need, which would take
// memory and time at start-up: not the Wayland backend with its libraries, nor the SVG renderer
// with what it pulls in (clients send their icons).
TEST_F(TarvoTest, AnX11SessionLoadsTheX11BackendAloneAndNoSvgRenderer) {
  ASSERT_TRUE(session);
  ASSERT_TRUE(DockAtTheBottom());
  ASSERT_TRUE(session->Sync());
  const std::vector<std::string> files = MappedFiles(session->Process().Pid());
  EXPECT_TRUE(MapsLibrary(files, "display-x11.so"));
  for (const char* other :
       {"display-wayland.so", "libwayland-client.so", "libxkbcommon.so", "librsvg-2.so"}) {
    EXPECT_FALSE(MapsLibrary(files, other)) << other;
  }
}

// Cairo, Pango and the libraries they bring are opened with the first text or picture the strip
// draws with them: an empty desktop shows none (the strip and its desktop button are the
// toolkit's own pixels), a window's button its title.
TEST_F(TarvoTest, TheTextAndDrawingLibrariesComeWithTheFirstTitle) {
  ASSERT_TRUE(session);
  ASSERT_TRUE(DockAtTheBottom());
  ASSERT_TRUE(session->Sync());
  const pid_t pid = session->Process().Pid();
  for (const char* library :
       {"libpangocairo-1.0.so", "libharfbuzz.so", "libgobject-2.0.so", "libcairo.so",
        "libpixman-1.so", "libfontconfig.so", "libfreetype.so", "libX11.so"}) {
    EXPECT_FALSE(MapsLibrary(MappedFiles(pid), library)) << library;
  }
  const xcb_window_t client = x().CreateClient("titled", {50, 50, 200, 100});
  ASSERT_TRUE(x().WaitUntil(
      [&] { return contains(x().Property32(x().Root(), "_NET_CLIENT_LIST"), client); }));
  ASSERT_TRUE(session->Sync());
  for (const char* library : {"libpangocairo-1.0.so", "libcairo.so"}) {
    EXPECT_TRUE(MapsLibrary(MappedFiles(pid), library)) << library;
  }
}

// A system whose cairo cannot be loaded still shows an empty strip, then ends with one line
// naming the library at the first title, rather than drawing buttons without their text.
TEST(TarvoDrawingLibraries, ACairoThatCannotBeLoadedEndsTheProgramWithOneLine) {
  char pattern[] = "/tmp/tarvo-cairo-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::string folder = pattern;
  // Found before the system's own: the loader's search starts with LD_LIBRARY_PATH.
  std::ofstream(folder + "/libcairo.so.2") << "not a library";
  {
    X11Session session(XServerOptions{}, {}, {"LD_LIBRARY_PATH=" + folder});
    ASSERT_TRUE(session.Sync());
    session.X().CreateClient("titled", {50, 50, 200, 100});
    const std::optional<int> status = session.Process().WaitExit(WATCHDOG);
    ASSERT_TRUE(status) << "tarvo still runs";
    EXPECT_EQ(exit_code(*status), 1);
    // Cairo's own line, or Pango's when it comes first, which links cairo.
    const std::string output = session.Output();
    const std::string end = folder + "/libcairo.so.2: file too short\n";
    EXPECT_EQ(output.rfind("tarvo: cannot open lib", 0), 0u) << output;
    EXPECT_TRUE(output.size() >= end.size() && output.ends_with(end)) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
  std::filesystem::remove_all(folder);
}

// The states of a client window as ICCCM's WM_STATE gives them: 1 normal, 3 iconic.
uint32_t wm_state(XClient& x, xcb_window_t window) {
  const auto state = x.Property32(window, "WM_STATE");
  return state && !state->empty() ? state->front() : 0;
}

TEST_F(TarvoTest, DesktopButtonIconifiesTheWindowsOfTheCurrentDesktop) {
  ASSERT_TRUE(session);
  ASSERT_TRUE(DockAtTheBottom());
  const int current =
      int(x().Property32(x().Root(), "_NET_CURRENT_DESKTOP").value_or(std::vector<uint32_t>{0})[0]);
  // The window of the other desktop comes first in the client list, so that a request about it
  // would be carried out before those about the others.
  const xcb_window_t there =
      x().CreateClient("there", {100, 300, 200, 100}, {}, uint32_t(current + 1));
  ASSERT_TRUE(x().WaitUntil(
      [&] { return contains(x().Property32(x().Root(), "_NET_CLIENT_LIST"), there); }));
  const xcb_window_t here1 = x().CreateClient("here1", {50, 50, 200, 100});
  const xcb_window_t here2 = x().CreateClient("here2", {300, 80, 200, 100});
  ASSERT_TRUE(x().WaitUntil([&] {
    return wm_state(x(), here1) == 1 && wm_state(x(), here2) == 1 &&
           contains(x().Property32(there, "_NET_WM_DESKTOP"), uint32_t(current + 1)) &&
           contains(x().Property32(x().Root(), "_NET_CLIENT_LIST"), there);
  }));
  ASSERT_TRUE(session->Sync());

  x().MovePointer(10, x().ScreenHeight() - 15);  // on the desktop button, at the strip's left end
  x().Button(1, true);
  x().Button(1, false);
  ASSERT_TRUE(session->Sync());
  EXPECT_TRUE(x().WaitUntil([&] { return wm_state(x(), here1) == 3 && wm_state(x(), here2) == 3; }))
      << "WM_STATE " << wm_state(x(), here1) << " and " << wm_state(x(), here2);
  // The window on the other desktop was left alone.
  const auto hidden = x().Atom("_NET_WM_STATE_HIDDEN");
  EXPECT_FALSE(contains(x().Property32(there, "_NET_WM_STATE"), hidden));
  EXPECT_NE(wm_state(x(), there), 3u);
}

TEST_F(TarvoTest, DesktopSwitchByAPagerAppliesTheFrameAgain) {
  ASSERT_TRUE(session);
  ASSERT_TRUE(DockAtTheBottom());
  const xcb_window_t dock = session->Dock();
  const int H = x().ScreenHeight();
  // Someone moves the strip away (a configure request, which the window manager carries out).
  const uint32_t moved[] = {0, uint32_t(H / 2)};
  xcb_configure_window(x().get(), dock, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, moved);
  ASSERT_TRUE(x().WaitUntil([&] { return DockGeometry() && DockGeometry()->y == H / 2; }))
      << "the window manager did not move the strip";

  // A pager switches desktops through the root window, as EWMH says.
  const uint32_t target = 2;
  x().SendClientMessage(x().Root(), x().Root(), "_NET_CURRENT_DESKTOP",
                        {target, XCB_CURRENT_TIME, 0, 0, 0},
                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  ASSERT_TRUE(x().WaitUntil(
      [&] { return contains(x().Property32(x().Root(), "_NET_CURRENT_DESKTOP"), target); }));
  ASSERT_TRUE(session->Sync());
  EXPECT_TRUE(DockAtTheBottom()) << "the strip stayed at row " << DockGeometry()->y;
  EXPECT_TRUE(x().IsViewable(dock));
}

TEST_F(TarvoTest, CloseRequestEndsTheProcessWithStatus0) {
  ASSERT_TRUE(session);
  x().SendClientMessage(session->Dock(), session->Dock(), "WM_PROTOCOLS",
                        {x().Atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME, 0, 0, 0}, 0);
  const std::optional<int> status = session->Process().WaitExit(WATCHDOG);
  ASSERT_TRUE(status) << "tarvo still runs";
  EXPECT_EQ(exit_code(*status), 0) << session->Output();
}

// Whether every thread of a process sleeps in the kernel, and how many threads it has.
struct ThreadsSample {
  bool allSleeping = true;
  int threads = 0;
};

ThreadsSample sample_threads(pid_t pid) {
  ThreadsSample s;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("State:", 0) == 0)
        s.allSleeping &= line.find("S (sleeping)") != std::string::npos;
    }
    ++s.threads;
  }
  return s;
}

// An idle Tarvo sleeps in the kernel, every thread of it, with nothing that keeps it running.
// How long it is left alone does not decide the verdict; its CPU and wake-ups over time are
// measured by scripts/bench-x11-storm.
TEST_F(TarvoTest, IdleProcessBlocks) {
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->Sync());
  const pid_t pid = session->Process().Pid();
  // The interval looked at, not a wait for anything.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const ThreadsSample after = sample_threads(pid);
  ASSERT_GT(after.threads, 0);
  EXPECT_TRUE(session->Process().Running());
  EXPECT_TRUE(after.allSleeping) << "a thread of the idle process is not blocked";
}

// Start-up failures: one line naming the display and status 1; no X server needed.
TEST(TarvoStartup, WithoutAUsableDisplayItEndsWithOneClearLine) {
  struct Case {
    std::string display;  // empty: DISPLAY unset
    std::string line;
    std::string wayland;           // empty: WAYLAND_DISPLAY unset
    std::string forced;            // OS_DISPLAY_BACKEND; empty: unset
    std::string runtime = "/tmp";  // XDG_RUNTIME_DIR; "unset": unset
  } cases[] = {
      {"",
       "tarvo: no display: neither WAYLAND_DISPLAY nor DISPLAY is set; scripts/run starts a "
       "virtual demo desktop\n",
       "", ""},
      {":59999", "tarvo: cannot open X display ':59999': ", "", ""},
      {"", "tarvo: cannot connect to Wayland display 'tarvo-none': ", "tarvo-none", ""},
      {"", "tarvo: cannot connect to Wayland display 'tarvo-none': XDG_RUNTIME_DIR is not set\n",
       "tarvo-none", "", "unset"},
      {"", "tarvo: no X display: DISPLAY is not set; scripts/run starts a virtual demo desktop\n",
       "tarvo-none", "x11"},
      {":59999", "tarvo: cannot connect to Wayland display 'tarvo-none': ", "tarvo-none",
       "wayland"},
      {":59999", "tarvo: OS_DISPLAY_BACKEND must be 'wayland' or 'x11'\n", "", "mir"},
  };
  char pattern[] = "/tmp/tarvo-start-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::string log = std::string(pattern) + "/out.log";
  for (const Case& c : cases) {
    ChildOptions child;
    child.argv = {TARVO_BINARY};
    child.env = {"DISPLAY=" + c.display, "WAYLAND_DISPLAY=" + c.wayland,
                 "OS_DISPLAY_BACKEND=" + c.forced,
                 "XDG_RUNTIME_DIR=" + (c.runtime == "unset" ? "" : c.runtime)};
    child.outputPath = log;
    std::optional<int> status;
    {
      ChildProcess tarvo(child);
      status = tarvo.WaitExit(WATCHDOG);
    }
    ASSERT_TRUE(status) << c.display;
    EXPECT_EQ(exit_code(*status), 1) << c.display;
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(output.substr(0, c.line.size()), c.line) << c.display;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace tarvo::test
