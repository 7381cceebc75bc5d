// KWin's windows turned into registry notifications: the first registration waits for the
// initial state, later changes go out at once, the flags, skip-taskbar windows and this
// process's own, unmapping, and the desktop masks made from KWin's virtual desktops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/wayland/registry/plasma_window.h"
#include "backends/wayland/registry/virtual_desktops.h"
#include "display/window_flags.h"
#include "platform/window_notification.h"
#include "registry_watch.h"

namespace {

using os::Message;
using os::wayland::PlasmaWindow;
using os::wayland::VirtualDesktops;
using tarvo::test::BoolField;
using tarvo::test::Int64Field;
using tarvo::test::RegistryWatch;
using tarvo::test::StringField;

// As a signed 64-bit value, the type Int64Field returns, so that the mask compares without mixing
// signed and unsigned.
constexpr int64_t ALL = int64_t(os::ALL_DESKTOPS);

// Takes the requests a window's port receives and drops them; the tests here look only at
// notifications.
class NoRequests : public os::PortSink {
 public:
  void Deliver(Message&&) override {}
};

// The window works on the fixture's own `desktops` and `monitors`: tests change these and then
// merely tell the window that something changed. Both must therefore be declared before the
// window, so that they exist first and are destroyed after it.
class PlasmaWindowTest : public ::testing::Test {
 protected:
  // The window already exists when this runs, but it has entered no desktop yet. "one" is at
  // position 0 and has the bit 1, "two" is at position 1 and has the bit 2; the masks expected
  // below rest on this.
  void SetUp() override {
    desktops.Created("one", 0);
    desktops.Created("two", 1);
    desktops.Activated("one");
  }
  // The last notification of those published since the previous call.
  std::optional<Message> Last() {
    // Takes everything but returns only the newest, so earlier notifications are lost unseen. A
    // test that cares how many were sent calls Take itself.
    std::vector<Message> got = watch.Take();
    if (got.empty()) return std::nullopt;
    return got.back();
  }

