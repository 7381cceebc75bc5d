// Tarvo under a storm, end to end: 500 windows listed and one of them retitling itself as fast as
// an X client can for a few seconds. The dock keeps answering sync requests and clicks, its memory
// stays bounded, and once the storm is over the row shows the last title.
//
// The bounds are generous, for a loaded machine running the sanitizer build beside other tests:
// before changes were merged and rebuilds deferred, such a storm froze the dock for minutes and its
// memory grew with every change. A click is answered within a few frames (some 5 to 15 ms here)
// and is bound tightly. A sync request asks for more: it is answered once every queue has drained
// and the row is painted, which under a storm that never pauses waits for a lull in the stream,
// so its bound is looser (answers took 0.4 to 2.4 s here).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "capture.h"
#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr int WINDOWS = 500;
constexpr milliseconds STORM(4000);
constexpr milliseconds PROBE_EVERY(250);
// The bounds stated for a dock under the storm.
constexpr milliseconds MAX_SYNC(5000);  // a sync request answered (queues drained, painted)
constexpr milliseconds MAX_CLICK(500);  // a click answered: the dock's request to activate
constexpr long MAX_RSS_GROWTH_KB = 32 * 1024;
constexpr const char* STORMER = "stormer";
// Titles a second the stormer sends at most, 0 for none but the X server's pace. Under the
// sanitizer the X library's own reading of events is some ten times slower (it moves its buffer
// with an intercepted, bytewise memmove for every event), so no build of tarvo could read a raw
// client's 100 000 and more a second there; the cap is still above the ~13 500 a second of a real
// terminal retitling itself flat out.
#ifdef __SANITIZE_ADDRESS__
constexpr long MAX_TITLES_PER_SECOND = 20000;
#else
constexpr long MAX_TITLES_PER_SECOND = 0;
#endif
constexpr long TITLES_PER_FLUSH = 64;

long RssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// tarvo's environment for this test: the sanitizer's quarantine of freed memory held small, so
// that the resident size measures what tarvo keeps.
std::vector<std::string> SmallQuarantine() {
  const char* options = std::getenv("ASAN_OPTIONS");
  std::string value = options ? std::string(options) + ":" : "";
  return {"ASAN_OPTIONS=" + value + "quarantine_size_mb=16"};
}

// Retitles `window` from a connection of its own until stopped, then sets `last`.
class Storm {
 public:
  Storm(const std::string& display, xcb_window_t window, std::string last)
      : m_x(display), m_window(window), m_last(std::move(last)) {
    m_thread = std::thread([this] { Run(); });
  }
  ~Storm() { Stop(); }
  // Ends the storm with the last title and returns the number of titles sent.
  long Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_sent;
  }

 private:
  void Title(const std::string& title) {
    xcb_change_property(m_x.get(), XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, uint32_t(title.size()), title.data());
  }
  void Run() {
    const Clock::time_point start = Clock::now();
    while (!m_stop) {
      Title("storm title " + std::to_string(m_sent++));
      if (m_sent % TITLES_PER_FLUSH != 0) continue;
      xcb_flush(m_x.get());
      if constexpr (MAX_TITLES_PER_SECOND > 0) {
        const long due_us = m_sent * 1'000'000 / std::max(MAX_TITLES_PER_SECOND, 1L);
        std::this_thread::sleep_until(start + std::chrono::microseconds(due_us));
      }
    }
    Title(m_last);
    xcb_flush(m_x.get());
    free(xcb_get_input_focus_reply(m_x.get(), xcb_get_input_focus(m_x.get()), nullptr));
  }

  XClient m_x;
  xcb_window_t m_window;
  std::string m_last;
  std::atomic<bool> m_stop = false;
  long m_sent = 0;
  std::thread m_thread;
};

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

// A press and release of the first button at (x, y) in `window`, sent to it as the server would.
void Click(XClient& x, xcb_window_t window, int at_x, int at_y) {
  for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
    xcb_button_press_event_t e{};
    e.response_type = type;
    e.detail = 1;
    e.root = x.Root();
    e.event = window;
    e.event_x = int16_t(at_x);
    e.event_y = int16_t(at_y);
    e.same_screen = 1;
    if (type == XCB_BUTTON_RELEASE) e.state = XCB_BUTTON_MASK_1;
    xcb_send_event(x.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  }
  xcb_flush(x.get());
}

class StormTest : public TarvoSessionTest {
 protected:
  void SetUp() override { Start(XServerOptions{}, nullptr, SmallQuarantine()); }
};

