// Icons by name in the icon themes, icon files rendered at the dock's size, and the whole lookup
// from an app_id to its icon's pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "icon_tree.h"
#include "images/icon_pixels.h"
#include "platform/window_notification.h"
#include "xdg/app_icons.h"
#include "xdg/fallback_icon.h"
#include "xdg/icon_image.h"
#include "xdg/icon_theme.h"
#include "xdg/small_file.h"

namespace {

using os::xdg::AppIcons;
using os::xdg::IconThemes;
using tarvo::test::IconTree;

// Three layers are tested in turn: IconThemes finds a file by icon name, load_icon_file turns a
// file into pixels of the dock's side, and AppIcons joins both with the desktop entries, an app_id
// going in and pixels coming out. A picture is usually one flat colour, so that a single pixel can
// tell which file won. What a lookup object has read it may keep, so tests write files first,
// build a new object to see changes, or hold on to one to test the cache. The worked sizes assume
// a side of 24.
constexpr int SIDE = os::WINDOW_ICON_SIDE;

// An index.theme with the given folders, each "path:size:type" (type Fixed, Scalable or
// Threshold; Scalable ones span 8 to 512).
std::string Index(const std::vector<std::string>& folders, const std::string& inherits = "") {
  std::string index = "[Icon Theme]\nName=Test\n";
  if (!inherits.empty()) index += "Inherits=" + inherits + "\n";
  std::string names, groups;
  for (const std::string& f : folders) {
    // For "16x16/apps:16:Fixed" the colons stand at 10 and 13, giving the path 16x16/apps, the
    // size 16 and the type Fixed.
    const size_t a = f.find(':'), b = f.find(':', a + 1);
    const std::string path = f.substr(0, a), size = f.substr(a + 1, b - a - 1),
                      type = f.substr(b + 1);
    names += (names.empty() ? "" : ",") + path;
    groups += "\n[" + path + "]\nSize=" + size + "\nType=" + type + "\n";
    // Threshold folders get no Threshold key, so lookups in them rest on the default of 2 pixels.
    if (type == "Scalable") groups += "MinSize=8\nMaxSize=512\n";
  }
  // Directories has to come before the folder groups: a key belongs to the group above it, so
  // after them it would land in the last folder's.
  return index + "Directories=" + names + "\n" + groups;
}

class IconThemesTest : public ::testing::Test {
 protected:
  // Builds the themes anew on each call, so a file removed or an index rewritten between two calls
  // is seen by the second.
  std::optional<std::string> Find(const std::string& theme, const std::string& name) {
    return IconThemes(tree.Paths(), theme).Find(name, SIDE);
  }
  std::string Rel(const std::optional<std::string>& path) {
    const std::string root = tree.Path("");
    if (!path) return "(none)";
    return path->starts_with(root) ? path->substr(root.size()) : *path;
  }
  IconTree tree;
};

TEST_F(IconThemesTest, TheSizeNearestTheDocksIsChosen) {
  tree.Write("usr/share/icons/hicolor/index.theme",
             Index({"16x16/apps:16:Fixed", "32x32/apps:32:Fixed", "22x22/apps:22:Fixed",
                    "48x48/apps:48:Threshold"}));
  for (const char* size : {"16x16", "22x22", "32x32", "48x48"}) {
    // The pictures are 4 by 4 in every folder: the choice goes by the sizes in the index, not by
    // the pixels of the file.
    tree.WritePng("usr/share/icons/hicolor/" + std::string(size) + "/apps/app.png", 4, 4,
                  0xff000000);
  }
  // The 16, 22 and 32 folders are 8, 2 and 8 pixels off 24, and 48 is further away, so 22x22 wins.
  EXPECT_EQ(Rel(Find("", "app")), "usr/share/icons/hicolor/22x22/apps/app.png");
  std::filesystem::remove(tree.Path("usr/share/icons/hicolor/22x22/apps/app.png"));
  EXPECT_EQ(Rel(Find("", "app")), "usr/share/icons/hicolor/32x32/apps/app.png")
      << "16 and 32 are equally near: the larger shrinks better";
}

TEST_F(IconThemesTest, ScalableAndThresholdFoldersThatSuitWin) {
  // A Fixed folder of 22 misses 24 by 2. The scalable one spans 8 to 512 and so fits exactly,
  // whatever its nominal 48.
  tree.Write(
      "usr/share/icons/hicolor/index.theme",
      Index({"22x22/apps:22:Fixed", "scalable/apps:48:Scalable", "26x26/apps:26:Threshold"}));
  tree.WritePng("usr/share/icons/hicolor/22x22/apps/a.png", 4, 4, 0xff000000);
  tree.WriteSvg("usr/share/icons/hicolor/scalable/apps/a.svg", 16, "red");
  tree.WritePng("usr/share/icons/hicolor/22x22/apps/b.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/icons/hicolor/26x26/apps/b.png", 4, 4, 0xff000000);
  EXPECT_EQ(Rel(Find("", "a")), "usr/share/icons/hicolor/scalable/apps/a.svg");
  EXPECT_EQ(Rel(Find("", "b")), "usr/share/icons/hicolor/26x26/apps/b.png")
      << "24 is within the 26 px folder's threshold of 2";
}

TEST_F(IconThemesTest, UserThemeThenWhatItInheritsThenHicolorThenPixmaps) {
  tree.Write("usr/share/icons/User/index.theme", Index({"24:24:Fixed"}, "Parent"));
  // Parent inherits User and itself again, which closes two loops; hicolor is named by neither
  // theme and is searched all the same.
  tree.Write("usr/share/icons/Parent/index.theme", Index({"24:24:Fixed"}, "User,Parent"));
  tree.Write("usr/share/icons/hicolor/index.theme", Index({"24:24:Fixed"}));
  // The names mine and inherited also lie in hicolor, a later stop, so finding them in User and
  // Parent proves the order and not mere presence.
  tree.WritePng("usr/share/icons/User/24/mine.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/icons/hicolor/24/mine.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/icons/Parent/24/inherited.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/icons/hicolor/24/inherited.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/icons/hicolor/24/common.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/pixmaps/legacy.png", 4, 4, 0xff000000);
  EXPECT_EQ(Rel(Find("User", "mine")), "usr/share/icons/User/24/mine.png");
  EXPECT_EQ(Rel(Find("User", "inherited")), "usr/share/icons/Parent/24/inherited.png");
  EXPECT_EQ(Rel(Find("User", "common")), "usr/share/icons/hicolor/24/common.png");
  EXPECT_EQ(Rel(Find("User", "legacy")), "usr/share/pixmaps/legacy.png");
  EXPECT_EQ(Rel(Find("", "mine")), "usr/share/icons/hicolor/24/mine.png");
  // The themes inherit from each other in a cycle: the lookup ends all the same.
  EXPECT_EQ(Find("User", "nowhere"), std::nullopt);
}

TEST_F(IconThemesTest, ThemeFoldersInEveryBaseFolderAndHomeIcons) {
  // The one index under usr/share describes the theme for all its base folders; the hicolor
  // folders below home have none of their own.
  tree.Write("usr/share/icons/hicolor/index.theme", Index({"24:24:Fixed"}));
  tree.WritePng("home/.local/share/icons/hicolor/24/user.png", 4, 4, 0xff000000);
  tree.WritePng("home/.icons/hicolor/24/dot.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/icons/hicolor/24/dot.png", 4, 4, 0xff000000);
  EXPECT_EQ(Rel(Find("", "user")), "home/.local/share/icons/hicolor/24/user.png");
  EXPECT_EQ(Rel(Find("", "dot")), "home/.icons/hicolor/24/dot.png");
}

TEST_F(IconThemesTest, HostileNamesAndIndexesFindNothingOutside) {
  tree.Write("usr/share/icons/hicolor/index.theme",
             Index({"../../../outside:24:Fixed", "/abs:24:Fixed", "24:24:Fixed"}));
  tree.WritePng("outside/escape.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/icons/hicolor/24/x.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/icons/secret.png", 4, 4, 0xff000000);
  EXPECT_EQ(Find("", "escape"), std::nullopt);
  EXPECT_EQ(Find("", "../secret"), std::nullopt);
  // Such a name is dropped and the search goes on in hicolor, as it does with no theme name.
  EXPECT_EQ(Find("../..", "x"), Find("", "x")) << "a theme name that leaves the folder is none";
  EXPECT_EQ(Find("", ""), std::nullopt);
}

TEST_F(IconThemesTest, BrokenIndexesGiveNoFolders) {
  // nosize has no group at all, badsize a word for its size and zero a size of 0. Each folder
  // holds a.png, so the index alone keeps it from being found.
  tree.Write(
      "usr/share/icons/hicolor/index.theme",
      "[Icon Theme]\nDirectories=nosize,badsize,zero\n[badsize]\nSize=big\n[zero]\nSize=0\n");
  tree.WritePng("usr/share/icons/hicolor/nosize/a.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/icons/hicolor/badsize/a.png", 4, 4, 0xff000000);
  tree.WritePng("usr/share/icons/hicolor/zero/a.png", 4, 4, 0xff000000);
  EXPECT_EQ(Find("", "a"), std::nullopt);
  std::string big = Index({"24:24:Fixed"});
  // The index is valid up to the padding, which would read as a comment, so it is refused for its
  // length and not for its content.
  big.resize(os::xdg::MAX_THEME_INDEX_BYTES + 1, '#');
  tree.Write("usr/share/icons/hicolor/index.theme", big);
  tree.WritePng("usr/share/icons/hicolor/24/a.png", 4, 4, 0xff000000);
  EXPECT_EQ(Find("", "a"), std::nullopt);
}

uint32_t PixelAt(const os::IconPixels& icon, int x, int y) {
  // Pixels are stored row by row: at a width of 24, x 3 and y 2 give index 51. at() throws past
  // the end, but an x beyond the width would land in the next row.
  return icon.pixels.at(size_t(y) * size_t(icon.width) + size_t(x));
}

TEST(IconFileTest, PngAndSvgBecomeIconsOfTheDocksSize) {
  IconTree tree;
  const auto png = os::xdg::load_icon_file(tree.WritePng("big.png", 48, 48, 0xffff0000));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, SIDE);
  EXPECT_EQ(png->height, SIDE);
  EXPECT_EQ(PixelAt(*png, 0, 0), 0xffff0000u);
  EXPECT_EQ(PixelAt(*png, SIDE - 1, SIDE - 1), 0xffff0000u);

