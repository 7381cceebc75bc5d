// Tarvo under a storm, end to end: 500 windows listed and one of them retitling itself faster
// than a real terminal does flat out (some 13 500 titles a second). The storm keeps to its rate on
// any machine, so what it asks of Tarvo is the same everywhere, and the test waits on what a person
// would see: a click during the storm asks to bring the right window to the front, once it is over
// the row shows the last title, and the memory Tarvo holds meanwhile stays within a bound set by
// the number of windows, not by the number of titles. How fast all that goes is measured by
// scripts/bench-x11-storm, here at the same rate and flat out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "capture.h"
#include "process_figures.h"
#include "tarvo_session_test.h"
#include "title_storm.h"

namespace tarvo::test {
namespace {

constexpr int WINDOWS = 500;
constexpr long TITLES_PER_SECOND = 20000;
// Some four seconds of it; the click comes halfway.
constexpr long STORM_TITLES = 4 * TITLES_PER_SECOND;
// Memory Tarvo may take on during the storm, per window it lists.
constexpr long GROWTH_PER_WINDOW_KB = 32;
// Only against a hang: a storm's backlog on a busy machine takes a while to clear.
constexpr milliseconds STORM_WATCHDOG(60000);
constexpr const char* STORMER = "stormer";
constexpr const char* LAST_TITLE = "the storm is over";

uint32_t First(XClient& x, xcb_window_t window, const std::string& property) {
  const auto items = x.Property32(window, property);
  return items && !items->empty() ? items->front() : 0xdeadbeef;
}

// One of the crowd: a small window on `desktop` at a position of its own choosing, which the window
// manager takes as it is instead of looking for room among the hundreds of others.
void Crowd(XClient& x, uint32_t desktop) {
  const xcb_window_t w = xcb_generate_id(x.get());
  xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, w, x.Root(), 10, 10, 50, 50, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  const std::string name = "crowd";
  xcb_change_property(x.get(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      uint32_t(name.size()), name.data());
  // WM_NORMAL_HINTS: the position is the user's (USPosition) and the program's (PPosition).
  std::vector<uint32_t> hints(18, 0);
  hints[0] = 1 | 4;
  hints[1] = hints[2] = 10;
  hints[3] = hints[4] = 50;
  x.SetProperty32(w, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, hints);
  x.SetProperty32(w, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {desktop});
  xcb_map_window(x.get(), w);
}

class StormTest : public TarvoSessionTest {
 protected:
  void SetUp() override { Start(XServerOptions{}, nullptr, SmallQuarantine()); }

  // Waits until tarvo answers a sync request with everything handled and painted: while a storm
  // lasts or its backlog clears, an answer may say that it is still busy.
  bool SyncDrained() {
    const auto end = std::chrono::steady_clock::now() + STORM_WATCHDOG;
    while (std::chrono::steady_clock::now() < end) {
      if (session->Sync()) return true;
    }
    return false;
  }
  // The stormer's button, the right one of the two, once tarvo has caught up.
  std::optional<Capture> StormerButton() {
    EXPECT_TRUE(SyncDrained());
    const int W = x().ScreenWidth(), H = x().ScreenHeight();
    return capture(x().get(), x().Root(), W / 2 + 20, H - DOCK_HEIGHT + 2, W / 2 - 40, 26);
  }
  void Retitle(xcb_window_t window, const std::string& title) {
    x().SetProperty8(window, "WM_NAME", XCB_ATOM_STRING, title);
    EXPECT_TRUE(WindowManagerShows(window, title));
  }
  // openbox shows every new name in its title bar and says so in _NET_WM_VISIBLE_NAME, which is
  // the title the row shows; so the row is looked at once openbox has caught up.
  bool WindowManagerShows(xcb_window_t window, const std::string& title) {
    x().SelectInput(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    return x().WaitUntil([&] { return x().PropertyBytes(window, "_NET_WM_VISIBLE_NAME") == title; },
                         STORM_WATCHDOG);
  }
};

TEST_F(StormTest, FiveHundredWindowsAndOneRetitlingFasterThanATerminal) {
  const uint32_t here = First(x(), x().Root(), "_NET_CURRENT_DESKTOP");
  ASSERT_LT(here, 3u);
  // Two windows on this desktop share the row; the other 498 are listed on the next desktop. The
  // active window is one that the row leaves out, so that the stormer's button keeps one look.
  const xcb_window_t target = x().CreateClient("target", {50, 50, 200, 100}, {}, here);
  const xcb_window_t stormer = x().CreateClient(STORMER, {300, 50, 200, 100}, {}, here);
  const xcb_window_t elsewhere =
      x().CreateClient("elsewhere", {550, 50, 200, 100}, {"_NET_WM_STATE_SKIP_TASKBAR"}, here);
  for (int i = 3; i < WINDOWS; ++i) Crowd(x(), here + 1);
  // The list is read again only when it has changed, not for every other event of the crowd.
  x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  const xcb_atom_t clientList = x().Atom("_NET_CLIENT_LIST");
  bool listChanged = true;
  ASSERT_TRUE(x().WaitUntil(
      [&] {
        if (!std::exchange(listChanged, false)) return false;
        const auto list = x().Property32(x().Root(), "_NET_CLIENT_LIST");
        return list && list->size() >= size_t(WINDOWS);
      },
      STORM_WATCHDOG,
      [&](const xcb_generic_event_t& e) {
        const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
        listChanged = listChanged || ((e.response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                      p.window == x().Root() && p.atom == clientList);
      }));
  ASSERT_TRUE(x().Activate(elsewhere, STORM_WATCHDOG));

  // What the stormer's button looks like with the storm's last title, and with the title it has
  // before the storm.
  Retitle(stormer, LAST_TITLE);
  const std::optional<Capture> over = StormerButton();
  Retitle(stormer, STORMER);
  const std::optional<Capture> calm = StormerButton();
  ASSERT_TRUE(over && calm);
  ASSERT_NE(over->pixels, calm->pixels) << "a new title does not show";

  const pid_t pid = session->Process().Pid();
  ASSERT_TRUE(ResetPeak(pid));
  const long rssBefore = StatusKb(pid, "VmRSS");
  ASSERT_GT(rssBefore, 0);

  TitleStorm storm(session->Server().Name(), stormer, TITLES_PER_SECOND);
  ASSERT_TRUE(storm.WaitForSent(STORM_TITLES / 2, STORM_WATCHDOG));
  // A click on the target's button, the left half of the row, is answered by the dock's request
  // to the window manager to activate the target, which a client that follows the root's
  // substructure sees too. The press and release go straight to the dock: a window manager that
  // holds presses on the windows it manages until it has looked at them (as openbox does) is
  // itself busy with the stormer's retitles, and would hold them as long, as it would for any dock.
  const xcb_window_t asked = x().ClickForActivation(session->Dock(), x().ScreenWidth() / 4,
                                                    DOCK_HEIGHT / 2, STORM_WATCHDOG);
  EXPECT_EQ(asked, target) << "the click during the storm asked for another window, or none";
  ASSERT_TRUE(storm.WaitForSent(STORM_TITLES, STORM_WATCHDOG));
  const long sent = storm.Stop(LAST_TITLE);

  // The storm is over: the row shows the last title. (Whether the window manager brings the
  // target to the front is its own business, and openbox, which reads every name the storm sent,
  // takes as long to catch up as the machine makes it: the row's tests see a click do that.)
  const std::optional<Capture> after = StormerButton();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->pixels, over->pixels) << "the row does not show the last title";
  const long growth = StatusKb(pid, "VmHWM") - rssBefore;
  EXPECT_LE(growth, WINDOWS * GROWTH_PER_WINDOW_KB) << "kB more at the peak of the storm";
  RecordProperty("titles_sent", std::to_string(sent));
  RecordProperty("rss_growth_kb", std::to_string(growth));
}

}  // namespace
}  // namespace tarvo::test
