// The headless window registry: the notifications it publishes, their fields and types, minimize
// all, refused requests, and the icons behind "icon_handle". How they merge for a reader that lags
// behind is the shared publisher's, tested in tests/platform/merged_publish_test.cpp.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <variant>
#include <vector>

#include "backends/headless/driver.h"
#include "backends/headless/recording_looper.h"
#include "images/bitmap.h"
#include "platform/desktop.h"
#include "platform/event.h"

namespace {

using os::Message;
using os::RegistryEntry;

// A field a notification must hold, with its type and value; monostate: must be absent.
struct Field {
  const char* name;
  // An empty initializer {} picks the first alternative, monostate, so {"title", {}} in a table
  // means that the title must be absent.
  std::variant<std::monostate, bool, int64_t, const char*> value;
};

// Looks only at the listed fields. A name the message holds beyond them goes unnoticed, so a field
// that must not be sent needs its own entry with {}.
void ExpectFields(const Message& m, const std::vector<Field>& fields) {
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    int type = 0, count = 0;
    if (std::holds_alternative<std::monostate>(f.value)) {
      EXPECT_EQ(m.GetNameInfo(f.name, &type, &count), os::ERR_NOT_FOUND);
      continue;
    }
    // A missing field leaves this helper and skips the rest of the list, but the calling test goes
    // on with its next notification.
    ASSERT_EQ(m.GetNameInfo(f.name, &type, &count), os::OK);
    EXPECT_EQ(count, 1);
    if (auto* b = std::get_if<bool>(&f.value)) {
      // Starts as the opposite of the wanted value, so a lookup that writes nothing cannot pass
      // the comparison by chance.
      bool v = !*b;
      EXPECT_EQ(m.FindBool(f.name, &v), os::OK);
      EXPECT_EQ(v, *b);
    } else if (auto* i = std::get_if<int64_t>(&f.value)) {
      int64_t v = 0;
      EXPECT_EQ(m.FindInt64(f.name, &v), os::OK);
      EXPECT_EQ(v, *i);
    } else {
      os::String v;
      EXPECT_EQ(m.FindString(f.name, &v), os::OK);
      EXPECT_EQ(v, std::get<const char*>(f.value));
    }
  }
}

// A state flag as the registry sends it: present with value true, or absent.
decltype(Field::value) TrueOrAbsent(bool flag) {
  if (flag) return true;
  return std::monostate{};
}

// The default mask of 1 has only bit 0 set, which places the window on desktop 0.
RegistryEntry Entry(const char* id, int64_t desktopMask = 1, bool minimized = false) {
  RegistryEntry e;
  e.id = id;
  e.desktopMask = desktopMask;
  e.minimized = minimized;
  return e;
}

// Gives each test its own driver and a looper that logs what the driver publishes. Members are
// destroyed in reverse order: event, which was handed a pointer to dock, goes before dock, and the
// driver goes last. Keep the declarations in this order.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.Install();
    ASSERT_EQ(event.SetToRemote("os/Window/", -1), os::OK);
    // The 1 is the code under which notifications reach dock; the tests compare GetCode with it.
    ASSERT_EQ(event.SetMonitorEnabled(true, &dock, 1), os::OK);
  }
  // Syncs first, so that notifications still on their way are in the log when it is copied.
  // Reading does not empty the log: a test that wants only later notifications has to call Clear
  // itself.
  std::vector<Message> Received() {
    driver.Sync();
    return dock.Log().Messages();
  }

  os::headless::Driver driver;
  os::headless::RecordingLooper dock{"dock"};
  os::Event event;
};