  const auto svg = os::xdg::load_icon_file(tree.WriteSvg("icon.SVG", 16, "#0000ff"));
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->width, SIDE);
  EXPECT_EQ(PixelAt(*svg, SIDE / 2, SIDE / 2), 0xff0000ffu);
  EXPECT_EQ(PixelAt(*svg, SIDE - 1, 0), 0xff0000ffu);
}

TEST(IconFileTest, WideImagesAreCentredWithTheirProportions) {
  IconTree tree;
  // 48 by 24 shrinks to 24 by 12, which leaves 6 clear rows above and 6 below; row 12 lies within
  // the picture.
  const auto icon = os::xdg::load_icon_file(tree.WritePng("wide.png", 48, 24, 0xff00ff00));
  ASSERT_TRUE(icon);
  EXPECT_EQ(PixelAt(*icon, SIDE / 2, 0), 0u) << "above the picture";
  EXPECT_EQ(PixelAt(*icon, SIDE / 2, SIDE / 2), 0xff00ff00u);
  EXPECT_EQ(PixelAt(*icon, SIDE / 2, SIDE - 1), 0u) << "below the picture";
}

TEST(IconFileTest, FilesThatAreNoIconGiveNone) {
  IconTree tree;
  std::string big(os::xdg::MAX_ICON_FILE_BYTES + 1, '\0');
  // picture.xpm holds a valid PNG, so the extension has to be checked too. huge.svg is one byte
  // over the cap, and broken.png has the right signature with nonsense behind it.
  const std::string paths[] = {
      tree.Write("broken.png", "\x89PNG\r\n\x1a\nnot really"),
      tree.Write("broken.svg", "<svg"),
      tree.Write("huge.svg", big),
      tree.WritePng("picture.xpm", 4, 4, 0xff000000),
      tree.Path("missing.png"),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(os::xdg::load_icon_file(path), nullptr);
  }
}

class AppIconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Write("usr/share/icons/hicolor/index.theme", Index({"24x24/apps:24:Fixed"}));
  }
  // Each call gives a new AppIcons with an empty cache. Tests keep one object to see the cache at
  // work and ask for another after changing files.
  std::unique_ptr<AppIcons> Icons(const IconTree::Overrides& overrides = {}) {
    return AppIcons::FromEnvironment(tree.Environment(overrides));
  }
  IconTree tree;
};

TEST_F(AppIconsTest, FromTheDesktopEntryThroughTheTheme) {
  tree.Write("usr/share/applications/org.example.Paint.desktop",
             "[Desktop Entry]\nIcon=paint-brush\n");
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/paint-brush.png", 24, 24, 0xff123456);
  const auto icon = Icons()->Find("org.example.Paint");
  ASSERT_TRUE(icon);
  EXPECT_EQ(PixelAt(*icon, 3, 3), 0xff123456u);
}

TEST_F(AppIconsTest, AbsoluteIconPathsAndNamesWithExtensions) {
  const std::string file = tree.WritePng("opt/app/logo.png", 24, 24, 0xff00aa00);
  tree.Write("usr/share/applications/abs.desktop", "[Desktop Entry]\nIcon=" + file + "\n");
  // The theme holds named.png and not named.png.png, so the extension has to be taken off the name
  // before the search.
  tree.Write("usr/share/applications/ext.desktop", "[Desktop Entry]\nIcon=named.png\n");
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/named.png", 24, 24, 0xff0000aa);
  auto icons = Icons();
  ASSERT_TRUE(icons->Find("abs"));
  EXPECT_EQ(PixelAt(*icons->Find("abs"), 0, 0), 0xff00aa00u);
  ASSERT_TRUE(icons->Find("ext"));
  EXPECT_EQ(PixelAt(*icons->Find("ext"), 0, 0), 0xff0000aau);
}

