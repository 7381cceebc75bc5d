// Tarvo against hostile clients, end to end on an Xvfb whose window manager the test plays (it
// announces one and keeps the root's client list itself): root properties rewritten at a high
// rate, a crowd retitled, a client list far longer than any real desktop's, and Tarvo's own
// windows listed as clients. Tarvo's memory stays bounded by the number of windows whatever the
// rate, comes back after a storm, and the row ends as the last state says.
//
// The storms are paced at a fixed rate and a fixed number of changes, so that the test's own load
// is bounded; what is asserted holds however fast Tarvo or the machine is: what Tarvo cannot read
// at once waits in the X server, never in Tarvo.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "process_figures.h"
#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long CHANGES_PER_SECOND = 200000;
constexpr long CHANGES_PER_FLUSH = 256;
constexpr long DESKTOP_CHANGES = 400000;
constexpr int RETITLED_WINDOWS = 300;
constexpr long TITLE_CHANGES = 300000;
// What Tarvo may take beyond its start under a storm: a fixed part and a part per listed window,
// never a part that grows with the number of changes.
constexpr long FIXED_GROWTH_KB = 24 * 1024;
constexpr long GROWTH_PER_WINDOW_KB = 32;
// Once a storm is over and Tarvo has caught up, its memory is back this near where it started.
constexpr long BACK_NEAR_KB = 6 * 1024;
// Listed ids that name no window, before a real one.
constexpr int STALE_IDS = 4999;

long GrowthBound(int windows) {
  return FIXED_GROWTH_KB + windows * GROWTH_PER_WINDOW_KB;
}

// `count` changes from a connection of its own, the i-th made by `change(x, i)`, at
// CHANGES_PER_SECOND at most; returns once the server has handled all of them.
void Paced(const std::string& display, long count,
           const std::function<void(XClient&, long)>& change) {
  XClient x(display);
  const Clock::time_point start = Clock::now();
  for (long i = 0; i < count; ++i) {
    change(x, i);
    if ((i + 1) % CHANGES_PER_FLUSH != 0) continue;
    xcb_flush(x.get());
    std::this_thread::sleep_until(
        start + std::chrono::microseconds((i + 1) * 1'000'000 / CHANGES_PER_SECOND));
  }
  std::free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));
}

class HostileClientsTest : public TarvoSessionTest {
 protected:
  void SetUp() override {
    XServerOptions options;
    options.windowManager = false;
    Start(
        options, [](X11Session& s) { AnnounceWindowManager(s.X()); }, SmallQuarantine());
    ASSERT_TRUE(session);
    empty = Strip();
  }

