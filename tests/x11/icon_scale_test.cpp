// Icons at the scale of the X resources through the X11 display's window registry, with the test
// playing the window manager: at Xft.dpi 192 a client's _NET_WM_ICON brings its 48-pixel record
// and an icon pixmap of 48 pixels itself as the finer picture; a change of Xft.dpi while the
// registry runs publishes the icons again where they change, and only there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/bitmap.h"
#include "registry_fixture.h"

namespace os::test {
namespace {

constexpr uint32_t PIXMAP_HINT = 1u << 2;

class IconScaleTest : public ClientRegistryFixture {
 protected:
  void Dpi(const char* dpi) {
    x.SetProperty8(x.Root(), "RESOURCE_MANAGER", XCB_ATOM_STRING,
                   std::string("Xft.dpi:\t") + dpi + "\n");
  }
  // "WxH" of the icon each notification about `w` brings, with " + WxH" for its finer picture;
  // joined by " | ". Empty when none came.
  std::string Icons(const std::vector<Note>& notes, xcb_window_t w) {
    std::string text;
    for (const Note& n : notes) {
      if (n.id != hex(w) || !n.icon) continue;
      const Bitmap bitmap(int(*n.icon));
      text += (text.empty() ? "" : " | ") + Side(bitmap);
      for (const auto& finer : bitmap.GetFiner()) text += " + " + Side(*finer);
    }
    return text;
  }
  static std::string Side(const Bitmap& b) {
    return std::to_string(b.GetSize().x) + "x" + std::to_string(b.GetSize().y);
  }
};

TEST_F(IconScaleTest, TheFinerPictureFollowsXftDpi) {
  Listen();
  Open();
  Desktops(1, 0);
  const xcb_window_t records = x.CreateHidden(), pixmap = x.CreateHidden();
  std::vector<uint32_t> icon{24, 24};
  icon.resize(icon.size() + 24 * 24, 0xff112233);
  icon.insert(icon.end(), {48, 48});
  icon.resize(icon.size() + 48 * 48, 0xff445566);
  x.SetProperty32(records, "_NET_WM_ICON", XCB_ATOM_CARDINAL, icon);
  x.SetProperty32(pixmap, "WM_HINTS", XCB_ATOM_WM_HINTS,
                  {PIXMAP_HINT, 0, 1, x.CreatePixmap(24, 48, 48), 0, 0, 0, 0, 0});
  List({records, pixmap});
  std::vector<Note> notes = Notes();
  EXPECT_EQ(Icons(notes, records), "24x24");
  // The pixmap's icon comes in an update after the registration.
  EXPECT_EQ(Icons(notes, pixmap), "48x48");

  struct Step {
    const char* dpi;
    std::string records, pixmap;  // what the notifications of the change bring
  } steps[] = {
      {"192", "24x24 + 48x48", "48x48 + 48x48"},
      {"144", "", ""},  // the same pictures suit 36 pixels: nothing to tell
      {"96", "24x24", "48x48"},
      {"288", "24x24 + 48x48", "48x48 + 48x48"},  // 72 wanted, the largest there is
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.dpi);
    Dpi(step.dpi);
    notes = Notes();
    EXPECT_EQ(Icons(notes, records), step.records);
    EXPECT_EQ(Icons(notes, pixmap), step.pixmap);
  }
}

}  // namespace
}  // namespace os::test