TEST_F(AppIconsTest, TheAppIdItselfAsIconNameWhenNoEntryHelps) {
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/foot.png", 24, 24, 0xffaabbcc);
  // The entry is found but its file does not exist; the lookup then goes on to the app_id as an
  // icon name instead of giving up.
  tree.Write("usr/share/applications/broken.desktop", "[Desktop Entry]\nIcon=/nowhere.png\n");
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/broken.png", 24, 24, 0xff010203);
  auto icons = Icons();
  ASSERT_TRUE(icons->Find("foot"));
  EXPECT_EQ(PixelAt(*icons->Find("foot"), 0, 0), 0xffaabbccu);
  ASSERT_TRUE(icons->Find("broken")) << "an entry's icon that cannot be loaded";
  EXPECT_EQ(PixelAt(*icons->Find("broken"), 0, 0), 0xff010203u);
  EXPECT_EQ(icons->Find("unknown"), nullptr);
  EXPECT_EQ(icons->Find(""), nullptr);
}

// What a window of an X client (WM_CLASS instance and class) or a Wayland one (its app_id) shows
// when it gives no icon of its own.
struct ForWindowCase {
  const char* name;
  std::string instance, cls;
  uint32_t pixel;  // at the icon's centre
};
// gtest finds this by argument-dependent lookup and prints the name in messages instead of the
// bytes of the struct.
void PrintTo(const ForWindowCase& c, std::ostream* os) {
  *os << c.name;
}

// One colour for each icon file the test writes, so the centre pixel tells which of them was
// shown.
constexpr uint32_t BY_INSTANCE = 0xff102030, BY_WM_CLASS = 0xff405060, BY_NAME = 0xff708090,
                   GENERIC = 0xffa0b0c0;

// The fixture comes from AppIconsTest, SetUp included, so WithParamInterface is added and not
// TestWithParam, which would bring in a second Test base.
class ForWindowTest : public AppIconsTest, public ::testing::WithParamInterface<ForWindowCase> {};

TEST_P(ForWindowTest, TheApplicationsIconElseTheThemesGenericOne) {
  const ForWindowCase& c = GetParam();
  tree.Write("usr/share/applications/gimp.desktop", "[Desktop Entry]\nIcon=gimp-icon\n");
  // Only StartupWMClass leads here: neither eog nor Eog is the file's name. The instance eog
  // misses since the match is exact, then the class Eog hits.
  tree.Write("usr/share/applications/org.example.Viewer.desktop",
             "[Desktop Entry]\nIcon=viewer-icon\nStartupWMClass=Eog\n");
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/gimp-icon.png", 24, 24, BY_INSTANCE);
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/viewer-icon.png", 24, 24, BY_WM_CLASS);
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/xeyes.png", 24, 24, BY_NAME);
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/application-x-executable.png", 24, 24, GENERIC);
  const auto icon = Icons()->ForWindow({c.instance, c.cls});
  ASSERT_TRUE(icon);
  EXPECT_EQ(PixelAt(*icon, SIDE / 2, SIDE / 2), c.pixel);
}

