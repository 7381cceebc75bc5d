// Icons from the icon pixmap and mask of WM_HINTS through the X11 display's window registry,
// with the test playing the window manager: the pixels that arrive, how _NET_WM_ICON and the
// pixmap take turns, when a pixmap is read again, and hostile hints that must end in no icon
// (or an opaque one) without harm to the rest of the client's listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "images/bitmap.h"
#include "registry_fixture.h"

namespace os::test {
namespace {

constexpr uint32_t STATE_HINT = 1u << 1;
constexpr uint32_t PIXMAP_HINT = 1u << 2;
constexpr uint32_t MASK_HINT = 1u << 5;
constexpr uint32_t ICONIC = 3;

class IconPixmapTest : public ClientRegistryFixture {
 protected:
  // A hidden client titled "t" on the current desktop.
  xcb_window_t Client() {
    const xcb_window_t w = x.CreateHidden();
    x.SetProperty8(w, "WM_NAME", XCB_ATOM_STRING, "t");
    return w;
  }
  // WM_HINTS with all nine items.
  void Hints(xcb_window_t w, uint32_t flags, xcb_pixmap_t pixmap, xcb_pixmap_t mask,
             uint32_t state = 1) {
    x.SetProperty32(w, "WM_HINTS", XCB_ATOM_WM_HINTS, {flags, 0, state, pixmap, 0, 0, 0, mask, 0});
  }
  // What the notifications about `w` show, joined by " | "; a small icon with its pixels.
  std::string About(const std::vector<Note>& notes, xcb_window_t w) {
    std::string text;
    for (const Note& n : notes) {
      if (n.id != hex(w)) continue;
      text += (text.empty() ? "" : " | ") + show(n, "w");
      if (n.icon) text += Pixels(*n.icon);
    }
    return text;
  }
  // " = aarrggbb ..." for an icon of at most 16 pixels.
  static std::string Pixels(int64_t handle) {
    try {
      Bitmap bitmap(static_cast<int>(handle));
      const IPoint size = bitmap.GetSize();
      if (size.x * size.y > 16) return "";
      std::string text = " =";
      for (int y = 0; y < size.y; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(bitmap.LockRaster() + y * bitmap.GetBytesPerRow());
        for (int x0 = 0; x0 < size.x; ++x0) {
          char word[12];
          std::snprintf(word, sizeof(word), " %08x", row[x0]);
          text += word;
        }
      }
      return text;
    } catch (const std::exception&) {
      return "";  // show() says "withdrawn"
    }
  }
};

TEST_F(IconPixmapTest, DepthOneWithItsMaskAndRootDepthOpaque) {
  Listen();
  Open();
  Desktops(4, 2);
  const xcb_window_t bitmap = Client(), colour = Client();
  Hints(bitmap, PIXMAP_HINT | MASK_HINT, x.CreatePixmap(1, 3, 2, {1, 0, 1, 0, 1, 1}),
        x.CreatePixmap(1, 3, 2, {1, 1, 0, 1, 0, 1}));
  // A mask item whose flag is not set is no mask: the icon stays opaque.
  Hints(colour, PIXMAP_HINT, x.CreatePixmap(24, 2, 2, {0x123456, 0xabcdef, 0, 0xff8000}),
        x.CreatePixmap(1, 2, 2));
  List({bitmap, colour});
  const std::vector<Note> notes = Notes();
  EXPECT_EQ(About(notes, bitmap),
            "R w 't' 0x4 [] icon 3x2 = ff000000 ffffffff 00000000 ffffffff 00000000 ff000000");
  EXPECT_EQ(About(notes, colour), "R w 't' 0x4 [] icon 2x2 = ff123456 ffabcdef ff000000 ffff8000");
}

TEST_F(IconPixmapTest, NetWmIconWinsAndThePixmapIsReadOnlyForNewIds) {
  Listen();
  Open();
  Desktops(4, 2);
  const xcb_window_t w = Client();
  const std::vector<uint32_t> netIcon{1, 1, 0xff00ff00};
  x.SetProperty32(w, "_NET_WM_ICON", XCB_ATOM_CARDINAL, netIcon);
  const xcb_pixmap_t first = x.CreatePixmap(24, 2, 1, {0x0000ff, 0xff0000});
  Hints(w, PIXMAP_HINT, first, 0);
  const std::string net = " icon 1x1 = ff00ff00", pixmap = " icon 2x1 = ff0000ff ffff0000";

  struct Step {
    const char* what;
    std::function<void()> act;
    std::string expected;
  } steps[] = {
      {"listed with both: _NET_WM_ICON wins", [&] { List({w}); }, "R w 't' 0x4 []" + net},
      {"_NET_WM_ICON goes: the pixmap takes over", [&] { x.DeleteProperty(w, "_NET_WM_ICON"); },
       "U w 't' 0x4" + pixmap},
      {"_NET_WM_ICON comes back",
       [&] { x.SetProperty32(w, "_NET_WM_ICON", XCB_ATOM_CARDINAL, netIcon); },
       "U w 't' 0x4" + net},
      {"and goes again", [&] { x.DeleteProperty(w, "_NET_WM_ICON"); }, "U w 't' 0x4" + pixmap},
      {"other hints naming the same pixmap do not read it again (it is freed meanwhile)",
       [&] {
         xcb_free_pixmap(x.get(), first);
         Hints(w, PIXMAP_HINT | STATE_HINT, first, 0);
       },
       ""},
      {"a new pixmap is read", [&] { Hints(w, PIXMAP_HINT, x.CreatePixmap(1, 1, 1, {1}), 0); },
       "U w 't' 0x4 icon 1x1 = ff000000"},
      {"hints without the pixmap: no icon any more", [&] { Hints(w, 0, 0, 0); },
       "U w 't' 0x4 icon 24x24"},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(About(Notes(), w), step.expected) << step.what;
  }

  // Hints that change while the first pixmap may still be read: whatever came between, the
  // newest pixmap is what shows in the end.
  Hints(w, PIXMAP_HINT, x.CreatePixmap(24, 1, 1, {0x111111}), 0);
  Hints(w, PIXMAP_HINT, x.CreatePixmap(24, 1, 1, {0x222222}), 0);
  const std::vector<Note> notes = Notes();
  ASSERT_FALSE(notes.empty());
  EXPECT_LE(notes.size(), 2u);
  EXPECT_EQ(About({notes.back()}, w), "U w 't' 0x4 icon 1x1 = ff222222");
}

TEST_F(IconPixmapTest, HostileHintsLeaveTheRestOfTheListingAlone) {
  Listen();
  Open();
  Desktops(4, 2);
  // Every case asks to start iconic in the same WM_HINTS, so "minimized" shows that the rest of
  // the property was still read.
  const std::string listed = "R w 't' 0x4 [] minimized";
  // Without a pixmap that can be read, the window shows its application's icon.
  const std::string unread = listed + " icon 24x24";
  const std::string opaque = " icon 2x1 = ff0000ff ffff0000";
  const auto colours = [&] { return x.CreatePixmap(24, 2, 1, {0x0000ff, 0xff0000}); };
  const uint32_t both = STATE_HINT | PIXMAP_HINT | MASK_HINT;

  struct Case {
    const char* what;
    std::function<void(xcb_window_t)> set;
    std::string expected;
  } cases[] = {
      {"a pixmap id of nothing",
       [&](xcb_window_t w) { Hints(w, both, xcb_generate_id(x.get()), 0, ICONIC); }, unread},
      {"a freed pixmap",
       [&](xcb_window_t w) {
         const xcb_pixmap_t p = colours();
         xcb_free_pixmap(x.get(), p);
         Hints(w, both, p, 0, ICONIC);
       },
       unread},
      {"a window named as the pixmap", [&](xcb_window_t w) { Hints(w, both, w, 0, ICONIC); },
       unread},
      {"a pixmap of depth 8, which has no TrueColor visual",
       [&](xcb_window_t w) {
         Hints(w, both, x.CreatePixmap(8, 2, 1, {1, 2}), 0, ICONIC);
       },
       unread},
      {"a pixmap 513 wide",
       [&](xcb_window_t w) { Hints(w, both, x.CreatePixmap(1, 513, 1), 0, ICONIC); }, unread},
      {"a pixmap 512 wide is still read",
       [&](xcb_window_t w) { Hints(w, both, x.CreatePixmap(1, 512, 1), 0, ICONIC); },
       listed + " icon 512x1"},
      {"a mask of another size",
       [&](xcb_window_t w) { Hints(w, both, colours(), x.CreatePixmap(1, 1, 1), ICONIC); },
       listed + opaque},
      {"a mask of depth 24",
       [&](xcb_window_t w) { Hints(w, both, colours(), x.CreatePixmap(24, 2, 1), ICONIC); },
       listed + opaque},
      {"a mask id of nothing",
       [&](xcb_window_t w) { Hints(w, both, colours(), xcb_generate_id(x.get()), ICONIC); },
       listed + opaque},
      {"WM_HINTS cut before the pixmap",
       [&](xcb_window_t w) {
         x.SetProperty32(w, "WM_HINTS", XCB_ATOM_WM_HINTS, {both, 0, ICONIC});
       },
       unread},
      {"WM_HINTS with the pixmap, cut before the mask",
       [&](xcb_window_t w) {
         x.SetProperty32(w, "WM_HINTS", XCB_ATOM_WM_HINTS, {both, 0, ICONIC, colours()});
       },
       listed + opaque},
      {"a mask without the pixmap's flag",
       [&](xcb_window_t w) {
         Hints(w, STATE_HINT | MASK_HINT, colours(), x.CreatePixmap(1, 2, 1, {1, 1}), ICONIC);
       },
       unread},
  };
  std::vector<xcb_window_t> windows;
  for (const Case& c : cases) {
    windows.push_back(Client());
    c.set(windows.back());
  }
  List(windows);
  const std::vector<Note> notes = Notes();
  for (size_t i = 0; i < windows.size(); ++i) {
    EXPECT_EQ(About(notes, windows[i]), cases[i].expected) << cases[i].what;
  }
}

}  // namespace
}  // namespace os::test
