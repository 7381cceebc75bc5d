// Hostile client properties through the X11 display's window registry: wrong types and
// formats, malformed text, records and lengths; each ends in a sane notification or none.
#include <gtest/gtest.h>

#include <functional>

#include "registry_fixture.h"

namespace os::test {
namespace {

using HostilePropertiesTest = ClientRegistryFixture;

// Gives each table row a hidden window of its own, sets the row's properties on it, then lists all
// the windows at once and compares what was notified about each with the row's text. As the
// windows share one listing, a property that upset the reader would show in other rows as well. A
// row's text holds the title, the desktop mask, the application in brackets, "minimized" where it
// applies, and the icon's size; 24x24 is the application's icon, shown when the window has none
// that can be used.
TEST_F(HostilePropertiesTest, EachEndsInASaneNotificationOrNone) {
  Listen();
  Open();
  // The current desktop is 2, so a window whose _NET_WM_DESKTOP can't be used shows 1 << 2 = 0x4.
  // A well-formed number without a bit of its own gives 0x0 instead, and 31 gives 0x80000000.
  Desktops(4, 2);
  const std::string ae = "\xc3\xa4";  // U+00E4 in UTF-8
  const std::string eacute = "\xc3\xa9";
  // Stands once for every byte that can't be decoded: in the malformed UTF-8 row ff, c3, e2 and 82
  // give four of them, and the "(" after c3 is kept.
  const std::string fffd = "\xef\xbf\xbd";
  // The single leading byte puts every two-byte ä at an odd offset, so a cut at 4096 bytes falls
  // in the middle of one.
  std::string longTitle = "a";
  for (int i = 0; i < 50000; ++i) longTitle += ae;
  std::string cutTitle = "a";
  for (int i = 0; i < 2047; ++i) cutTitle += ae;  // 4095 bytes: the cut ä is dropped
  const uint32_t ABOVE = x.Atom("_NET_WM_STATE_ABOVE");
  std::vector<uint32_t> manyStates(10000, ABOVE);
  // Within the read, so the window shows as minimized. The skip-taskbar state further down would
  // keep the window from being registered at all, so the row also fails if too much is read.
  manyStates[0] = x.Atom("_NET_WM_STATE_HIDDEN");
  manyStates[5000] = x.Atom("_NET_WM_STATE_SKIP_TASKBAR");  // beyond the 4096 read
  std::vector<uint32_t> skipAt65(70, ABOVE);
  // Index 64 is the 65th item: a reader that stopped at 64 would miss it and register the window.
  skipAt65[64] = x.Atom("_NET_WM_STATE_SKIP_TASKBAR");
  std::vector<uint32_t> hiddenAt4000(4096, ABOVE);
  hiddenAt4000[4000] = x.Atom("_NET_WM_STATE_HIDDEN");
  std::vector<uint32_t> dockAt3000(3001, x.Atom("_KDE_NET_WM_WINDOW_TYPE_OVERRIDE"));
  // The last of 3001 items, after types that don't decide anything; it must still be found and
  // keep the window off the list.
  dockAt3000[3000] = x.Atom("_NET_WM_WINDOW_TYPE_DOCK");
  std::vector<uint32_t> hugeIcon{16, 16};
  // The first record is whole: two size items and 16 * 16 = 256 pixels. The cut at 1 MiB, which is
  // 262144 items, falls inside the second, so 16x16 is the icon left to show.
  hugeIcon.resize(2 + 256, 0xff00ff00);
  hugeIcon.insert(hugeIcon.end(), {700, 700});
  hugeIcon.resize(hugeIcon.size() + 700 * 700, 0xffff0000);  // 1.9 MiB, cut at 1 MiB
  const xcb_atom_t CARDINAL = XCB_ATOM_CARDINAL;
  std::vector<uint32_t> bigFirstIcon{512, 512};
  // 2 + 512 * 512 = 262146 items, two more than 1 MiB holds. The small record after it lies wholly
  // outside the first read, so it is found only by reading on from where the big one ends.
  bigFirstIcon.resize(2 + 512 * 512, 0xffff0000);  // one record past the 1 MiB read
  bigFirstIcon.insert(bigFirstIcon.end(), {32, 32});
  bigFirstIcon.resize(bigFirstIcon.size() + 32 * 32, 0xff0000ff);
  std::vector<uint32_t> bigIcons;
  // Each record takes 2 + 600 * 600 = 360002 items, more than the 262144 of one read. The good
  // 32x32 record behind them must stay unfound: that bounds the work a single client can cause.
  for (int i = 0; i < 6; ++i) {  // more records past their reads than are read on
    bigIcons.insert(bigIcons.end(), {600, 600});
    bigIcons.resize(bigIcons.size() + 600 * 600, 0xffff0000);
  }
  bigIcons.insert(bigIcons.end(), {32, 32});
  bigIcons.resize(bigIcons.size() + 32 * 32, 0xff0000ff);

  struct Case {
    const char* what;
    std::function<void(xcb_window_t)> set;
    std::string expected;  // the registration shown, empty for none
  } cases[] = {
      {"_NET_WM_NAME of type STRING",
       [&](xcb_window_t w) {
         // The name has to be of type UTF8_STRING; with any other type the title comes from
         // WM_NAME.
         x.SetProperty8(w, "_NET_WM_NAME", XCB_ATOM_STRING, "wrong");
         x.SetProperty8(w, "WM_NAME", XCB_ATOM_STRING, "fallback");
       },
       "R 'fallback' 0x4 [] icon 24x24"},
      {"_NET_WM_NAME in 32-bit items",
       [&](xcb_window_t w) {
         // Taken as bytes this item would read "AAAA"; the format has to be checked as well as the
         // type.
         x.SetProperty32(w, "_NET_WM_NAME", Utf8(), {0x41414141});
         x.SetProperty8(w, "WM_NAME", XCB_ATOM_STRING, "fallback");
       },
       "R 'fallback' 0x4 [] icon 24x24"},
      {"malformed UTF-8, cut short at the end",
       [&](xcb_window_t w) { x.SetProperty8(w, "_NET_WM_NAME", Utf8(), "a\xff\xc3(b\xe2\x82"); },
       "R 'a" + fffd + fffd + "(b" + fffd + fffd + "' 0x4 [] icon 24x24"},
      {"control characters, and a second item after a NUL",
       [&](xcb_window_t w) {
         // The length is given so that the NUL inside the literal is kept: 13 bytes, the NUL and
         // "four" make 18. Newline and tab become spaces, and the title ends at the NUL.
         x.SetProperty8(w, "_NET_WM_NAME", Utf8(), std::string("one\ntwo\tthree\0four", 18));
       },
       "R 'one two three' 0x4 [] icon 24x24"},
      {"a title of 100 KiB is cut at 4 KiB, on a character's boundary",
       [&](xcb_window_t w) { x.SetProperty8(w, "_NET_WM_NAME", Utf8(), longTitle); },
       "R '" + cutTitle + "' 0x4 [] icon 24x24"},
      {"ISO 8859-1 WM_NAME",
       [&](xcb_window_t w) { x.SetProperty8(w, "WM_NAME", XCB_ATOM_STRING, "caf\xe9"); },
       "R 'caf" + eacute + "' 0x4 [] icon 24x24"},
      {"COMPOUND_TEXT with UTF-8 segments, one never closed, as Xlib writes them",
       [&](xcb_window_t w) {
         // ESC % G starts a UTF-8 segment and ESC % @ ends it, after which the byte e9 is Latin-1
         // again. The last segment ends with the text. The escape sequences themselves leave
         // nothing in the title.
         x.SetProperty8(w, "WM_NAME", x.Atom("COMPOUND_TEXT"),
                        "check \x1b%G\xe2\x9c\x93\x1b%@ \xe9 \x1b(B\x1b%G\xc3\xa4");
       },
       "R 'check \xe2\x9c\x93 " + eacute + " " + ae + "' 0x4 [] icon 24x24"},
      {"COMPOUND_TEXT designating Greek to the right half, followed by no Greek",
       [&](xcb_window_t w) {
         // ESC - F changes only what bytes from a0 up mean; the letters after it are ASCII and
         // stay as they are.
         x.SetProperty8(w, "WM_NAME", x.Atom("COMPOUND_TEXT"), "plain\x1b-Fgreek");
       },
       "R 'plaingreek' 0x4 [] icon 24x24"},
      {"COMPOUND_TEXT with a broken escape sequence",
       [&](xcb_window_t w) { x.SetProperty8(w, "WM_NAME", x.Atom("COMPOUND_TEXT"), "cut\x1b%"); },
       "R 'cut" + fffd + "' 0x4 [] icon 24x24"},
      {"WM_NAME of type INTEGER",
       [&](xcb_window_t w) { x.SetProperty8(w, "WM_NAME", XCB_ATOM_INTEGER, "number"); },
       "R '' 0x4 [] icon 24x24"},
      {"WM_CLASS without a NUL",
       [&](xcb_window_t w) { x.SetProperty8(w, "WM_CLASS", XCB_ATOM_STRING, "nonul"); },
       "R '' 0x4 [] icon 24x24"},
      {"WM_CLASS in ISO 8859-1",
       [&](xcb_window_t w) {
         // Instance "i", then class "Cléss", each ended by a NUL, hence the explicit length. The
         // class serves as the application and, with no name set, as the title too.
         x.SetProperty8(w, "WM_CLASS", XCB_ATOM_STRING, std::string("i\0Cl\xe9ss\0", 9));
       },
       "R 'Cl" + eacute + "ss' 0x4 [Cl" + eacute + "ss] icon 24x24"},
      {"desktop of type STRING",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_DESKTOP", XCB_ATOM_STRING, {1}); },
       "R '' 0x4 [] icon 24x24"},
      {"desktop in 8-bit items",
       [&](xcb_window_t w) { x.SetProperty8(w, "_NET_WM_DESKTOP", CARDINAL, "\x01"); },
       "R '' 0x4 [] icon 24x24"},
      {"desktop 32 has no bit of its own, and so no desktop's",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_DESKTOP", CARDINAL, {32}); },
       "R '' 0x0 [] icon 24x24"},
      {"desktop 37 does not wrap to 5",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_DESKTOP", CARDINAL, {37}); },
       "R '' 0x0 [] icon 24x24"},
      {"desktop 2^31 does not wrap to 0",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_DESKTOP", CARDINAL, {0x80000000}); },
       "R '' 0x0 [] icon 24x24"},
      {"desktop 31, the last with a bit",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_DESKTOP", CARDINAL, {31}); },
       "R '' 0x80000000 [] icon 24x24"},
      {"desktop 0xfffffffe, one short of every desktop",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_DESKTOP", CARDINAL, {0xfffffffe}); },
       "R '' 0x0 [] icon 24x24"},
      {"desktop with no items",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_DESKTOP", CARDINAL, {}); },
       "R '' 0x4 [] icon 24x24"},
      {"10000 states: the first 4096 count",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_STATE", XCB_ATOM_ATOM, manyStates); },
       "R '' 0x4 [] minimized icon 24x24"},
      {"skip taskbar as the 65th state",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_STATE", XCB_ATOM_ATOM, skipAt65); }, ""},
      {"hidden as the 4001st state",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_STATE", XCB_ATOM_ATOM, hiddenAt4000); },
       "R '' 0x4 [] minimized icon 24x24"},
      {"a dock after 3000 types of other desktops' making",
       [&](xcb_window_t w) {
         x.SetProperty32(w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, dockAt3000);
       },
       ""},
      {"a dock",
       [&](xcb_window_t w) { Atoms(w, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"}); }, ""},
      {"a type of another desktop's making before normal",
       [&](xcb_window_t w) {
         // A type that isn't known is passed over, so the normal type behind it counts.
         Atoms(w, "_NET_WM_WINDOW_TYPE",
               {"_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_WINDOW_TYPE_NORMAL"});
       },
       "R '' 0x4 [] icon 24x24"},
      {"a type in 8-bit items",
       [&](xcb_window_t w) { x.SetProperty8(w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, "dock"); },
       "R '' 0x4 [] icon 24x24"},
      {"WM_HINTS asking to start iconic",
       [&](xcb_window_t w) {
         // Flags 2 say that the initial state is set, and state 3 is iconic. With no WM_STATE on
         // the window yet, the hint decides.
         x.SetProperty32(w, "WM_HINTS", XCB_ATOM_WM_HINTS, {2, 0, 3});
       },
       "R '' 0x4 [] minimized icon 24x24"},
      {"WM_HINTS cut before the initial state",
       [&](xcb_window_t w) {
         // The flag promises a state that the property is too short to hold, so the length must be
         // checked before the third item is used.
         x.SetProperty32(w, "WM_HINTS", XCB_ATOM_WM_HINTS, {2, 0});
       },
       "R '' 0x4 [] icon 24x24"},
      {"the window manager's normal WM_STATE outweighs the hint",
       [&](xcb_window_t w) {
         x.SetProperty32(w, "WM_HINTS", XCB_ATOM_WM_HINTS, {2, 0, 3});
         // State 1 is normal: what the window manager says now counts for more than what the
         // client asked for at the start.
         x.SetProperty32(w, "WM_STATE", x.Atom("WM_STATE"), {1, 0});
       },
       "R '' 0x4 [] icon 24x24"},
      {"iconic WM_STATE",
       [&](xcb_window_t w) {
         x.SetProperty32(w, "WM_STATE", x.Atom("WM_STATE"), {3, 0});
       },
       "R '' 0x4 [] minimized icon 24x24"},
      {"icon record cut short",
       [&](xcb_window_t w) {
         std::vector<uint32_t> icon{32, 32};
         // 32 * 32 needs 1024 pixels and only 1000 follow.
         icon.resize(2 + 1000, 0xffffffff);
         x.SetProperty32(w, "_NET_WM_ICON", CARDINAL, icon);
       },
       "R '' 0x4 [] icon 24x24"},
      {"icon whose width * height overflows 32 bits",
       [&](xcb_window_t w) {
         // The product is 0x100010000, of which 32 bits would keep 0x10000. Only 16 pixels follow,
         // so the record is dropped.
         std::vector<uint32_t> icon{0x10000, 0x10001};
         icon.resize(2 + 16, 0xffffffff);
         x.SetProperty32(w, "_NET_WM_ICON", CARDINAL, icon);
       },
       "R '' 0x4 [] icon 24x24"},
      {"an icon property of 1.9 MiB is read up to 1 MiB",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_ICON", CARDINAL, hugeIcon); },
       "R '' 0x4 [] icon 16x16"},
      {"a 512 x 512 record past the read, then a complete 32 x 32 one",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_ICON", CARDINAL, bigFirstIcon); },
       "R '' 0x4 [] icon 32x32"},
      {"six records past their reads: reading on gives up",
       [&](xcb_window_t w) { x.SetProperty32(w, "_NET_WM_ICON", CARDINAL, bigIcons); },
       "R '' 0x4 [] icon 24x24"},
      {"icon in 8-bit items",
       [&](xcb_window_t w) {
         // Joined in fours on a little-endian machine these bytes would be a valid 1x1 icon; the
         // 8-bit format alone rules it out.
         x.SetProperty8(w, "_NET_WM_ICON", CARDINAL,
                        std::string("\x01\0\0\0\x01\0\0\0\xff\xff\xff\xff", 12));
       },
       "R '' 0x4 [] icon 24x24"},
  };
  std::vector<xcb_window_t> windows;
  for (const Case& c : cases) {
    windows.push_back(x.CreateHidden());
    // Set before the window is listed, so that its registration already shows the properties and
    // no update follows.
    c.set(windows.back());
  }
  List(windows);
  const std::vector<Note> notes = Notes();
  for (size_t i = 0; i < windows.size(); ++i) {
    std::string shown;
    for (const Note& n : notes) {
      // Several notifications about one window are joined, so an unexpected second one fails the
      // row. The empty name leaves two spaces after the "R", and erase() drops one of them.
      if (n.id == hex(windows[i])) shown += (shown.empty() ? "" : " | ") + show(n, "").erase(1, 1);
    }
    EXPECT_EQ(shown, cases[i].expected) << cases[i].what;
  }
}

}  // namespace
}  // namespace os::test