// With main and Gimp the instance matches nothing, there is no Gimp.desktop for the class, and its
// lower-case form finds gimp.desktop. With Gimp-2.10 as class just the instance can lead there.
// The function at the end turns each case into the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(
    Windows, ForWindowTest,
    ::testing::Values(
        ForWindowCase{"instance_names_the_entry", "gimp", "Gimp-2.10", BY_INSTANCE},
        ForWindowCase{"class_is_the_entrys_startup_wm_class", "eog", "Eog", BY_WM_CLASS},
        ForWindowCase{"class_in_lower_case_names_the_entry", "main", "Gimp", BY_INSTANCE},
        ForWindowCase{"name_of_an_icon", "xeyes", "XEyes", BY_NAME},
        ForWindowCase{"unknown_application", "xmessage", "Xmessage", GENERIC},
        ForWindowCase{"no_names_at_all", "", "", GENERIC}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppIconsTest, WithoutAGenericIconInTheThemeTheToolkitsOwn) {
  auto icons = Icons();
  const auto icon = icons->ForWindow({"xmessage", "Xmessage"});
  ASSERT_TRUE(icon);
  // This compares pointers, so fallback_icon() must hand out one shared picture and not draw a new
  // one on each call.
  EXPECT_EQ(icon, os::xdg::fallback_icon());
  EXPECT_EQ(icons->Generic(), icon);
  // A picture of a window: opaque edges and a body inside, clear corners.
  EXPECT_EQ(icon->width, SIDE);
  EXPECT_EQ(icon->height, SIDE);
  EXPECT_EQ(PixelAt(*icon, 0, 0), 0u);
  EXPECT_EQ(PixelAt(*icon, SIDE - 1, SIDE - 1), 0u);
  EXPECT_EQ(PixelAt(*icon, SIDE / 2, SIDE / 2) >> 24, 0xffu);
  EXPECT_NE(PixelAt(*icon, SIDE / 2, SIDE / 2), PixelAt(*icon, 2, SIDE / 2));
}

// For a larger scale the toolkit's own icon brings a finer picture drawn at that side: the same
// few colours, no blend of them, and at twice the side each pixel of the small one as four.
TEST(FallbackIconTest, FinerPicturesAreDrawnOnWholePixels) {
  const auto small = os::xdg::fallback_icon();
  EXPECT_EQ(os::xdg::fallback_icon(SIDE), small) << "no finer picture at scale 1";
  for (const int side : {36, 48, 72}) {
    SCOPED_TRACE(side);
    const auto icon = os::xdg::fallback_icon(side);
    ASSERT_EQ(icon->finer.size(), 1u);
    EXPECT_EQ(icon->pixels, small->pixels);
    const os::IconPixels& finer = *icon->finer[0];
    ASSERT_EQ(finer.width, side);
    // Clear pixels are in the set too. Smoothing would bring in a mixed colour that is not there
    // and fail.
    std::set<uint32_t> colours(small->pixels.begin(), small->pixels.end());
    for (const uint32_t p : finer.pixels) EXPECT_TRUE(colours.count(p)) << std::hex << p;
    // 48 and 72 are whole multiples, 36 is not and gets just the colour check. With 48 k is 2, so
    // pixel (5, 7) must equal (2, 3) of the small one.
    if (side % SIDE == 0) {
      const int k = side / SIDE;
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
          ASSERT_EQ(PixelAt(finer, x, y), PixelAt(*small, x / k, y / k));
      }
    }
  }
}