  VirtualDesktops desktops;
  std::vector<os::MonitorInfo> monitors;
  RegistryWatch watch;
  PlasmaWindow window{"kde-3", std::make_shared<NoRequests>(), nullptr, desktops, monitors};
};

// Everything told before InitialState is gathered and goes out as one registration. This is the
// counterpart of the first done of a foreign toplevel.
TEST_F(PlasmaWindowTest, TheRegistrationWaitsForTheInitialStateAndHoldsIt) {
  window.Title("Konsole");
  window.AppId("org.kde.konsole");
  window.State(os::wayland::PLASMA_STATE_ACTIVE | os::wayland::PLASMA_STATE_DEMANDS_ATTENTION);
  window.EnteredDesktop("two");
  EXPECT_TRUE(watch.Take().empty()) << "nothing may go out before the initial state";
  EXPECT_FALSE(window.Listed());

  window.InitialState();
  const std::vector<Message> got = watch.Take();
  ASSERT_EQ(got.size(), 1u);
  const Message& m = got[0];
  EXPECT_EQ(BoolField(m, os::WINDOW_FIELD_REGISTERED), true);
  EXPECT_EQ(StringField(m, os::WINDOW_FIELD_ID), "kde-3");
  EXPECT_EQ(StringField(m, os::WINDOW_FIELD_TITLE), "Konsole");
  EXPECT_EQ(StringField(m, os::WINDOW_FIELD_APPLICATION), "org.kde.konsole");
  EXPECT_EQ(Int64Field(m, os::WINDOW_FIELD_TARGET), window.Port());
  // "two" is at position 1, so the mask is 1 << 1 = 2.
  EXPECT_EQ(Int64Field(m, os::WINDOW_FIELD_DESKTOP_MASK), 2);
  EXPECT_EQ(BoolField(m, os::WINDOW_FIELD_ACTIVE), true);
  EXPECT_EQ(BoolField(m, os::WINDOW_FIELD_URGENT), true);
  EXPECT_EQ(BoolField(m, os::WINDOW_FIELD_MINIMIZED), false);
}

// There is no done to end a batch here: once the initial state has come, each call that changes
// something shown publishes an update of its own.
TEST_F(PlasmaWindowTest, ChangesAfterTheInitialStateGoOutAtOnce) {
  window.Title("one");
  window.InitialState();
  watch.Take();

  window.Title("two");
  std::optional<Message> m = Last();
  ASSERT_TRUE(m);
  EXPECT_EQ(BoolField(*m, os::WINDOW_FIELD_REGISTERED), std::nullopt);
  EXPECT_EQ(StringField(*m, os::WINDOW_FIELD_TITLE), "two");

  window.State(os::wayland::PLASMA_STATE_MINIMIZED);
  m = Last();
  ASSERT_TRUE(m);
  EXPECT_EQ(BoolField(*m, os::WINDOW_FIELD_MINIMIZED), true);

  // Both calls repeat the published values, and one Last covers the two: if either had sent
  // anything, it would be returned.
  window.State(os::wayland::PLASMA_STATE_MINIMIZED);  // the same again
  window.Title("two");
  EXPECT_FALSE(Last()) << "a change that shows nothing new stays quiet";
}

// A desktop's bit is 1 shifted by its position, so "one" and "two" together give 1 + 2 = 3. The
// flag for all desktops wins over the desktops entered. Having entered none means all, but having
// entered only an unknown one gives 0, so the two cases must not be folded together.
TEST_F(PlasmaWindowTest, DesktopMasks) {
  struct Case {
    const char* what;
    std::vector<std::string> entered;
    uint32_t flags;
    int64_t mask;
  };
  const Case cases[] = {
      {"the first desktop", {"one"}, 0, 1},
      {"the second desktop", {"two"}, 0, 2},
      {"both", {"one", "two"}, 0, 3},
      {"on all desktops", {"one"}, os::wayland::PLASMA_STATE_ON_ALL_DESKTOPS, ALL},
      {"on none is on all, as KWin keeps it", {}, 0, ALL},
      {"an unknown desktop has no bit", {"gone"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A window of its own for each case, since desktops entered in one case would otherwise stay
    // for the next.
    PlasmaWindow w{"kde-9", std::make_shared<NoRequests>(), nullptr, desktops, monitors};
    for (const std::string& id : c.entered) w.EnteredDesktop(id);
    w.State(c.flags);
    w.InitialState();
    std::optional<Message> m = Last();
    ASSERT_TRUE(m);
    EXPECT_EQ(Int64Field(*m, os::WINDOW_FIELD_DESKTOP_MASK), c.mask);
    w.Unmapped();
    // Drops the unregistration, so that the next case's Last can only return that case's own
    // registration.
    watch.Take();
  }
}

// The mask starts as 3 and falls to 2 when "one" is left. Then the desktop "one" itself goes and
// "two" moves to position 0, so the mask becomes 1 although the window did not change desktops.
TEST_F(PlasmaWindowTest, LeavingADesktopAndRenumberingChangeTheMask) {
  window.EnteredDesktop("one");
  window.EnteredDesktop("two");
  window.InitialState();
  watch.Take();

  window.LeftDesktop("one");
  std::optional<Message> m = Last();
  ASSERT_TRUE(m);
  EXPECT_EQ(Int64Field(*m, os::WINDOW_FIELD_DESKTOP_MASK), 2);

  desktops.Removed("one");  // "two" is now the first desktop
  window.DesktopsChanged();
  m = Last();
  ASSERT_TRUE(m);
  EXPECT_EQ(Int64Field(*m, os::WINDOW_FIELD_DESKTOP_MASK), 1);
}

// An absent field and a field of 0 mean opposite things: everything allowed, and nothing allowed.
// Hence the optional in the table.
TEST_F(PlasmaWindowTest, AllowedActionsFollowTheMinimizableAndCloseableFlags) {
  struct Case {
    uint32_t flags;
    std::optional<int64_t> allowed;  // nothing: the field is absent, everything allowed
  };
  // Each row must differ from the state before it, or no update would come and the assertion on
  // `m` would fail. The window starts with flags 0, so the row for 0 cannot come first.
  const Case cases[] = {
      {os::wayland::PLASMA_STATE_MINIMIZABLE | os::wayland::PLASMA_STATE_CLOSEABLE, std::nullopt},
      {os::wayland::PLASMA_STATE_CLOSEABLE, os::WINDOW_ACTION_CLOSE},
      {os::wayland::PLASMA_STATE_MINIMIZABLE, os::WINDOW_ACTION_MINIMIZE},
      {0, 0},
  };
  window.InitialState();
  watch.Take();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    window.State(c.flags);
    std::optional<Message> m = Last();
    ASSERT_TRUE(m);
    EXPECT_EQ(Int64Field(*m, os::WINDOW_FIELD_ALLOWED_ACTIONS), c.allowed);
  }
}

// The flag is weighed again at each state event, not only at the initial state. The title that
// came while the window was hidden is remembered and goes out with the late registration.
TEST_F(PlasmaWindowTest, SkipTaskbarWindowsAreNotListed) {
  window.Title("panel");
  window.State(os::wayland::PLASMA_STATE_SKIP_TASKBAR);
  window.InitialState();
  EXPECT_TRUE(watch.Take().empty());
  EXPECT_FALSE(window.Listed());

  window.State(0);  // it drops the flag: listed from now on
  std::optional<Message> m = Last();
  ASSERT_TRUE(m);
  EXPECT_EQ(BoolField(*m, os::WINDOW_FIELD_REGISTERED), true);
  EXPECT_EQ(StringField(*m, os::WINDOW_FIELD_TITLE), "panel");

  window.State(os::wayland::PLASMA_STATE_SKIP_TASKBAR);  // and takes it again
  m = Last();
  ASSERT_TRUE(m);
  EXPECT_EQ(BoolField(*m, os::WINDOW_FIELD_UNREGISTERED), true);
  EXPECT_FALSE(window.Listed());
}

// Neither the initial state nor a later state event may list a window of this process. The process
// id is weighed again whenever it is told, so a change registers or unregisters the window.
TEST_F(PlasmaWindowTest, WindowsOfThisProcessAreNeverListed) {
  window.Title("our strip");
  window.Pid(uint32_t(getpid()));
  window.InitialState();
  window.State(0);
  EXPECT_TRUE(watch.Take().empty());
  EXPECT_FALSE(window.Listed());

  // Any number other than our own will do; no such process has to exist.
  window.Pid(uint32_t(getpid()) + 1);  // another process's after all
  std::optional<Message> m = Last();
  ASSERT_TRUE(m);
  EXPECT_EQ(BoolField(*m, os::WINDOW_FIELD_REGISTERED), true);
  window.Pid(uint32_t(getpid()));
  m = Last();
  ASSERT_TRUE(m);
  EXPECT_EQ(BoolField(*m, os::WINDOW_FIELD_UNREGISTERED), true);
}

// Unlike a skip-taskbar window, which can come back, an unmapped one stays gone: not even another
// InitialState registers it again.
TEST_F(PlasmaWindowTest, UnmappingEndsTheWindowForGood) {
  window.Title("gone soon");
  window.InitialState();
  watch.Take();

  window.Unmapped();
  std::optional<Message> m = Last();
  ASSERT_TRUE(m);
  EXPECT_EQ(BoolField(*m, os::WINDOW_FIELD_UNREGISTERED), true);

  window.Title("after");
  window.State(os::wayland::PLASMA_STATE_ACTIVE);
  window.InitialState();
  EXPECT_TRUE(watch.Take().empty()) << "events after unmapped are ignored";
}

// Reads the strings of the repeated field by index until one is missing. An empty result means
// that the notification names no monitor.
std::vector<std::string> monitors_of(const Message& m) {
  std::vector<std::string> names;
  os::String name;
  for (int i = 0; m.FindString(os::WINDOW_FIELD_MONITOR, &name, i) == os::OK; ++i)
    names.push_back(name.str());
  return names;
}

// The window's monitor is the output holding the larger part of its geometry, chosen again as
// the window moves and as the outputs change; without a geometry, or without a size, none.
TEST_F(PlasmaWindowTest, TheOutputHoldingTheLargerPartOfTheGeometryIsItsMonitor) {
  // The frames are left, top, right, bottom with the edges included: 0 to 1279 is 1280 pixels
  // wide, and the next output starts at 1280.
  monitors = {{"Virtual-0", {0, 0, 1279, 799}}, {"Virtual-1", {1280, 0, 2559, 799}}};
  window.Title("moving");
  window.InitialState();
  std::optional<Message> m = Last();
  ASSERT_TRUE(m);
  EXPECT_TRUE(monitors_of(*m).empty()) << "no geometry yet: every strip lists it";

  struct Case {
    const char* what;
    int32_t x, y;
    uint32_t width, height;
    std::vector<std::string> monitors;
  };
  // At x 1200, a width of 400 covers 1200 to 1599: 80 columns on the left output and 320 on the
  // right. At x 1000 it is 280 against 120, so the left one wins. In the last case x plus width
  // exceeds 32 bits; a sum that wrapped round would be 1999, left of the window's own x.
  const Case cases[] = {
      {"on the left output", 100, 100, 400, 300, {"Virtual-0"}},
      {"more on the right one", 1200, 100, 400, 300, {"Virtual-1"}},
      {"more on the left one", 1000, 100, 400, 300, {"Virtual-0"}},
      {"wholly on the right one", 1400, 50, 300, 200, {"Virtual-1"}},
      {"no size: no monitor", 1400, 50, 0, 200, {}},
      {"the far edge past 32 bits", 2000, 10, 4294967295u, 100, {"Virtual-1"}},
  };
  // The same window is moved through all cases, and an update comes only when the monitor changes.
  // Neighbouring rows therefore need different monitors, or Last would return nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.Geometry(c.x, c.y, c.width, c.height);
    m = Last();
    ASSERT_TRUE(m);
    EXPECT_EQ(monitors_of(*m), c.monitors);
  }

  window.Geometry(1400, 50, 300, 200);
  watch.Take();
  window.Geometry(1410, 60, 300, 200);
  EXPECT_TRUE(watch.Take().empty()) << "a move within its monitor changes nothing shown";

  // The two names change places while the window stays at x 1410, so its monitor changes without a
  // geometry event. MonitorsChanged makes the window choose again from the fixture's changed list.
  monitors = {{"Virtual-1", {0, 0, 1279, 799}}, {"Virtual-0", {1280, 0, 2559, 799}}};
  window.MonitorsChanged();
  m = Last();
  ASSERT_TRUE(m);
  EXPECT_EQ(monitors_of(*m), std::vector<std::string>{"Virtual-0"}) << "the outputs swapped";

  monitors.clear();
  window.MonitorsChanged();
  m = Last();
  ASSERT_TRUE(m);
  EXPECT_TRUE(monitors_of(*m).empty()) << "no outputs: every strip lists it";
}

// The window is built here rather than by the fixture, because it needs a finder that logs the
// names. InitialState is never called, so the lookups must happen as the names arrive and not at
// registration.
TEST(PlasmaWindowIconTest, KWinsThemedIconNameComesBeforeTheAppId) {
  VirtualDesktops desktops;
  const std::vector<os::MonitorInfo> monitors;
  std::vector<std::string> asked;
  RegistryWatch watch;
  PlasmaWindow window{"kde-5", std::make_shared<NoRequests>(),
                      [&asked](const std::string& name) {
                        asked.push_back(name);
                        // An empty pointer says that there is no icon; the order of the names
                        // asked for is all that is checked.
                        return std::shared_ptr<const os::IconPixels>();
                      },
                      desktops, monitors};
  window.AppId("org.kde.konsole");
  window.ThemedIconName("utilities-terminal");
  window.ThemedIconName("utilities-terminal");  // the same: not looked up again
  window.ThemedIconName("");                    // none any more: the app_id's again
  EXPECT_EQ(asked,
            (std::vector<std::string>{"org.kde.konsole", "utilities-terminal", "org.kde.konsole"}));
}

TEST_F(PlasmaWindowTest, HostileTextIsMadeSafe) {
  // The length is given explicitly and counts the bytes: three letters, the stray byte, the line
  // feed and "line" make 9.
  window.Title(std::string_view("bad\xff\nline", 9));
  window.InitialState();
  std::optional<Message> m = Last();
  ASSERT_TRUE(m);
  const std::optional<std::string> title = StringField(*m, os::WINDOW_FIELD_TITLE);
  ASSERT_TRUE(title);
  // Only the absence of the raw bytes is checked here, not what takes their place.
  EXPECT_EQ(title->find('\n'), std::string::npos);
  EXPECT_EQ(title->find('\xff'), std::string::npos);
}

// Creating at a position pushes the later desktops back: b, then a b, then a b c. The current
// desktop is remembered by its id, so its position follows when c moves to the front.
TEST(VirtualDesktopsTest, PositionsCurrentAndCount) {
  VirtualDesktops desktops;
  EXPECT_EQ(desktops.Count(), 1) << "before any announcement there is one desktop";
  EXPECT_EQ(desktops.Current(), 0);
  desktops.Created("b", 0);
  desktops.Created("a", 0);   // before b
  desktops.Created("c", 99);  // past the end: appended
  desktops.Activated("c");
  EXPECT_EQ(desktops.Count(), 3);
  EXPECT_EQ(desktops.Current(), 2);
  desktops.Activated("nowhere");
  EXPECT_EQ(desktops.Current(), 2) << "an unknown desktop changes nothing";
  desktops.Created("c", 0);  // moved to the front
  EXPECT_EQ(desktops.Current(), 0);
  desktops.Removed("a");
  // Of c, a and b two remain, which also shows that creating c again moved it and did not add a
  // second one.
  EXPECT_EQ(desktops.Count(), 2);
  // The order is now c, b, so b is at position 1 and its bit is 2.
  EXPECT_EQ(desktops.MaskOf({"b"}, false), 2);
}

// One desktop more than the mask has bits for: the last is counted but gets 0, not a bit that
// wrapped round to another desktop.
TEST(VirtualDesktopsTest, DesktopsPastTheMaskHaveNoBit) {
  VirtualDesktops desktops;
  for (int i = 0; i <= VirtualDesktops::MASK_DESKTOPS; ++i)
    desktops.Created("d" + std::to_string(i), uint32_t(i));
  EXPECT_EQ(desktops.Count(), VirtualDesktops::MASK_DESKTOPS + 1);
  EXPECT_EQ(desktops.MaskOf({"d" + std::to_string(VirtualDesktops::MASK_DESKTOPS)}, false), 0);
  // The shift is done in 64 bits, since bit 31 of a 32-bit signed value would be the sign.
  EXPECT_EQ(desktops.MaskOf({"d31"}, false), int64_t(1) << 31);
}

}  // namespace