TEST_F(RegistryTest, NotificationsCarryTheRegistryFieldsWithTheirTypes) {
  // Target and mask both need more than 32 bits. Cut to 32 bits they would read 7 and 5, so the
  // comparison below also proves that the full width is sent.
  RegistryEntry w{"0x1a", "Terminal", "xterm", (int64_t{5} << 32) | 7, int64_t{1} << 33 | 5,
                  false,  42};
  // The reader keeps up: each notification is handled before the next change.
  ASSERT_EQ(driver.RegisterWindow(w), os::OK);
  driver.Sync();
  w.title = "Terminal 2";
  w.minimized = true;
  ASSERT_EQ(driver.UpdateWindow(w), os::OK);
  driver.Sync();
  w.iconHandle = 43;
  ASSERT_EQ(driver.UpdateWindow(w), os::OK);
  driver.Sync();
  w.iconHandle = -1;
  ASSERT_EQ(driver.UpdateWindow(w), os::OK);
  driver.Sync();
  ASSERT_EQ(driver.UnregisterWindow("0x1a"), os::OK);

  const int64_t target = (int64_t{5} << 32) | 7, mask = int64_t{1} << 33 | 5;
  // One list for each change above. The icon shows the rule for updates: handle 42 comes with the
  // registration, is left out while it stays the same (icon_changed false), comes as 43 when it
  // changes, and for -1 is left out again, but with icon_changed true. A receiver needs both
  // fields to tell an unchanged icon from a removed one.
  const std::vector<std::vector<Field>> expected = {
      {{"event_registered", true},
       {"event_unregistered", {}},
       {"id", "0x1a"},
       {"title", "Terminal"},
       {"application", "xterm"},
       {"target", target},
       {"desktop_mask", mask},
       {"minimized", false},
       {"icon_handle", int64_t{42}},
       {"icon_changed", true},
       {"active", {}},
       {"urgent", {}}},
      {{"event_registered", {}},
       {"event_unregistered", {}},
       {"id", "0x1a"},
       {"title", "Terminal 2"},
       {"minimized", true},
       {"icon_handle", {}},
       {"icon_changed", false}},
      {{"icon_handle", int64_t{43}}, {"icon_changed", true}},
      {{"icon_handle", {}}, {"icon_changed", true}, {"desktop_mask", mask}},
      {{"event_unregistered", true}, {"event_registered", {}}, {"id", "0x1a"}, {"title", {}}},
  };
  const std::vector<Message> got = Received();
  // Must stop the test on a mismatch, because the loop uses the index of got for expected as well.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "notification " << i);
    EXPECT_EQ(got[i].GetCode(), 1);
    ExpectFields(got[i], expected[i]);
  }
}

TEST_F(RegistryTest, AllowedActionsAreSentOnlyWhenTheWindowRefusesOne) {
  RegistryEntry w = Entry("w");
  // The reader keeps up: each notification is handled before the next change.
  ASSERT_EQ(driver.RegisterWindow(w), os::OK);
  driver.Sync();
  w.allowedActions = os::WINDOW_ACTION_CLOSE;
  ASSERT_EQ(driver.UpdateWindow(w), os::OK);
  driver.Sync();
  w.allowedActions = 0;
  ASSERT_EQ(driver.UpdateWindow(w), os::OK);
  driver.Sync();
  // Bits of no action are not passed on: they allow nothing a receiver knows of.
  w.allowedActions = os::WINDOW_ACTIONS_ALL | 0x40;
  ASSERT_EQ(driver.UpdateWindow(w), os::OK);

  // Absent and 0 are opposites here: no field means that every action is allowed, while 0 means
  // that none is. The last update allows all known actions, so its extra bit 0x40 must not make
  // the field appear.
  const std::vector<std::vector<Field>> expected = {
      {{"allowed_actions", {}}},
      {{"allowed_actions", os::WINDOW_ACTION_CLOSE}},
      {{"allowed_actions", int64_t{0}}},
      {{"allowed_actions", {}}},
  };
  const std::vector<Message> got = Received();
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "notification " << i);
    ExpectFields(got[i], expected[i]);
  }
}

TEST_F(RegistryTest, ActiveAndUrgentAreSentOnlyWhenTrue) {
  RegistryEntry w = Entry("w");
  w.urgent = true;
  ASSERT_EQ(driver.RegisterWindow(w), os::OK);
  driver.Sync();
  w.urgent = false;
  w.active = true;
  ASSERT_EQ(driver.UpdateWindow(w), os::OK);
  driver.Sync();
  w.active = false;
  ASSERT_EQ(driver.UpdateWindow(w), os::OK);

  // A flag that ends is not sent as false, it is just missing. The last update holds neither flag,
  // so a receiver has to take absence as false rather than keep the value it had.
  const std::vector<std::vector<Field>> expected = {
      {{"event_registered", true}, {"active", {}}, {"urgent", true}},
      {{"event_registered", {}}, {"active", true}, {"urgent", {}}},
      {{"event_registered", {}}, {"active", {}}, {"urgent", {}}},
  };
  const std::vector<Message> got = Received();
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "notification " << i);
    ExpectFields(got[i], expected[i]);
  }
}

