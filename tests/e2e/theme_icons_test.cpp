// Tarvo end to end under icewm, which, unlike openbox, gives a window without an icon of its own
// none either: xmessage and a client whose WM_CLASS names a desktop entry show their application's
// icon from the icon theme, and a window of no known application the theme's generic one. The
// desktop entries and a small hicolor theme lie in a private data folder that tarvo's
// environment names; each button's icon is read from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "icon_tree.h"
#include "platform/window_notification.h"
#include "row_buttons.h"
#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

constexpr int SIDE = os::WINDOW_ICON_SIDE;
constexpr uint32_t OPAQUE = 0xff000000;
// The fixture's pictures, one colour each (0xRRGGBB), none of them a colour of the strip.
constexpr uint32_t XMESSAGE_ICON = 0xff8c00, VIEWER_ICON = 0x32cd32, GENERIC_ICON = 0x1e90ff;

// Where `colour` covers a square of `side` pixels inside columns `left` to `right` of `strip`:
// its top left corner, when the colour lies only there and fills the whole square.
std::optional<Rect> solid_square(const Pixels& strip, int left, int right, uint32_t colour,
                                 int side) {
  int x0 = right + 1, y0 = strip.height, x1 = left - 1, y1 = -1, count = 0;
  for (int y = 0; y < strip.height; ++y) {
    for (int x = left; x <= right; ++x) {
      if (strip.At(x, y) != colour) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      ++count;
    }
  }
  const Rect found{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  if (count != side * side || found.width != side || found.height != side) return std::nullopt;
  return found;
}

class ThemeIconsTest : public TarvoSessionTest {
 protected:
  void SetUp() override {
    const std::string apps = "usr/share/icons/hicolor/24x24/apps/";
    tree.Write("usr/share/icons/hicolor/index.theme",
               "[Icon Theme]\nName=hicolor\nDirectories=24x24/apps\n\n"
               "[24x24/apps]\nSize=24\nType=Fixed\n");
    tree.WritePng(apps + "application-x-executable.png", SIDE, SIDE, OPAQUE | GENERIC_ICON);
    tree.WritePng(apps + "tarvo-test-message.png", SIDE, SIDE, OPAQUE | XMESSAGE_ICON);
    tree.WritePng(apps + "tarvo-test-viewer.png", SIDE, SIDE, OPAQUE | VIEWER_ICON);
    // xmessage's entry is found by its WM_CLASS instance, the viewer's by its class.
    tree.Write("usr/share/applications/xmessage.desktop",
               "[Desktop Entry]\nType=Application\nName=Message\nExec=xmessage\n"
               "Icon=tarvo-test-message\n");
    tree.Write("usr/share/applications/org.example.Viewer.desktop",
               "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer\n"
               "Icon=tarvo-test-viewer\nStartupWMClass=TarvoViewer\n");
    XServerOptions options;
    options.windowManagerKind = WindowManager::IceWM;
    Start(options, std::function<void(X11Session&)>{},
          std::vector<std::string>{"HOME=" + tree.Path("home"),
                                   "XDG_DATA_HOME=" + tree.Path("home/.local/share"),
                                   "XDG_DATA_DIRS=" + tree.Path("usr/share"),
                                   "XDG_CONFIG_HOME=" + tree.Path("home/.config")});
    ASSERT_TRUE(session);
    x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  }

  bool WaitListed(xcb_window_t window) {
    return x().WaitUntil([&] {
      const auto listed = x().Property32(x().Root(), "_NET_CLIENT_LIST");
      return listed && std::find(listed->begin(), listed->end(), window) != listed->end();
    });
  }

  IconTree tree;
};

TEST_F(ThemeIconsTest, WindowsWithoutIconsShowTheirApplicationsIconFromTheTheme) {
  ChildOptions child;
  child.argv = {"xmessage", "-geometry", "+40+40", "A message"};
  child.env = {"DISPLAY=" + session->Server().Name(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  ChildProcess xmessage(child);
  const xcb_window_t message = x().WaitForClass("xmessage");
  ASSERT_NE(message, XCB_WINDOW_NONE) << "no xmessage window appeared";
  // Each window is listed before the next comes, so that the row holds them in this order.
  ASSERT_TRUE(WaitListed(message));
  const xcb_window_t viewer =
      x().CreateClient("viewer", {300, 40, 200, 100}, {}, std::nullopt, [&](xcb_window_t w) {
        x().SetProperty8(w, "WM_CLASS", XCB_ATOM_STRING, std::string("viewer\0TarvoViewer\0", 19));
      });
  ASSERT_TRUE(WaitListed(viewer));
  // Its class, TarvoTest, names no desktop entry.
  const xcb_window_t stranger = x().CreateClient("stranger", {300, 300, 200, 100});
  ASSERT_TRUE(WaitListed(stranger));

  const struct {
    const char* what;
    xcb_window_t window;
    uint32_t icon;
  } cases[] = {
      {"xmessage, by its entry's file name", message, XMESSAGE_ICON},
      {"a client whose class is an entry's StartupWMClass", viewer, VIEWER_ICON},
      {"a client of no known application", stranger, GENERIC_ICON},
  };
  // icewm gives none of them an icon: what their buttons show, tarvo found.
  for (const auto& c : cases) {
    EXPECT_FALSE(x().Property32(c.window, "_NET_WM_ICON")) << c.what;
  }
  const Pixels strip = session->Strip();
  const std::vector<RowButton> buttons = row_buttons(strip);
  ASSERT_EQ(buttons.size(), std::size(cases));
  for (size_t i = 0; i < buttons.size(); ++i) {
    const RowButton& button = buttons[i];
    const std::optional<Rect> icon =
        solid_square(strip, button.left, button.right, cases[i].icon, SIDE);
    ASSERT_TRUE(icon) << cases[i].what << ": the button does not show its icon whole";
    // The icon stands at the button's left, its title beside it.
    EXPECT_LT(icon->x - button.left, SIDE) << cases[i].what;
  }
}

}  // namespace
}  // namespace tarvo::test