TEST_F(AppIconsTest, TheUsersGtkThemeComesFirst) {
  tree.Write("usr/share/icons/Mine/index.theme", Index({"24x24/apps:24:Fixed"}));
  tree.WritePng("usr/share/icons/Mine/24x24/apps/app.png", 24, 24, 0xff111111);
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/app.png", 24, 24, 0xff222222);
  EXPECT_EQ(PixelAt(*Icons()->Find("app"), 0, 0), 0xff222222u) << "no settings: hicolor";
  tree.Write("home/.config/gtk-4.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Mine\n");
  EXPECT_EQ(PixelAt(*Icons()->Find("app"), 0, 0), 0xff111111u);
  tree.Write("home/.config/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=hicolor\n");
  EXPECT_EQ(PixelAt(*Icons()->Find("app"), 0, 0), 0xff222222u) << "gtk-3.0 before gtk-4.0";
  EXPECT_EQ(os::xdg::user_icon_theme(tree.Paths()), "hicolor");
}

TEST_F(AppIconsTest, LookupsAreCachedPerAppId) {
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/app.png", 24, 24, 0xff333333);
  auto icons = Icons();
  const auto first = icons->Find("app");
  ASSERT_TRUE(first);
  EXPECT_EQ(icons->Find("missing"), nullptr);
  // Both files change after the first lookups: app's is gone and missing now has one. The old
  // answers can then come only from the cache.
  std::filesystem::remove(tree.Path("usr/share/icons/hicolor/24x24/apps/app.png"));
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/missing.png", 24, 24, 0xff333333);
  EXPECT_EQ(icons->Find("app"), first) << "the same icon, not read again";
  EXPECT_EQ(icons->Find("missing"), nullptr) << "not found stays not found";
}

TEST_F(AppIconsTest, ManyAppIdsCostABoundedCache) {
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/app.png", 24, 24, 0xff333333);
  auto icons = Icons();
  const auto first = icons->Find("app");
  // Together with app these are one more than the cache may hold, so it must have let go of app by
  // the end.
  for (size_t i = 0; i < os::xdg::MAX_CACHED_APPS; ++i) {
    std::string appId = "x";
    appId += std::to_string(i);
    icons->Find(appId);
  }
  const auto again = icons->Find("app");
  ASSERT_TRUE(again);
  EXPECT_NE(again, first) << "the cache started afresh and read the icon again";
  // first is read here after the cache has dropped it, so the caller's pointer has to keep the
  // icon alive by itself.
  EXPECT_EQ(*again, *first);
}

// At a larger scale an icon carries a finer picture for the device pixels its side takes: the
// theme's file nearest that size, an SVG rendered at it, a PNG brought down to it but never
// enlarged; nothing where that would be no finer than the icon itself.
TEST_F(AppIconsTest, FinerPicturesForTheDevicePixelsOfALargerScale) {
  tree.Write("usr/share/icons/hicolor/index.theme",
             Index({"24x24/apps:24:Fixed", "48x48/apps:48:Fixed", "scalable/apps:48:Scalable"}));
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/both.png", 24, 24, 0xff111111);
  tree.WritePng("usr/share/icons/hicolor/48x48/apps/both.png", 48, 48, 0xff222222);
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/small.png", 24, 24, 0xff333333);
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/drawn.png", 24, 24, 0xff444444);
  // A stripe a twelfth of the picture wide: drawn at the device size its edge is sharp, a
  // picture of 24 enlarged would blur it.
  tree.Write("usr/share/icons/hicolor/scalable/apps/drawn.svg",
             "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>"
             "<rect width='48' height='48' fill='#ffffff'/>"
             "<rect x='0' width='4' height='48' fill='#000000'/></svg>");
  const std::string logo = tree.WritePng("opt/logo.png", 64, 64, 0xff555555);
  tree.Write("usr/share/applications/logo.desktop", "[Desktop Entry]\nIcon=" + logo + "\n");
  // At 36 the 24 and the 48 file of both are each 12 away, and the larger is shrunk. At 96 the
  // logo stops at its own 64, as enlarging would add no detail.
  struct Case {
    const char* app;
    int side;        // the finer side asked for
    int finer;       // the finer picture's side; 0: none
    uint32_t pixel;  // its pixel at (10, 10), or the icon's own without one
  } cases[] = {
      {"both", 24, 0, 0xff111111},  {"both", 48, 48, 0xff222222},  {"both", 36, 36, 0xff222222},
      {"small", 48, 0, 0xff333333}, {"drawn", 72, 72, 0xffffffff}, {"drawn", 36, 36, 0xffffffff},
      {"logo", 48, 48, 0xff555555}, {"logo", 96, 64, 0xff555555},
  };
  // One object serves all the cases, so a new side must also reach icons that were looked up
  // before: both is asked for at 24, 48 and 36 in turn.
  auto icons = Icons();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " at " + std::to_string(c.side));
    icons->SetFinerSide(c.side);
    const auto icon = icons->Find(c.app);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, SIDE);
    ASSERT_EQ(icon->finer.size(), c.finer ? 1u : 0u);
    const os::IconPixels& shown = c.finer ? *icon->finer[0] : *icon;
    EXPECT_EQ(shown.width, c.finer ? c.finer : SIDE);
    EXPECT_EQ(PixelAt(shown, 10, 10), c.pixel);
    if (std::string(c.app) == "drawn") {
      // The stripe is 4 of 48 units: at 72 it covers columns 0 to 5 and column 6 is white, at 36
      // it covers columns 0 to 2.
      const int stripe = c.finer / 12;
      for (int y = 0; y < c.finer; ++y) {
        EXPECT_EQ(PixelAt(shown, stripe - 1, y), 0xff000000u) << "row " << y;
        EXPECT_EQ(PixelAt(shown, stripe, y), 0xffffffffu) << "row " << y;
      }
    }
  }
  // The last case left the side at 96. The result tells whether the side changed, so repeating it
  // gives false and going back to 24 gives true.
  EXPECT_FALSE(icons->SetFinerSide(96)) << "the same side again";
  EXPECT_TRUE(icons->SetFinerSide(24));
  EXPECT_TRUE(icons->Find("both")->finer.empty()) << "at scale 1 again, no finer pictures";
}