TEST_F(RegistryTest, ActivationMovesTheFocusAndEndsTheDemandForAttention) {
  RegistryEntry urgent = Entry("b");
  urgent.urgent = true;
  ASSERT_EQ(driver.RegisterWindow(Entry("a")), os::OK);
  ASSERT_EQ(driver.RegisterWindow(urgent), os::OK);
  ASSERT_EQ(driver.RegisterWindow(Entry("c")), os::OK);
  driver.Sync();
  // Drops the three registrations, so that index 0 of the log is the first activation.
  dock.Log().Clear();

  ASSERT_EQ(driver.ActivateWindow("a"), os::OK);
  ASSERT_EQ(driver.ActivateWindow("a"), os::OK);  // already active: nothing to tell
  driver.Sync();
  ASSERT_EQ(driver.ActivateWindow("b"), os::OK);
  EXPECT_EQ(driver.ActivateWindow("gone"), os::ERR_NOT_FOUND);
  // Window b changes again on the next line. Without this wait its two updates could merge into
  // one for a reader that lags behind, and the count below would be off.
  driver.Sync();
  driver.DeactivateWindows();

  // (id, active, urgent) of each update, in the order published.
  struct Change {
    const char* id;
    bool active, urgent;
  };
  // Moving the focus publishes two updates, first for the window that loses it and then for the
  // one that gains it. So activating a gives one, activating b gives two and deactivating gives
  // one, four in all. The repeated activation of a and the unknown id add none. Window b was
  // registered as urgent and loses that flag in the same update that makes it active.
  const Change expected[] = {
      {"a", true, false}, {"a", false, false}, {"b", true, false}, {"b", false, false}};
  const std::vector<Message> got = Received();
  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "notification " << i);
    const Change& c = expected[i];
    ExpectFields(got[i], {{"event_registered", {}},
                          {"id", c.id},
                          {"active", TrueOrAbsent(c.active)},
                          {"urgent", TrueOrAbsent(c.urgent)}});
  }
  // The driver's own entries must agree with the last notifications, and c, which was never
  // activated, must be unchanged.
  EXPECT_FALSE(driver.Client("a")->active);
  EXPECT_FALSE(driver.Client("b")->active);
  EXPECT_FALSE(driver.Client("b")->urgent);
  EXPECT_FALSE(driver.Client("c")->active);
}

TEST_F(RegistryTest, RefusedRequestsPublishNothing) {
  ASSERT_EQ(driver.RegisterWindow(Entry("a")), os::OK);
  RegistryEntry again = Entry("a");
  again.title = "again";
  EXPECT_EQ(driver.RegisterWindow(again), os::ERR_INVALID);
  EXPECT_EQ(driver.UpdateWindow(Entry("b")), os::ERR_NOT_FOUND);
  EXPECT_EQ(driver.UnregisterWindow("b"), os::ERR_NOT_FOUND);
  // The one message is the first registration of a; none of the three refused calls added to it.
  EXPECT_EQ(Received().size(), 1u);
  // The refused second registration carried the title "again", which must not have replaced the
  // empty one.
  EXPECT_EQ(driver.Client("a")->title, "");
}