TEST_F(StormTest, FiveHundredWindowsAndOneRetitlingFlatOut) {
  XClient& x = session->X();
  const uint32_t here = First(x, x.Root(), "_NET_CURRENT_DESKTOP");
  ASSERT_LT(here, 3u);
  // Two windows on this desktop share the row; the other 498 are listed on the next desktop.
  const xcb_window_t target = x.CreateClient("target", {50, 50, 200, 100}, {}, here);
  const xcb_window_t stormer = x.CreateClient(STORMER, {300, 50, 200, 100}, {}, here);
  for (int i = 2; i < WINDOWS; ++i) Crowd(x, here + 1);
  // The list is read again only when it has changed, not for every other event of the crowd.
  x.SelectInput(x.Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  const xcb_atom_t clientList = x.Atom("_NET_CLIENT_LIST");
  bool listChanged = true;
  ASSERT_TRUE(x.WaitUntil(
      [&] {
        if (!std::exchange(listChanged, false)) return false;
        const auto list = x.Property32(x.Root(), "_NET_CLIENT_LIST");
        return list && list->size() >= size_t(WINDOWS);
      },
      milliseconds(60000),
      [&](const xcb_generic_event_t& e) {
        const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
        listChanged = listChanged || ((e.response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                      p.window == x.Root() && p.atom == clientList);
      }));
  ASSERT_TRUE(session->Sync());

  // The stormer's button is the right one of the two; its picture with its own title.
  const int W = x.ScreenWidth(), H = x.ScreenHeight();
  const auto stormerButton = [&] {
    EXPECT_TRUE(session->Sync());
    return capture(x.get(), x.Root(), W / 2 + 20, H - DOCK_HEIGHT + 2, W / 2 - 40, 26);
  };
  const std::optional<Capture> calm = stormerButton();
  ASSERT_TRUE(calm);
  const long rssBefore = RssKb(session->Process().Pid());
  ASSERT_GT(rssBefore, 0);

  auto storm = std::make_unique<Storm>(session->Server().Name(), stormer, STORMER);
  milliseconds slowestSync(0), slowestClick(0);
  long rssPeak = rssBefore;
  bool clicked = false, retitledOnScreen = false;
  const Clock::time_point end = Clock::now() + STORM;
  while (Clock::now() < end) {
    const Clock::time_point asked = Clock::now();
    ASSERT_TRUE(session->Sync()) << "no answer to a sync request within the watchdog";
    slowestSync =
        std::max(slowestSync, std::chrono::duration_cast<milliseconds>(Clock::now() - asked));
    rssPeak = std::max(rssPeak, RssKb(session->Process().Pid()));
    if (!retitledOnScreen) {
      const std::optional<Capture> now = stormerButton();
      retitledOnScreen = now && now->pixels != calm->pixels;
    }
    if (!clicked && Clock::now() > end - STORM / 2) {
      // A click on the target's button, the left half of the row, is answered by the dock's
      // request to the window manager to activate the target, which a client that follows the
      // root's substructure sees too. The press and release go straight to the dock: a window
      // manager that holds presses on the windows it manages until it has looked at them (as
      // openbox does) is itself drowning in the stormer's retitles, and would hold them for as
      // long, as it would for any dock.
      clicked = true;
      x.SelectInput(x.Root(), XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
      const xcb_atom_t activate = x.Atom("_NET_ACTIVE_WINDOW");
      bool answered = false;
      const Clock::time_point pressed = Clock::now();
      Click(x, session->Dock(), W / 4, DOCK_HEIGHT / 2);
      x.WaitUntil([&] { return answered; }, MAX_CLICK,
                  [&](const xcb_generic_event_t& e) {
                    const auto& m = reinterpret_cast<const xcb_client_message_event_t&>(e);
                    answered = answered || ((e.response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                                            m.type == activate && m.window == target);
                  });
      slowestClick = std::chrono::duration_cast<milliseconds>(Clock::now() - pressed);
      EXPECT_TRUE(answered) << "no request to activate the target within " << MAX_CLICK.count()
                            << " ms";
    }
    std::this_thread::sleep_for(PROBE_EVERY);
  }
  const long sent = storm->Stop();
  EXPECT_TRUE(clicked);
  EXPECT_LE(slowestSync, MAX_SYNC) << sent << " titles sent";
  EXPECT_LE(rssPeak - rssBefore, MAX_RSS_GROWTH_KB) << sent << " titles sent";
  EXPECT_TRUE(retitledOnScreen) << "the storm's titles never showed";

  // The storm is over: the row shows the last title, which is the window's first one again.
  ASSERT_TRUE(x.WaitUntil([&] {
    const std::optional<Capture> after = stormerButton();
    return after && after->pixels == calm->pixels;
  })) << "the row does not show the last title";
  RecordProperty("titles_sent", std::to_string(sent));
  RecordProperty("slowest_sync_ms", std::to_string(slowestSync.count()));
  RecordProperty("click_ms", std::to_string(slowestClick.count()));
  RecordProperty("rss_growth_kb", std::to_string(rssPeak - rssBefore));
}

}  // namespace
}  // namespace tarvo::test
