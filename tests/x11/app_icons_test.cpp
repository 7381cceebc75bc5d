// Icons of X clients that give none of their own (no _NET_WM_ICON, no icon pixmap): the X11
// registry finds their application's icon in the desktop entries and icon themes of the process's
// environment, by WM_CLASS instance or class, else the theme's generic application icon. The test
// plays the window manager, one that, unlike openbox, gives such windows no default icon of its
// own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "icon_tree.h"
#include "images/bitmap.h"
#include "registry_fixture.h"

namespace os::test {
namespace {

constexpr uint32_t GENERIC = 0xff1e90ff, BY_INSTANCE = 0xff32cd32, BY_CLASS = 0xffff8c00;
constexpr int SIDE = 24;

// Points the XDG variables of this process into a tree of its own while it lives.
class PrivateXdg {
 public:
  explicit PrivateXdg(const tarvo::test::IconTree& tree) {
    Set("HOME", tree.Path("home"));
    Set("XDG_DATA_HOME", tree.Path("home/.local/share"));
    Set("XDG_DATA_DIRS", tree.Path("usr/share"));
    Set("XDG_CONFIG_HOME", tree.Path("home/.config"));
  }
  ~PrivateXdg() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    setenv(name, value.c_str(), 1);
  }
  std::map<std::string, std::optional<std::string>> m_saved;
};

class AppIconsTest : public ClientRegistryFixture {
 protected:
  AppIconsTest() {
    tree.Write("usr/share/icons/hicolor/index.theme",
               "[Icon Theme]\nName=hicolor\nDirectories=24x24/apps\n\n"
               "[24x24/apps]\nSize=24\nType=Fixed\n");
    tree.WritePng("usr/share/icons/hicolor/24x24/apps/application-x-executable.png", SIDE, SIDE,
                  GENERIC);
    tree.WritePng("usr/share/icons/hicolor/24x24/apps/test-editor.png", SIDE, SIDE, BY_INSTANCE);
    tree.WritePng("usr/share/icons/hicolor/24x24/apps/test-viewer.png", SIDE, SIDE, BY_CLASS);
    tree.Write("usr/share/applications/tarvoeditor.desktop",
               "[Desktop Entry]\nType=Application\nName=Editor\nIcon=test-editor\n");
    tree.Write("usr/share/applications/org.example.Viewer.desktop",
               "[Desktop Entry]\nType=Application\nName=Viewer\nIcon=test-viewer\n"
               "StartupWMClass=TarvoViewer\n");
  }
  // The colour at the centre of the icon that the notifications about `window` left it with.
  std::optional<uint32_t> IconCentre(const std::vector<Note>& notes, xcb_window_t window) {
    std::optional<uint32_t> centre;
    for (const Note& n : notes) {
      if (n.id != hex(window) || !n.icon) continue;
      Bitmap bitmap(int(*n.icon));
      if (bitmap.GetSize() != IPoint(SIDE, SIDE)) return std::nullopt;
      const auto* pixels = reinterpret_cast<const uint32_t*>(bitmap.LockRaster());
      centre = pixels[(SIDE / 2) * SIDE + SIDE / 2];
    }
    return centre;
  }

  tarvo::test::IconTree tree;
};

TEST_F(AppIconsTest, ByInstanceByClassElseTheGenericOne) {
  const PrivateXdg environment(tree);
  Listen();
  Open();
  Desktops(4, 2);
  const struct {
    const char* what;
    std::string wmClass;  // instance and class, NUL-terminated each
    uint32_t expected;
  } cases[] = {
      {"the instance names a desktop entry", std::string("tarvoeditor\0Editor\0", 19), BY_INSTANCE},
      {"the class is an entry's StartupWMClass", std::string("viewer\0TarvoViewer\0", 19),
       BY_CLASS},
      {"an application without an entry or icon", std::string("xmessage\0Xmessage\0", 18), GENERIC},
      {"no WM_CLASS at all", "", GENERIC},
  };
  std::vector<xcb_window_t> windows;
  for (const auto& c : cases) {
    windows.push_back(x.CreateHidden());
    x.SetProperty8(windows.back(), "WM_NAME", XCB_ATOM_STRING, c.what);
    if (!c.wmClass.empty()) {
      x.SetProperty8(windows.back(), "WM_CLASS", XCB_ATOM_STRING, c.wmClass);
    }
  }
  List(windows);
  const std::vector<Note> notes = Notes();
  for (size_t i = 0; i < windows.size(); ++i) {
    EXPECT_EQ(IconCentre(notes, windows[i]), cases[i].expected) << cases[i].what;
  }

  // Its own icon, when it gets one, takes over.
  x.SetProperty32(windows[0], "_NET_WM_ICON", XCB_ATOM_CARDINAL, {1, 1, 0xff000000});
  const std::vector<Note> later = Notes();
  ASSERT_EQ(later.size(), 1u);
  ASSERT_TRUE(later[0].icon);
  EXPECT_EQ(Bitmap(int(*later[0].icon)).GetSize(), IPoint(1, 1));
}

}  // namespace
}  // namespace os::test
