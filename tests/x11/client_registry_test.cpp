// The X11 display's window registry, with the test playing the window manager: which clients
// are registered and in which order, what the notifications say as the list and the properties
// change, what the clients' ports ask of the window manager, and how long an icon's handle
// lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/ports.h"
#include "images/bitmap.h"
#include "registry_fixture.h"

namespace os::test {
namespace {

using ClientRegistryTest = ClientRegistryFixture;

TEST_F(ClientRegistryTest, FollowsTheClientListAndWhatItsClientsShow) {
  Listen();
  Open();
  Desktops(4, 2);
  const xcb_window_t a = x.CreateHidden(), b = x.CreateHidden(), c = x.CreateHidden();
  const xcb_window_t never = xcb_generate_id(x.get());  // listed, but no such window exists
  x.SetProperty8(a, "_NET_WM_NAME", Utf8(), "Alpha \xc3\xa4");
  x.SetProperty8(a, "WM_CLASS", XCB_ATOM_STRING, std::string("alpha\0Alpha\0", 12));
  x.SetProperty32(a, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {1});
  x.SetProperty8(b, "WM_NAME", XCB_ATOM_STRING, "Beta");
  x.SetProperty8(c, "WM_NAME", XCB_ATOM_STRING, "Gamma");
  Atoms(c, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
  x.SetProperty32(c, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, {b});
  const std::map<xcb_window_t, std::string> names{{a, "a"}, {b, "b"}, {c, "c"}};

  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;
  } steps[] = {
      {"the first list, in its order; a transient dialog, our own window and a missing one left "
       "out, and a window named twice counted where it first appears",
       [&] {
         List({b, ours, never, a, b, c, a});
       },
       {"R b 'Beta' 0x4 [] icon 24x24", "R a 'Alpha \xc3\xa4' 0x2 [Alpha] icon 24x24"}},
      {"a new title",
       [&] { x.SetProperty8(a, "_NET_WM_NAME", Utf8(), "Alpha 2"); },
       {"U a 'Alpha 2' 0x2"}},
      {"the same title again, another class, a state that nobody shows",
       [&] {
         x.SetProperty8(a, "_NET_WM_NAME", Utf8(), "Alpha 2");
         x.SetProperty8(a, "WM_CLASS", XCB_ATOM_STRING, std::string("x\0X\0", 4));
         Atoms(a, "_NET_WM_STATE", {"_NET_WM_STATE_ABOVE"});
       },
       {}},
      {"hidden",
       [&] {
         Atoms(a, "_NET_WM_STATE", {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_HIDDEN"});
       },
       {"U a 'Alpha 2' 0x2 minimized"}},
      {"on every desktop",
       [&] { x.SetProperty32(a, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {0xffffffff}); },
       {"U a 'Alpha 2' 0xffffffff minimized"}},
      {"a desktop switch takes the window without a desktop along",
       [&] { Desktops(4, 3); },
       {"U b 'Beta' 0x8"}},
      {"skip taskbar", [&] { Atoms(b, "_NET_WM_STATE", {"_NET_WM_STATE_SKIP_TASKBAR"}); }, {"X b"}},
      {"on taskbars again",
       [&] { x.DeleteProperty(b, "_NET_WM_STATE"); },
       {"R b 'Beta' 0x8 [] icon 24x24"}},
      {"the dialog becomes a normal window, still transient",
       [&] { Atoms(c, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"}); },
       {}},
      {"its parent lets it go",
       [&] { x.DeleteProperty(c, "WM_TRANSIENT_FOR"); },
       {"R c 'Gamma' 0x8 [] icon 24x24"}},
      {"_NET_WM_NAME takes over from WM_NAME",
       [&] { x.SetProperty8(b, "_NET_WM_NAME", Utf8(), "Beta net"); },
       {"U b 'Beta net' 0x8"}},
      {"the window manager's visible name takes over from both",
       [&] { x.SetProperty8(b, "_NET_WM_VISIBLE_NAME", Utf8(), "Beta <2>"); },
       {"U b 'Beta <2>' 0x8"}},
      {"an empty visible name counts as none",
       [&] { x.SetProperty8(b, "_NET_WM_VISIBLE_NAME", Utf8(), ""); },
       {"U b 'Beta net' 0x8"}},
      {"a visible name again",
       [&] { x.SetProperty8(b, "_NET_WM_VISIBLE_NAME", Utf8(), "Beta <3>"); },
       {"U b 'Beta <3>' 0x8"}},
      {"one that is not UTF-8 (a Latin-1 title copied unconverted) counts as none",
       [&] { x.SetProperty8(b, "_NET_WM_VISIBLE_NAME", Utf8(), "Gr\xfc\xdf"); },
       {"U b 'Beta net' 0x8"}},
      {"the window manager allows closing but not minimizing",
       [&] {
         Atoms(b, "_NET_WM_ALLOWED_ACTIONS", {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"});
       },
       {"U b 'Beta net' 0x8 allows=2"}},
      {"minimizing but not closing",
       [&] { Atoms(b, "_NET_WM_ALLOWED_ACTIONS", {"_NET_WM_ACTION_MINIMIZE"}); },
       {"U b 'Beta net' 0x8 allows=1"}},
      {"nothing at all",
       [&] { Atoms(b, "_NET_WM_ALLOWED_ACTIONS", {}); },
       {"U b 'Beta net' 0x8 allows=0"}},
      {"without the list, everything again",
       [&] { x.DeleteProperty(b, "_NET_WM_ALLOWED_ACTIONS"); },
       {"U b 'Beta net' 0x8"}},
      {"a client leaves the list",
       [&] {
         List({a, c});
       },
       {"X b"}},
      {"its properties change no more",
       [&] { x.SetProperty8(b, "_NET_WM_NAME", Utf8(), "late"); },
       {}},
      {"a client vanishes, then the list empties",
       [&] {
         xcb_destroy_window(x.get(), a);
         List({});
       },
       {"X a", "X c"}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Shown(names), step.expected) << step.what;
  }
}

TEST_F(ClientRegistryTest, PortsTurnRequestsIntoClientMessagesToTheWindowManager) {
  Listen();
  Open();
  // Client messages to the root reach the window manager, played by the test.
  x.SelectInput(x.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
  const xcb_window_t client = x.CreateHidden();
  List({client});
  const std::vector<Note> notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  const int target = int(notes[0].target);
  ASSERT_TRUE(ports::Exists(target));

  struct Case {
    int code;
    std::string type;  // empty: no request
    uint32_t data0, data1;
  } cases[] = {
      {20023, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME},
      {20024, "WM_CHANGE_STATE", 3, 0},
      {10000030, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2},
      {20025, "", 0, 0},
      {0, "", 0, 0},
  };
  const xcb_atom_t syncDone = x.Atom("_OS_TOOLKIT_SYNC_DONE");
  std::map<std::string, xcb_atom_t> types;
  for (const Case& c : cases) types[c.type] = c.type.empty() ? 0 : x.Atom(c.type);
  for (const Case& c : cases) {
    Message request(c.code);
    request.AddString("ignored", "fields are not looked at");
    EXPECT_EQ(ports::Send(target, request), OK);
    std::vector<std::string> seen;
    ASSERT_TRUE(x.Sync(ours, tarvo::test::WATCHDOG, [&](const xcb_generic_event_t& e) {
      const auto& m = reinterpret_cast<const xcb_client_message_event_t&>(e);
      if ((e.response_type & 0x7f) != XCB_CLIENT_MESSAGE || m.type == syncDone) {
        return;
      }
      seen.push_back(hex(m.window) + " " + hex(m.type) + " " + hex(m.data.data32[0]) + " " +
                     hex(m.data.data32[1]) + " " + std::to_string(m.format));
    }));
    std::vector<std::string> expected;
    if (!c.type.empty()) {
      expected.push_back(hex(client) + " " + hex(types[c.type]) + " " + hex(c.data0) + " " +
                         hex(c.data1) + " 32");
    }
    EXPECT_EQ(seen, expected) << "code " << c.code;
  }

  // The port closes with the client's listing; requests to it fail from then on.
  List({});
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_FALSE(ports::Exists(target));
  EXPECT_EQ(ports::Send(target, Message(20023)), ERR_NOT_FOUND);
}

TEST_F(ClientRegistryTest, IconIsTheSmallestOfAtLeast24AndHeldUntilItChanges) {
  Listen();
  Open();
  const xcb_window_t client = x.CreateHidden();
  // A 16 x 16 record, then 32 x 32 with a pixel of its own at every position.
  std::vector<uint32_t> icon{16, 16};
  icon.resize(2 + 16 * 16, 0xff0000ff);
  icon.insert(icon.end(), {32, 32});
  for (uint32_t i = 0; i < 32 * 32; ++i) icon.push_back((i * 0x01020304u) | 0x11000000u);
  x.SetProperty32(client, "_NET_WM_ICON", XCB_ATOM_CARDINAL, icon);
  List({client});
  std::vector<Note> notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  ASSERT_TRUE(notes[0].icon);
  const int first = int(*notes[0].icon);
  {
    Bitmap bitmap(first);
    ASSERT_EQ(bitmap.GetSize(), IPoint(32, 32));
    EXPECT_EQ(bitmap.GetColorSpace(), CS_RGBA32);
    for (int y = 0; y < 32; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(bitmap.LockRaster() + y * bitmap.GetBytesPerRow());
      for (int x0 = 0; x0 < 32; ++x0) {
        ASSERT_EQ(row[x0], icon[2 + 256 + 2 + size_t(y * 32 + x0)]) << x0 << "," << y;
      }
    }
  }

  // A title change leaves the icon alone: no handle goes out, the old one stays valid.
  x.SetProperty8(client, "WM_NAME", XCB_ATOM_STRING, "titled");
  notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_FALSE(notes[0].icon);
  EXPECT_NO_THROW(Bitmap{first});

  // The same icon set again is no change either.
  x.SetProperty32(client, "_NET_WM_ICON", XCB_ATOM_CARDINAL, icon);
  EXPECT_TRUE(Notes().empty());

  // A new icon replaces the old handle, which is withdrawn.
  x.SetProperty32(client, "_NET_WM_ICON", XCB_ATOM_CARDINAL, {1, 1, 0x80ffffff});
  notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  ASSERT_TRUE(notes[0].icon);
  const int second = int(*notes[0].icon);
  EXPECT_NE(second, first);
  EXPECT_THROW(Bitmap{first}, errno_exception);
  EXPECT_EQ(Bitmap(second).GetSize(), IPoint(1, 1));

  // An icon that goes away leaves the application's in its place (the theme's, or the toolkit's
  // own: something to see).
  x.DeleteProperty(client, "_NET_WM_ICON");
  notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  ASSERT_TRUE(notes[0].icon);
  const int blank = int(*notes[0].icon);
  {
    Bitmap bitmap(blank);
    ASSERT_EQ(bitmap.GetSize(), IPoint(24, 24));
    const auto* pixels = reinterpret_cast<const uint32_t*>(bitmap.LockRaster());
    EXPECT_LT(std::count(pixels, pixels + 24 * 24, 0u), 24 * 24);
  }
  EXPECT_THROW(Bitmap{second}, errno_exception);

  // The client goes, and its icon with it.
  List({});
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_THROW(Bitmap{blank}, errno_exception);
}

TEST_F(ClientRegistryTest, WindowsThereAtStartUpAreRegisteredInListOrder) {
  const xcb_window_t a = x.CreateHidden(), b = x.CreateHidden(), c = x.CreateHidden();
  const std::map<xcb_window_t, std::string> names{{a, "a"}, {b, "b"}, {c, "c"}};
  List({c, a, b});
  // Someone listens already: the first list registers them as they come.
  Listen();
  Open();
  EXPECT_EQ(Shown(names),
            (std::vector<std::string>{"R c '' 0x1 [] icon 24x24", "R a '' 0x1 [] icon 24x24",
                                      "R b '' 0x1 [] icon 24x24"}));
  display.reset();
  event.SetMonitorEnabled(false);

  // The program subscribes only after the display came up: the registrations reached nobody,
  // and the registry greets the newcomer with them, in list order, before anything else.
  Open();
  ASSERT_TRUE(x.Sync(ours));
  Listen();
  // The greeting travels on the display's own connection; the test's sync on another, which the
  // server may serve first, so the test waits for the registrations.
  ASSERT_TRUE(looper.Log().WaitFor(3, 10000));
  EXPECT_EQ(Shown(names),
            (std::vector<std::string>{"R c '' 0x1 [] icon 24x24", "R a '' 0x1 [] icon 24x24",
                                      "R b '' 0x1 [] icon 24x24"}));
}

}  // namespace
}  // namespace os::test
