// The X11 display against a private Xvfb: what other clients see of its windows, what reaches a
// window's port, and how it reads the root window's desktop properties.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "backends/headless/port_recorder.h"
#include "backends/x11/display/x11_display.h"
#include "capture.h"
#include "render/surface.h"
#include "x_client.h"
#include "x_server.h"

namespace os {
namespace {

using tarvo::test::Geometry;
using tarvo::test::XClient;
using tarvo::test::XServer;
using tarvo::test::XServerOptions;

// Runs the display against an X server of its own and judges it from a second connection, which
// plays the user, another client or the window manager. Windows are made through the fixture's
// Create, input and properties go in through the XClient, and the result is read from the server,
// from the display's getters or from the messages collected at the port. The two sides use
// separate connections, which is what Sync is for: its answer comes behind what was sent earlier.
// The last test runs twice, with and without shared memory.
constexpr int WAIT_MS = 10000;

class X11DisplayTest : public ::testing::Test {
 protected:
  // The server must be up before the client and the display connect to it by name. The options let
  // a derived fixture start it differently.
  explicit X11DisplayTest(XServerOptions options = {})
      : server(options),
        x(server.Name()),
        display(std::make_unique<X11Display>(server.Name().c_str())) {}

  // Makes a window with a fixed name and title whose messages go to the port. The frame includes
  // its right and bottom edges, so Rect(0, 0, 9, 9) is 10 by 10.
  NativeWindowId Create(Rect frame, uint32_t flags = 0, bool popup = false,
                        uint32_t mask = 0xffffffff) {
    NativeWindowSettings settings;
    settings.name = "test_win";
    settings.title = "Test \xc3\xa4";
    settings.frame = frame;
    settings.flags = flags;
    settings.desktopMask = mask;
    settings.eventPort = port.Port();
    settings.popup = popup;
    const NativeWindowId id = display->CreateWindow(settings);
    // The window comes from the display's connection, so x could name it before the server knows
    // it; this waits until the server can give its geometry. It is an EXPECT because an ASSERT
    // cannot stand in a function that returns a value.
    EXPECT_TRUE(x.WaitForWindow(id));
    return id;
  }
  // Shows a window and waits until the server says it can be seen.
  void Show(NativeWindowId id) {
    // Asked for before the window is shown: if the event slipped by, nothing might wake the wait
    // before its deadline.
    x.SelectInput(id, XCB_EVENT_MASK_STRUCTURE_NOTIFY);  // the MapNotify ends the wait
    display->SetVisible(id, true);
    ASSERT_TRUE(x.WaitUntil([&] { return x.IsViewable(id); }));
  }
  bool Sync(NativeWindowId id) { return x.Sync(id); }
  // The messages of one code that reached the port so far.
  std::vector<Message> Received(int code) {
    std::vector<Message> all = port.Messages(), some;
    std::copy_if(all.begin(), all.end(), std::back_inserter(some),
                 [&](const Message& m) { return m.GetCode() == code; });
    return some;
  }

