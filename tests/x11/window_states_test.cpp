// The X11 display's window registry, with the test playing the window manager: which kinds of
// window it lists (parentless normal windows and dialogs, no transients), and the activity and
// urgency it publishes for them.
#include <gtest/gtest.h>

#include <functional>

#include "registry_fixture.h"

namespace os::test {
namespace {

using WindowStatesTest = ClientRegistryFixture;

// Drives the display's window registry by writing the properties a window manager and its clients
// would write, then compares the notes that come back. The first test lists one window per row and
// looks for its registration. The second keeps two windows and changes the active window, the
// attention state and the urgency hint step by step, comparing the notes after each step. In both,
// Listen and Open come first, then the desktops, and the windows get their properties before they
// are listed.
TEST_F(WindowStatesTest, ListsParentlessNormalWindowsAndDialogsOnly) {
  Listen();
  Open();
  Desktops(4, 2);
  const xcb_window_t parent = x.CreateHidden();
  struct Case {
    const char* what;
    std::vector<std::string> types;
    std::optional<xcb_window_t> transientFor;  // `0` stands for the window itself
    std::vector<std::string> states;
    bool listed;
  } cases[] = {
      {"no type, no parent", {}, std::nullopt, {}, true},
      {"a normal window", {"_NET_WM_WINDOW_TYPE_NORMAL"}, std::nullopt, {}, true},
      {"a dialog without a parent", {"_NET_WM_WINDOW_TYPE_DIALOG"}, std::nullopt, {}, true},
      {"a dialog transient for the root", {"_NET_WM_WINDOW_TYPE_DIALOG"}, x.Root(), {}, true},
      {"a dialog transient for None", {"_NET_WM_WINDOW_TYPE_DIALOG"}, XCB_WINDOW_NONE, {}, true},
      {"a dialog transient for itself", {"_NET_WM_WINDOW_TYPE_DIALOG"}, 0, {}, true},
      {"a dialog transient for another window", {"_NET_WM_WINDOW_TYPE_DIALOG"}, parent, {}, false},
      {"a transient without a type", {}, parent, {}, false},
      {"a normal transient", {"_NET_WM_WINDOW_TYPE_NORMAL"}, parent, {}, false},
      {"a skip-taskbar dialog",
       {"_NET_WM_WINDOW_TYPE_DIALOG"},
       std::nullopt,
       {"_NET_WM_STATE_SKIP_TASKBAR"},
       false},
      {"a utility window", {"_NET_WM_WINDOW_TYPE_UTILITY"}, std::nullopt, {}, false},
      {"a splash screen", {"_NET_WM_WINDOW_TYPE_SPLASH"}, std::nullopt, {}, false},
      {"a dialog that would rather be a utility window",
       {"_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_DIALOG"},
       std::nullopt,
       {},
       false},
  };
  std::vector<xcb_window_t> windows;
  for (const Case& c : cases) {
    const xcb_window_t w = x.CreateHidden();
    // An empty list leaves the property off the window, so the rows without a type test its
    // absence and not a property with no items.
    if (!c.types.empty()) Atoms(w, "_NET_WM_WINDOW_TYPE", c.types);
    if (!c.states.empty()) Atoms(w, "_NET_WM_STATE", c.states);
    if (c.transientFor) {
      x.SetProperty32(w, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW,
                      {*c.transientFor ? *c.transientFor : w});
    }
    windows.push_back(w);
  }
  List(windows);
  const std::vector<Note> notes = Notes();
  for (size_t i = 0; i < windows.size(); ++i) {
    // Searches the notes for a registration ('R') of this very window, so their order does not
    // matter and a wrong row fails under its own name.
    bool registered = false;
    for (const Note& n : notes)
      registered = registered || (n.id == hex(windows[i]) && n.kind == 'R');
    EXPECT_EQ(registered, cases[i].listed) << cases[i].what;
  }
}

TEST_F(WindowStatesTest, ActiveAndUrgentFollowTheWindowManagerAndTheHints) {
  Listen();
  Open();
  Desktops(4, 0);
  const xcb_window_t a = x.CreateHidden(), b = x.CreateHidden();
  x.SetProperty8(a, "WM_NAME", XCB_ATOM_STRING, "A");
  x.SetProperty8(b, "WM_NAME", XCB_ATOM_STRING, "B");
  // Set before the windows are listed, so a's first note already has to say active.
  x.SetProperty32(x.Root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {a});
  const std::map<xcb_window_t, std::string> names{{a, "a"}, {b, "b"}};
  // Writes the property even when the value stays the same. X still reports that as a change,
  // which is how the step with the same window again shows that no note is repeated.
  const auto active = [&](xcb_window_t w) {
    x.SetProperty32(x.Root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {w});
  };
  // b's WM_HINTS with these flags, the input hint given as true.
  const auto hints = [&](uint32_t flags) {
    // Nine items make a full WM_HINTS. Bit 8 of the flags is the urgency hint and bit 0 says that
    // the input field counts, so 1 clears the urgency and 1u << 8 | 1, or 257, keeps it.
    x.SetProperty32(b, "WM_HINTS", XCB_ATOM_WM_HINTS, {flags, 1, 0, 0, 0, 0, 0, 0, 0});
  };
  // The steps build on each other: what is active and which request was answered carries over, so
  // moving or dropping one changes what later ones must expect. Attention is shown once per
  // request: a's state gives urgent, activating a answers it, and when the focus goes to b the
  // state still set gives no second urgent. Taking it off and setting it again does.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;
  } steps[] = {
      {"registered with the active window known",
       [&] {
         List({a, b});
       },
       {"R a 'A' 0x1 [] active icon 24x24", "R b 'B' 0x1 [] icon 24x24"}},
      {"the focus moves: the one that lost it first",
       [&] { active(b); },
       {"U a 'A' 0x1", "U b 'B' 0x1 active"}},
      {"the same window again", [&] { active(b); }, {}},
      {"no window active", [&] { active(XCB_WINDOW_NONE); }, {"U b 'B' 0x1"}},
      {"the property goes", [&] { x.DeleteProperty(x.Root(), "_NET_ACTIVE_WINDOW"); }, {}},
      {"active names a window nobody lists", [&] { active(x.Root()); }, {}},
      {"active of the wrong type",
       [&] { x.SetProperty32(x.Root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_CARDINAL, {a}); },
       {}},
      {"demands attention",
       [&] { Atoms(a, "_NET_WM_STATE", {"_NET_WM_STATE_DEMANDS_ATTENTION"}); },
       {"U a 'A' 0x1 urgent"}},
      {"activated: the active window needs no attention",
       [&] { active(a); },
       {"U a 'A' 0x1 active"}},
      {"a state left on after the activation is answered: the focus moves on",
       [&] { active(b); },
       {"U a 'A' 0x1", "U b 'B' 0x1 active"}},
      {"and back", [&] { active(a); }, {"U b 'B' 0x1", "U a 'A' 0x1 active"}},
      {"the window manager takes the state off", [&] { x.DeleteProperty(a, "_NET_WM_STATE"); }, {}},
      {"the focus elsewhere", [&] { active(b); }, {"U a 'A' 0x1", "U b 'B' 0x1 active"}},
      {"asked anew",
       [&] { Atoms(a, "_NET_WM_STATE", {"_NET_WM_STATE_DEMANDS_ATTENTION"}); },
       {"U a 'A' 0x1 urgent"}},
      {"answered again", [&] { active(a); }, {"U b 'B' 0x1", "U a 'A' 0x1 active"}},
      {"and taken off", [&] { x.DeleteProperty(a, "_NET_WM_STATE"); }, {}},
      {"the ICCCM urgency hint", [&] { hints(1u << 8); }, {"U b 'B' 0x1 urgent"}},
      {"other hints leave it alone", [&] { hints(1u << 8 | 1); }, {}},
      {"the hint cleared", [&] { hints(1); }, {"U b 'B' 0x1"}},
      {"the hint set again", [&] { hints(1u << 8); }, {"U b 'B' 0x1 urgent"}},
      {"activated", [&] { active(b); }, {"U a 'A' 0x1", "U b 'B' 0x1 active"}},
      {"a hint the client leaves set is answered: the focus moves on",
       [&] { active(a); },
       {"U b 'B' 0x1", "U a 'A' 0x1 active"}},
      {"other hints leave it answered", [&] { hints(1u << 8 | 1); }, {}},
      {"cleared, which shows nothing new", [&] { hints(1); }, {}},
      {"set anew: a new request", [&] { hints(1u << 8); }, {"U b 'B' 0x1 urgent"}},
      {"and cleared by the client", [&] { hints(1); }, {"U b 'B' 0x1"}},
      {"urgency in hints of the wrong type",
       [&] { x.SetProperty32(b, "WM_HINTS", XCB_ATOM_CARDINAL, {1u << 8}); },
       {}},
  };
  for (const Step& step : steps) {
    step.act();
    // Order counts as well as content, and an empty list means that the step must produce no note.
    EXPECT_EQ(Shown(names), step.expected) << step.what;
  }
}

}  // namespace
}  // namespace os::test