TEST_F(RegistryTest, MinimizeAllMinimizesTheWindowsOfTheCurrentDesktop) {
  driver.SwitchDesktop(1);
  // Desktop 1 is bit 1, mask 0b0010, so 0b0110 matches as well. Bit 33 is a telling case: 33
  // modulo 32 is 1, so a mask folded into 32 bits would wrongly match, whereas its low 32 bits are
  // all zero and the window stays as it is.
  const RegistryEntry windows[] = {
      Entry("on 1", 0b0010),
      Entry("on 0", 0b0001),
      Entry("on 1 and 2", 0b0110),
      Entry("on 1, minimized", 0b0010, true),
      Entry("on 33", int64_t{1} << 33),  // only the low 32 bits count
      Entry("everywhere", 0xffffffff),
  };
  for (const RegistryEntry& w : windows) ASSERT_EQ(driver.RegisterWindow(w), os::OK);
  driver.Sync();
  dock.Log().Clear();

  os::Desktop(os::ACTIVE_DESKTOP).MinimizeAll();
  // Counts the requests, not the windows: one call, although three windows are minimized by it.
  EXPECT_EQ(driver.MinimizeAllCount(), 1);

  std::vector<std::string> updated;
  for (const Message& m : Received()) {
    os::String id;
    bool minimized = false;
    // The field must be missing, which shows that this is an update and not a registration. The
    // variable is then reused for the next lookup.
    EXPECT_EQ(m.FindBool("event_registered", &minimized), os::ERR_NOT_FOUND);
    EXPECT_EQ(m.FindBool("minimized", &minimized), os::OK);
    EXPECT_TRUE(minimized);
    m.FindString("id", &id);
    updated.push_back(id.str());
  }
  // Updates come in the order of registration. The window that was already minimized is on the
  // current desktop too, but nothing changes for it, so nothing is published.
  EXPECT_EQ(updated, (std::vector<std::string>{"on 1", "on 1 and 2", "everywhere"}));
  // Same order as windows. The fourth is true because it was registered minimized; the other true
  // values are the work of MinimizeAll.
  const bool minimized[] = {true, false, true, true, false, true};
  for (size_t i = 0; i < std::size(windows); ++i) {
    EXPECT_EQ(driver.Client(windows[i].id)->minimized, minimized[i]) << windows[i].id.str();
  }
}

TEST_F(RegistryTest, RawNotificationsArriveAsTheyWere) {
  Message hostile(555);
  hostile.AddInt32("id", 3);  // a field under an unexpected type
  hostile.AddBool("event_registered", false);
  hostile.AddBool("event_unregistered", false);
  driver.PublishRaw(hostile);
  const std::vector<Message> got = Received();
  ASSERT_EQ(got.size(), 1u);
  // The message was built with code 555 but arrives under the monitor's code 1; only its fields
  // pass through untouched.
  EXPECT_EQ(got[0].GetCode(), 1);
  int32_t id = 0;
  EXPECT_EQ(got[0].FindInt32("id", &id), os::OK);
  EXPECT_EQ(id, 3);
  // Both false flags are still there. A notification built by the registry would leave out a false
  // event flag, so this shows that raw messages skip that step.
  EXPECT_EQ(got[0].CountNames(), 3);
}

TEST(RegistryIconTest, IconHandlesResolveUntilForgotten) {
  os::headless::Driver driver;
  driver.Install();
  const int handle = driver.MakeIcon(24, 16, os::Color32_s(10, 20, 30, 200));
  {
    os::Bitmap icon(handle);
    EXPECT_EQ(icon.GetSize(), os::IPoint(24, 16));
    const uint8_t* raster = icon.LockRaster();
    uint32_t last = 0;
    // Reads the last pixel, column 23 of row 15, at 4 bytes a pixel. With rows of 96 bytes that is
    // offset 1532, the final four bytes of 1536, so a picture filled only in part would show here.
    // The copy avoids reading a byte pointer as a 32-bit one.
    std::memcpy(&last, raster + 15 * icon.GetBytesPerRow() + 23 * 4, 4);
    EXPECT_EQ(os::Color32_s::Unpack(last), os::Color32_s(10, 20, 30, 200));
    // Forgotten while icon still exists. The scope then ends icon too, so no object of this test
    // holds the picture when the handle is tried again.
    driver.ForgetIcon(handle);
  }
  // A plain try block instead of EXPECT_THROW, because the error number inside the exception
  // matters as well as its type.
  try {
    os::Bitmap gone(handle);
    FAIL() << "a forgotten icon handle still resolves";
  } catch (const os::errno_exception& e) {
    EXPECT_EQ(e.error(), ENOENT);
  }
}

}  // namespace