  // A check window that names itself, as an EWMH window manager announces itself, and two
  // desktops.
  static void AnnounceWindowManager(XClient& x) {
    const xcb_window_t check = x.CreateHidden();
    x.SetProperty32(check, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
    x.SetProperty32(x.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
    x.SetProperty32(x.Root(), "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL, {2});
    x.SetProperty32(x.Root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {0});
  }
  // A client window with a title, on `desktop`.
  xcb_window_t Client(const std::string& title, uint32_t desktop = 0) {
    const xcb_window_t w = x().CreateHidden();
    x().SetProperty8(w, "WM_NAME", XCB_ATOM_STRING, title);
    x().SetProperty32(w, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {desktop});
    return w;
  }
  void List(const std::vector<xcb_window_t>& windows) {
    x().SetProperty32(x().Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, windows);
  }
  void Current(uint32_t desktop) {
    x().SetProperty32(x().Root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {desktop});
  }
  long Kb(const char* field) { return StatusKb(session->Process().Pid(), field); }

  std::vector<uint32_t> empty;  // the strip with an empty row
};

TEST_F(HostileClientsTest, DesktopPropertiesRewrittenFastCostNoMoreThanTheirWindows) {
  const xcb_window_t here = Client("on the first desktop", 0);
  const xcb_window_t there = Client("on the second desktop", 1);
  List({here, there});
  Current(1);
  const std::vector<uint32_t> onSecond = Strip();
  Current(0);
  ASSERT_NE(Strip(), onSecond) << "the two desktops' rows look alike";
  const long before = Kb("VmRSS");
  ASSERT_GT(before, 0);
  ASSERT_TRUE(ResetPeak(session->Process().Pid()));

  const xcb_atom_t current = x().Atom("_NET_CURRENT_DESKTOP");
  const xcb_atom_t count = x().Atom("_NET_NUMBER_OF_DESKTOPS");
  Paced(session->Server().Name(), DESKTOP_CHANGES, [&](XClient& c, long i) {
    const uint32_t value = i % 2 == 0 ? uint32_t(i / 2 % 2) : uint32_t(2 + i / 2 % 3);
    xcb_change_property(c.get(), XCB_PROP_MODE_REPLACE, c.Root(), i % 2 == 0 ? current : count,
                        XCB_ATOM_CARDINAL, 32, 1, &value);
  });
  x().SetProperty32(x().Root(), "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL, {2});
  Current(1);

  EXPECT_EQ(Strip(), onSecond) << "the row does not show the last desktop";
  RecordProperty("rss_growth_peak_kb", std::to_string(Kb("VmHWM") - before));
  EXPECT_LE(Kb("VmHWM") - before, GrowthBound(2));
}

TEST_F(HostileClientsTest, MemoryComesBackAfterACrowdIsRetitled) {
  std::vector<xcb_window_t> crowd;
  for (int i = 0; i < RETITLED_WINDOWS; ++i) crowd.push_back(Client("window " + std::to_string(i)));
  List(crowd);
  ASSERT_NE(Strip(), empty);
  const long before = Kb("VmRSS");
  ASSERT_GT(before, 0);
  ASSERT_TRUE(ResetPeak(session->Process().Pid()));

  Paced(session->Server().Name(), TITLE_CHANGES, [&](XClient& c, long i) {
    const std::string title = "title " + std::to_string(i);
    xcb_change_property(c.get(), XCB_PROP_MODE_REPLACE, crowd[size_t(i) % crowd.size()],
                        XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(title.size()), title.data());
  });
  ASSERT_TRUE(session->Sync());

  RecordProperty("rss_growth_peak_kb", std::to_string(Kb("VmHWM") - before));
  RecordProperty("rss_growth_after_kb", std::to_string(Kb("VmRSS") - before));
  EXPECT_LE(Kb("VmHWM") - before, GrowthBound(RETITLED_WINDOWS));
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's allocator keeps what is freed; giving memory back is measured "
                  "in the plain build";
#endif
  EXPECT_LE(Kb("VmRSS") - before, BACK_NEAR_KB) << "peak " << Kb("VmHWM") - before << " KiB above";
}

TEST_F(HostileClientsTest, AWindowAfterThousandsOfStaleIdsIsListed) {
  const xcb_window_t real = Client("the real one");
  List({real});
  const std::vector<uint32_t> listed = Strip();
  ASSERT_NE(listed, empty);
  List({});
  ASSERT_EQ(Strip(), empty);

  std::vector<xcb_window_t> list;
  for (int i = 0; i < STALE_IDS; ++i) list.push_back(xcb_generate_id(x().get()));  // no windows
  list.push_back(real);
  List(list);
  EXPECT_EQ(Strip(), listed);
}

TEST_F(HostileClientsTest, TarvosOwnWindowsListedAsClientsGetNoButton) {
  const xcb_atom_t selection = x().Atom("_OS_DOCK_S0");
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(x().get(), xcb_get_selection_owner(x().get(), selection),
                                    nullptr),
      &std::free);
  ASSERT_TRUE(owner && owner->owner != XCB_WINDOW_NONE);
  const xcb_window_t real = Client("a real client");
  List({real});
  const std::vector<uint32_t> listed = Strip();
  ASSERT_NE(listed, empty);

  List({session->Dock(), owner->owner});
  EXPECT_EQ(Strip(), empty);
  List({session->Dock(), real, owner->owner});
  EXPECT_EQ(Strip(), listed);
}

}  // namespace
}  // namespace tarvo::test