TEST_F(AppIconsTest, UnknownAppIdsCostNoFileOperationsOnceTheFoldersAreRead) {
  // A user theme that inherits another, hicolor with folders of several sizes, entries with and
  // without StartupWMClass, and unthemed pixmaps.
  tree.Write("home/.config/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=Mine\n");
  tree.Write(
      "usr/share/icons/Mine/index.theme",
      Index({"16x16/apps:16:Fixed", "24x24/apps:24:Fixed", "scalable/apps:48:Scalable"}, "Base"));
  tree.Write("usr/share/icons/Base/index.theme", Index({"32x32/apps:32:Fixed"}));
  tree.Write("usr/share/icons/hicolor/index.theme",
             Index({"16x16/apps:16:Fixed", "24x24/apps:24:Fixed", "48x48/apps:48:Fixed"}));
  tree.WritePng("usr/share/icons/hicolor/24x24/apps/known.png", 24, 24, 0xff445566);
  tree.WritePng("usr/share/pixmaps/old.png", 24, 24, 0xff778899);
  tree.Write("usr/share/applications/known.desktop", "[Desktop Entry]\nIcon=known\n");
  tree.Write("usr/local/share/applications/classy.desktop",
             "[Desktop Entry]\nStartupWMClass=Classy\nIcon=old\n");
  auto icons = Icons();
  EXPECT_EQ(icons->Find("unknown 0"), nullptr);  // reads indexes and lists folders, once

  const uint64_t warm = os::xdg::file_operations();
  constexpr int DISTINCT = 1000;
  for (int i = 1; i < DISTINCT; ++i) {
    // The names differ, so the cache for each app_id cannot answer; the misses must be settled
    // from the folder lists in memory.
    EXPECT_EQ(icons->Find("unknown " + std::to_string(i)), nullptr);
  }
  EXPECT_EQ(os::xdg::file_operations() - warm, 0u) << DISTINCT - 1 << " more unknown app_ids";

  // What is there is still found, reading only its own files.
  ASSERT_TRUE(icons->Find("known"));
  EXPECT_EQ(PixelAt(*icons->Find("known"), 0, 0), 0xff445566u);
  ASSERT_TRUE(icons->Find("Classy"));
  EXPECT_EQ(PixelAt(*icons->Find("Classy"), 0, 0), 0xff778899u);
  // The second Find of each app comes from the cache; reading the files again would push the count
  // past 4.
  EXPECT_LE(os::xdg::file_operations() - warm, 4u) << "their two entries and two icon files";
}

}  // namespace