  // Members die in reverse order: the display before the port its windows send to, and both
  // connections before the server they are open to.
  XServer server;
  XClient x;
  headless::PortRecorder port;
  std::unique_ptr<X11Display> display;
};

TEST_F(X11DisplayTest, DockWindowTellsTheWindowManagerWhatItIs) {
  const NativeWindowId id = Create(Rect(0, 737, 1023, 767), WND_DOCK);
  Show(id);
  ASSERT_TRUE(Sync(id));
  EXPECT_EQ(x.RootGeometry(id), (Geometry{0, 737, 1024, 31}));
  EXPECT_EQ(x.Property32(id, "_NET_WM_WINDOW_TYPE"),
            std::vector<uint32_t>{x.Atom("_NET_WM_WINDOW_TYPE_DOCK")});
  EXPECT_EQ(x.Property32(id, "_NET_WM_STRUT_PARTIAL"),
            (std::vector<uint32_t>{0, 0, 0, 31, 0, 0, 0, 0, 0, 0, 0, 1023}));
  EXPECT_EQ(x.Property32(id, "_NET_WM_STRUT"), (std::vector<uint32_t>{0, 0, 0, 31}));
  EXPECT_EQ(x.Property32(id, "_NET_WM_DESKTOP"), std::vector<uint32_t>{0xffffffff});
  // An absent property becomes an empty list, so the search below fails as a check and no empty
  // optional is read.
  const std::vector<uint32_t> state =
      x.Property32(id, "_NET_WM_STATE").value_or(std::vector<uint32_t>{});
  for (const char* s : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    EXPECT_NE(std::find(state.begin(), state.end(), x.Atom(s)), state.end()) << s;
  }
  EXPECT_EQ(x.Property32(id, "_NET_WM_PID"), std::vector<uint32_t>{uint32_t(getpid())});
  EXPECT_EQ(x.PropertyBytes(id, "_NET_WM_NAME"), "Test \xc3\xa4");
  EXPECT_EQ(x.PropertyBytes(id, "WM_NAME"), "Test \xc3\xa4");
  const std::string cls = x.PropertyBytes(id, "WM_CLASS").value_or("");
  // WM_CLASS is two strings, each closed by a zero byte. The expected value takes its second part
  // from the property itself, so just the instance name, which has to be the program's, is tested.
  EXPECT_EQ(cls,
            std::string(program_invocation_short_name) + '\0' + cls.substr(cls.find('\0') + 1));
  // With the property absent, the two nines keep the indexing in range and still fail the test: 9
  // & 1 passes the first check, but 9 is not 0.
  const auto hints = x.Property32(id, "WM_HINTS").value_or(std::vector<uint32_t>(2, 9));
  EXPECT_TRUE(hints[0] & 1);  // the input hint is given ...
  EXPECT_EQ(hints[1], 0u);    // ... and says no
  EXPECT_EQ(x.Property32(id, "WM_PROTOCOLS"), std::vector<uint32_t>{x.Atom("WM_DELETE_WINDOW")});

  // A new frame moves the window exactly and its strut with it.
  display->SetFrame(id, Rect(0, 700, 1023, 767));
  ASSERT_TRUE(Sync(id));
  EXPECT_EQ(x.RootGeometry(id), (Geometry{0, 700, 1024, 68}));
  EXPECT_EQ(x.Property32(id, "_NET_WM_STRUT"), (std::vector<uint32_t>{0, 0, 0, 68}));
}

TEST_F(X11DisplayTest, PointerInputArrivesInWindowCoordinates) {
  const NativeWindowId id = Create(Rect(100, 100, 149, 139));
  Show(id);
  x.MovePointer(110, 120);
  struct Case {
    int xButton;
    int code;
    int button;   // "buttons" of M_MOUSE_DOWN and _UP
    Point wheel;  // "delta" of M_WHEEL_MOVED
  } cases[] = {
      {1, M_MOUSE_DOWN, MOUSE_BUTTON_LEFT, {}},  {2, M_MOUSE_DOWN, MOUSE_BUTTON_MIDDLE, {}},
      {3, M_MOUSE_DOWN, MOUSE_BUTTON_RIGHT, {}}, {4, M_WHEEL_MOVED, 0, Point(0, -1)},
      {5, M_WHEEL_MOVED, 0, Point(0, 1)},        {7, M_WHEEL_MOVED, 0, Point(1, 0)},
  };
  for (const Case& c : cases) {
    port.Clear();
    x.Button(c.xButton, true);
    x.Button(c.xButton, false);
    ASSERT_TRUE(Sync(id));
    std::vector<Message> got = port.Messages();
    // Only presses, releases and wheel steps: the map's expose and the move are not asked about.
    std::erase_if(got, [](const Message& m) {
      return m.GetCode() != M_MOUSE_DOWN && m.GetCode() != M_MOUSE_UP &&
             m.GetCode() != M_WHEEL_MOVED;
    });
    // X reports a wheel step as a press and a release of a button from 4 up. One message has to
    // come of the pair, while a real button gives a down and an up.
    ASSERT_EQ(got.size(), c.code == M_WHEEL_MOVED ? 1u : 2u) << "X button " << c.xButton;
    Point where;
    EXPECT_EQ(got[0].GetCode(), c.code);
    ASSERT_EQ(got[0].FindPoint("where", &where), OK);
    EXPECT_EQ(where, Point(10, 20));
    if (c.code == M_WHEEL_MOVED) {
      Point delta;
      ASSERT_EQ(got[0].FindPoint("delta", &delta), OK);
      EXPECT_EQ(delta, c.wheel);
      continue;
    }
    int32_t button = 0;
    EXPECT_EQ(got[1].GetCode(), M_MOUSE_UP);
    ASSERT_EQ(got[1].FindInt32("buttons", &button), OK);
    EXPECT_EQ(button, c.button);
  }

  // A move with the left button held reports it in the mask of held buttons.
  port.Clear();
  x.Button(1, true);
  x.MovePointer(120, 125);
  x.Button(1, false);
  ASSERT_TRUE(Sync(id));
  const std::vector<Message> moves = Received(M_MOUSE_MOVED);
  ASSERT_FALSE(moves.empty());
  Point where;
  int32_t held = 0;
  ASSERT_EQ(moves.back().FindPoint("where", &where), OK);
  ASSERT_EQ(moves.back().FindInt32("buttons", &held), OK);
  EXPECT_EQ(where, Point(20, 25));
  // Here the value is a mask with bit (number - 1) set, not the plain button number that a press
  // carries.
  EXPECT_EQ(held, 1 << (MOUSE_BUTTON_LEFT - 1));
}

TEST_F(X11DisplayTest, ExposeAndCloseRequestReachThePort) {
  const NativeWindowId id = Create(Rect(10, 10, 59, 49));
  Show(id);
  ASSERT_TRUE(Sync(id));
  const std::vector<Message> exposes = Received(M_EXPOSE);
  ASSERT_FALSE(exposes.empty());
  Rect area;
  ASSERT_EQ(exposes.back().FindRect("area", &area), OK);
  EXPECT_EQ(area, Rect(0, 0, 49, 39));

  // An event sent with an empty mask goes to the client that created the window, here the display.
  x.SendClientMessage(id, id, "WM_PROTOCOLS", {x.Atom("WM_DELETE_WINDOW"), 0, 0, 0, 0}, 0);
  ASSERT_TRUE(Sync(id));
  EXPECT_EQ(Received(M_QUIT).size(), 1u);
}

TEST_F(X11DisplayTest, PopupClosesOnAnOutsidePressOrEscape) {
  const NativeWindowId id = Create(Rect(200, 200, 249, 249), 0, true);
  // The same window is shown once for each way of closing, so the second round also shows that a
  // popup works again after it was dismissed and hidden.
  for (bool byKey : {false, true}) {
    port.Clear();
    Show(id);
    x.MovePointer(210, 210);
    x.Button(1, true);  // inside: an ordinary press
    x.Button(1, false);
    ASSERT_TRUE(Sync(id));
    EXPECT_EQ(Received(M_MOUSE_DOWN).size(), 1u);
    EXPECT_TRUE(Received(M_POPUP_DISMISSED).empty());
    if (byKey) {
      // 0xff1b is the keysym of Escape; the fake key event needs the keycode that this server's
      // keyboard map has for it.
      const uint8_t escape = x.Keycode(0xff1b);
      x.Key(escape, true);
      x.Key(escape, false);
    } else {
      x.MovePointer(20, 20);
      x.Button(1, true);
      x.Button(1, false);
    }
    ASSERT_TRUE(Sync(id));
    EXPECT_EQ(Received(M_POPUP_DISMISSED).size(), 1u) << (byKey ? "Escape" : "outside press");
    // Hidden here by the test, so that the next round's Show has a map to wait for.
    display->SetVisible(id, false);
  }
}

TEST_F(X11DisplayTest, RootPropertiesAreReadSanely) {
  // Bit 3 of the mask puts the window on the fourth desktop, which counts as number 3.
  const NativeWindowId id = Create(Rect(0, 0, 9, 9), 0, false, 1u << 3);
  struct Case {
    const char* what;
    // An empty count means that the property is deleted. Desktops count from 0 and the current one
    // is held within the count: 7 of 4 gives 3, and 2 without a count gives 0 of 1.
    std::optional<uint32_t> count, current;
    xcb_atom_t currentType;
    int expectedCount, expectedCurrent;
  } cases[] = {
      {"four desktops, the third current", 4, 2, XCB_ATOM_CARDINAL, 4, 2},
      {"current beyond the count", 4, 7, XCB_ATOM_CARDINAL, 4, 3},
      {"the fourth desktop", 4, 3, XCB_ATOM_CARDINAL, 4, 3},
      {"current of the wrong type", 4, 1, XCB_ATOM_STRING, 4, 0},
      {"no count", std::nullopt, 2, XCB_ATOM_CARDINAL, 1, 0},
      {"a count of zero", 0, 0, XCB_ATOM_CARDINAL, 1, 0},
      {"an absurd count", 0xffffffff, 5, XCB_ATOM_CARDINAL, 1024, 5},
  };
  // Carries the current desktop from row to row, since a row starts from what the one before it
  // left: going from the second row to the third stays at 3 and must send no message.
  int lastCurrent = 0;
  for (const Case& c : cases) {
    port.Clear();
    for (auto [name, value, type] :
         {std::tuple("_NET_NUMBER_OF_DESKTOPS", c.count, xcb_atom_t(XCB_ATOM_CARDINAL)),
          std::tuple("_NET_CURRENT_DESKTOP", c.current, c.currentType)}) {
      if (value) {
        x.SetProperty32(x.Root(), name, type, {*value});
      } else {
        xcb_delete_property(x.get(), x.Root(), x.Atom(name));
      }
    }
    ASSERT_TRUE(Sync(id));
    EXPECT_EQ(display->DesktopCount(), c.expectedCount) << c.what;
    EXPECT_EQ(display->CurrentDesktop(), c.expectedCurrent) << c.what;
    // Only a change of the current desktop is announced, with whether the window shows there.
    const std::vector<Message> switches = Received(M_DESKTOP_ACTIVATED);
    EXPECT_EQ(switches.size(), c.expectedCurrent != lastCurrent ? 1u : 0u) << c.what;
    if (!switches.empty()) {
      int32_t desktop = -1;
      bool active = false;
      EXPECT_EQ(switches.back().FindInt32("desktop", &desktop), OK);
      EXPECT_EQ(switches.back().FindBool("active", &active), OK);
      EXPECT_EQ(desktop, c.expectedCurrent) << c.what;
      EXPECT_EQ(active, c.expectedCurrent == 3) << c.what;
    }
    lastCurrent = c.expectedCurrent;
  }
  EXPECT_EQ(display->ScreenSize(0), IPoint(1024, 768));
  EXPECT_EQ(display->ScreenSize(99), IPoint(1024, 768));
}

TEST_F(X11DisplayTest, RegistrarNeedsALiveWindowManagerCheck) {
  const NativeWindowId id = Create(Rect(0, 0, 9, 9));
  EXPECT_FALSE(display->HasRegistrar());
  const xcb_window_t check = xcb_generate_id(x.get());
  xcb_create_window(x.get(), 0, check, x.Root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  // A root property naming a window that does not name itself is stale.
  x.SetProperty32(x.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
  ASSERT_TRUE(Sync(id));
  EXPECT_FALSE(display->HasRegistrar());
  // The window first, then the root, so a reader that follows the root property finds the pair
  // complete. The root's value is the same as before, but writing it again still sends a property
  // event.
  x.SetProperty32(check, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
  x.SetProperty32(x.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
  ASSERT_TRUE(Sync(id));
  EXPECT_TRUE(display->HasRegistrar());
  // The window manager dies: its check window goes, the root property stays.
  xcb_destroy_window(x.get(), check);
  ASSERT_TRUE(Sync(id));
  EXPECT_FALSE(display->HasRegistrar());
}

TEST_F(X11DisplayTest, WindowMappedWhileTheWindowManagerStartsIsMappedAgain) {
  // The test plays a window manager that is starting: it redirects map requests and drops the
  // first one, as a real one may while it sets itself up.
  x.SelectInput(x.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
  // Create selects events on the root again; SelectInput adds to the mask, so the redirect stays
  // in force.
  const NativeWindowId id = Create(Rect(0, 737, 1023, 767), WND_DOCK);
  int requests = 0;
  auto count = [&](const xcb_generic_event_t& e) {
    const auto& request = reinterpret_cast<const xcb_map_request_event_t&>(e);
    if ((e.response_type & 0x7f) == XCB_MAP_REQUEST && request.window == id) ++requests;
  };
  // Show would wait in vain here, as the redirected request leaves the window unmapped.
  display->SetVisible(id, true);
  ASSERT_TRUE(x.WaitUntil([&] { return requests == 1; }, tarvo::test::WATCHDOG, count));

  // It announces itself: the window it has not taken is asked for again.
  const xcb_window_t check = xcb_generate_id(x.get());
  xcb_create_window(x.get(), 0, check, x.Root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  x.SetProperty32(check, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
  x.SetProperty32(x.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, {check});
  // Events that come before the answer pass through count, so a second request sent ahead of it is
  // seen.
  ASSERT_TRUE(x.Sync(id, tarvo::test::WATCHDOG, count));
  EXPECT_EQ(requests, 2);

  // Once it has taken the window (WM_STATE), a new client list asks for nothing more.
  x.SetProperty32(id, "WM_STATE", x.Atom("WM_STATE"), {1, 0});
  // A map request from the client that holds the redirect is carried out, not sent back to it, so
  // this one does not add to the count.
  xcb_map_window(x.get(), id);
  x.SetProperty32(x.Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, {id});
  ASSERT_TRUE(x.Sync(id, tarvo::test::WATCHDOG, count));
  EXPECT_EQ(requests, 2);
}

TEST_F(X11DisplayTest, MinimizeAllAsksForEveryNormalWindowOfTheCurrentDesktop) {
  const NativeWindowId ours = Create(Rect(0, 0, 9, 9));
  // The test plays the window manager: client messages to the root reach it.
  x.SelectInput(x.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
  x.SetProperty32(x.Root(), "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL, {4});
  x.SetProperty32(x.Root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {1});
  struct Case {
    const char* what;
    std::optional<uint32_t> desktop;
    std::vector<std::string> types, states;
    bool iconified;
    bool transient = false;  // for our own window
  } cases[] = {
      {"normal, current desktop", 1, {"_NET_WM_WINDOW_TYPE_NORMAL"}, {}, true},
      {"no type, no desktop", std::nullopt, {}, {}, true},
      {"sticky", 0xffffffff, {}, {}, true},
      {"another desktop", 2, {}, {}, false},
      {"a dock", 1, {"_NET_WM_WINDOW_TYPE_DOCK"}, {}, false},
      {"a dialog without a parent, listed like a normal window",
       1,
       {"_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_NORMAL"},
       {},
       true},
      {"a utility window first", 1, {"_NET_WM_WINDOW_TYPE_UTILITY"}, {}, false},
      {"a transient dialog", 1, {"_NET_WM_WINDOW_TYPE_DIALOG"}, {}, false, true},
      {"a transient without a type", 1, {}, {}, false, true},
      {"skip taskbar", 1, {}, {"_NET_WM_STATE_SKIP_TASKBAR"}, false},
  };
  // The list starts with the display's own window, which must not be asked, and an id without a
  // window, which must not stop the rest.
  std::vector<uint32_t> clients{ours, 0x7fffffff /* a window that does not exist */};
  std::vector<xcb_window_t> windows;
  for (const Case& c : cases) {
    const xcb_window_t w = xcb_generate_id(x.get());
    xcb_create_window(x.get(), 0, w, x.Root(), 0, 0, 5, 5, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    if (c.desktop) x.SetProperty32(w, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {*c.desktop});
    std::vector<uint32_t> types, states;
    for (const std::string& t : c.types) types.push_back(x.Atom(t));
    for (const std::string& s : c.states) states.push_back(x.Atom(s));
    if (!types.empty()) x.SetProperty32(w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, types);
    if (!states.empty()) x.SetProperty32(w, "_NET_WM_STATE", XCB_ATOM_ATOM, states);
    if (c.transient) x.SetProperty32(w, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, {uint32_t(ours)});
    windows.push_back(w);
    clients.push_back(w);
  }
  x.SetProperty32(x.Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, clients);
  ASSERT_TRUE(Sync(ours));

  display->MinimizeAll();
  std::vector<xcb_window_t> asked;
  const xcb_atom_t changeState = x.Atom("WM_CHANGE_STATE");
  // The sync's answer comes after every request the display sent before it.
  ASSERT_TRUE(x.Sync(ours, tarvo::test::WATCHDOG, [&](const xcb_generic_event_t& e) {
    const auto& m = reinterpret_cast<const xcb_client_message_event_t&>(e);
    // Value 3 is ICCCM's iconic state, and the message names the window to be iconified.
    if ((e.response_type & 0x7f) == XCB_CLIENT_MESSAGE && m.type == changeState &&
        m.data.data32[0] == 3) {
      asked.push_back(m.window);
    }
  }));
  for (size_t i = 0; i < windows.size(); ++i) {
    const bool wasAsked = std::find(asked.begin(), asked.end(), windows[i]) != asked.end();
    EXPECT_EQ(wasAsked, cases[i].iconified) << cases[i].what;
  }
  EXPECT_EQ(std::find(asked.begin(), asked.end(), ours), asked.end());
}

class X11PresentTest : public X11DisplayTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The flag starts the server with or without shared memory, and the test checks that
  // UsesSharedMemory agrees with it, so both ways of sending pixels are really run.
  X11PresentTest() : X11DisplayTest(XServerOptions{1024, 768, GetParam()}) {}
};

TEST_P(X11PresentTest, OnlyTheGivenAreaReachesTheScreen) {
  EXPECT_EQ(display->UsesSharedMemory(), GetParam());
  const NativeWindowId id = Create(Rect(10, 10, 49, 39));
  Show(id);
  Surface surface(40, 30);
  auto fill = [&](uint32_t colour) {
    for (int y = 0; y < surface.Height(); ++y) std::fill_n(surface.Row(y), surface.Width(), colour);
  };
  fill(0xffff0000);
  display->Present(id, surface, Rect(0, 0, 39, 29));
  // The whole surface turns blue but just 10 by 4 pixels are presented, so copying too much shows
  // up as blue where red should have stayed.
  fill(0xff0000ff);
  display->Present(id, surface, Rect(5, 6, 14, 9));
  // Present goes over the display's connection and the capture over x's; without the sync the
  // picture could be taken too early.
  ASSERT_TRUE(Sync(id));
  std::optional<tarvo::Capture> shot = tarvo::capture(x.get(), x.Root(), 10, 10, 40, 30);
  ASSERT_TRUE(shot);
  for (int y = 0; y < 30; ++y) {
    for (int x0 = 0; x0 < 40; ++x0) {
      const bool inArea = x0 >= 5 && x0 <= 14 && y >= 6 && y <= 9;
      // An ASSERT stops at the first wrong pixel, where an EXPECT could print up to 1200 failures.
      // The captured values carry no alpha byte, unlike those filled into the surface.
      ASSERT_EQ(shot->At(x0, y), inArea ? 0x0000ffu : 0xff0000u) << x0 << "," << y;
    }
  }
  // Areas reaching beyond the surface are clipped to it.
  fill(0xff00ff00);
  // The limits lie far outside the surface on each side; clipped, they leave its full 40 by 30, so
  // 1200 pixels have to turn green.
  display->Present(id, surface, Rect(-100, -100, 1e9f, 1e9f));
  ASSERT_TRUE(Sync(id));
  shot = tarvo::capture(x.get(), x.Root(), 10, 10, 40, 30);
  ASSERT_TRUE(shot);
  EXPECT_EQ(std::count(shot->pixels.begin(), shot->pixels.end(), 0x00ff00u), 40 * 30);
}

INSTANTIATE_TEST_SUITE_P(Transfer, X11PresentTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SharedMemory" : "Plain"; });

}  // namespace
}  // namespace os
