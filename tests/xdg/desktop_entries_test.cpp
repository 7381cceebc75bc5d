// Where application icons are looked for: the XDG folders, the key files of desktop entries and
// themes, and the desktop entry that names an app_id's icon.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "icon_tree.h"
#include "xdg/desktop_entries.h"
#include "xdg/key_file.h"
#include "xdg/small_file.h"
#include "xdg/xdg_paths.h"

namespace {

using os::xdg::DesktopEntries;
using os::xdg::KeyFile;
using tarvo::test::IconTree;

// Each test writes a small tree of files into a temporary folder, hands its paths or a made-up
// environment to the xdg code and compares the answers. The environment is a lookup function from
// name to value, so the variables of the running process play no part. The data folders it yields
// are what DesktopEntries searches, in their order; KeyFile and the small file helpers are tested
// on their own.
struct PathsCase {
  const char* what;
  IconTree::Overrides overrides;
  std::vector<std::string> dataDirs;  // relative to the tree, "/..." as they are
  std::string configHome;
};

TEST(XdgPathsTest, FoldersFromTheVariablesAndTheirDefaults) {
  IconTree tree;
  const std::string home = tree.Path("home");
  const std::string dataDirs = tree.Path("usr/local/share") + ":" + tree.Path("usr/share");
  const PathsCase cases[] = {
      {"defaults below HOME",
       {},
       {"home/.local/share", "usr/local/share", "usr/share"},
       "home/.config"},
      {"data home set",
       {{"XDG_DATA_HOME", tree.Path("data")}},
       {"data", "usr/local/share", "usr/share"},
       "home/.config"},
      {"relative paths are left out",
       {{"XDG_DATA_HOME", "relative"}, {"XDG_DATA_DIRS", "rel:" + tree.Path("abs") + ":"}},
       {"home/.local/share", "abs"},
       "home/.config"},
      {"trailing slashes",
       {{"XDG_DATA_DIRS", tree.Path("a") + "/:" + tree.Path("b") + "//"}},
       {"home/.local/share", "a", "b"},
       "home/.config"},
      {"empty data dirs take the default",
       {{"XDG_DATA_DIRS", ""}},
       {"home/.local/share", "/usr/local/share", "/usr/share"},
       "home/.config"},
      {"unset data dirs take the default",
       {{"XDG_DATA_DIRS", std::nullopt}},
       {"home/.local/share", "/usr/local/share", "/usr/share"},
       "home/.config"},
      {"no HOME",
       {{"HOME", std::nullopt}, {"XDG_CONFIG_HOME", std::nullopt}},
       {"usr/local/share", "usr/share"},
       ""},
      {"config home set",
       {{"XDG_CONFIG_HOME", tree.Path("cfg")}},
       {"home/.local/share", "usr/local/share", "usr/share"},
       "cfg"},
  };
  // The conditional covers both tests: an empty string and a path from the root stay as they are,
  // while "data" becomes the tree's own data folder.
  auto absolute = [&](const std::string& p) { return p.empty() || p[0] == '/' ? p : tree.Path(p); };
  for (const PathsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The overrides change the tree's own defaults, so a case names just what differs; nullopt
    // takes a variable away, while "" leaves it set but empty.
    const os::xdg::XdgPaths paths = os::xdg::xdg_paths(tree.Environment(c.overrides));
    std::vector<std::string> expected;
    for (const std::string& d : c.dataDirs) expected.push_back(absolute(d));
    EXPECT_EQ(paths.dataDirs, expected);
    EXPECT_EQ(paths.configHome, absolute(c.configHome));
  }
}

TEST(XdgPathsTest, RunawayDataDirsAreCut) {
  std::string dirs;
  for (int i = 0; i < 10000; ++i) dirs += "/d" + std::to_string(i) + ":";
  IconTree tree;
  const auto paths = os::xdg::xdg_paths(tree.Environment({{"XDG_DATA_DIRS", dirs}}));
  // The limit covers the whole list, with the data home at index 0. Finding /d0 at index 1 shows
  // that the first folders are kept and the later ones dropped.
  EXPECT_LE(paths.dataDirs.size(), 32u);
  EXPECT_EQ(paths.dataDirs.at(1), "/d0");
}

TEST(KeyFileTest, GroupsKeysAndLists) {
  const KeyFile file(
      "# a comment\n"
      "Stray=before any group\n"
      "[Desktop Entry]\n"
      "Name=Files\n"
      "Name[fi]=Tiedostot\n"
      "  Icon = folder  \r\n"
      "Icon=second value loses\n"
      "not a key line\n"
      "\n"
      "[Icon Theme]\n"
      "Directories=16x16/apps, ,32x32/apps,\n"
      "Size=abc\n");
  EXPECT_EQ(file.Get("Desktop Entry", "Name"), "Files");
  EXPECT_EQ(file.Get("Desktop Entry", "Name[fi]"), "Tiedostot");
  // Blanks around key and value and the carriage return are trimmed, and of two lines with the
  // same key the first one counts.
  EXPECT_EQ(file.Get("Desktop Entry", "Icon"), "folder");
  EXPECT_EQ(file.Get("Desktop Entry", "Stray"), std::nullopt);
  EXPECT_EQ(file.Get("Missing", "Icon"), std::nullopt);
  // The blank item between two commas and the empty one after the last comma are dropped, so four
  // pieces give two folders.
  EXPECT_EQ(file.GetList("Icon Theme", "Directories"),
            (std::vector<std::string>{"16x16/apps", "32x32/apps"}));
  EXPECT_TRUE(file.GetList("Icon Theme", "Inherits").empty());
  EXPECT_EQ(os::xdg::parse_int(file.Get("Icon Theme", "Size")), std::nullopt);
}

TEST(KeyFileTest, Numbers) {
  using os::xdg::parse_int;
  EXPECT_EQ(parse_int("24"), 24);
  EXPECT_EQ(parse_int("-3"), -3);
  EXPECT_EQ(parse_int(std::nullopt), std::nullopt);
  EXPECT_EQ(parse_int(""), std::nullopt);
  EXPECT_EQ(parse_int("24px"), std::nullopt);
  EXPECT_EQ(parse_int("99999999999999999999"), std::nullopt);
  // This would fit a 32-bit int, whose maximum is 2147483647, so the limit is tighter than
  // overflow alone would need.
  EXPECT_EQ(parse_int("2000000000"), std::nullopt);
}

// The extra text lands in the same group after Icon, so it must be whole key lines, each with its
// newline.
std::string Entry(const std::string& icon, const std::string& extra = "") {
  return "[Desktop Entry]\nType=Application\nName=App\nIcon=" + icon + "\n" + extra;
}

class DesktopEntriesTest : public ::testing::Test {
 protected:
  // A new object for each call, so a test can add files and ask again without meeting anything an
  // earlier lookup remembered.
  DesktopEntries Entries() { return DesktopEntries(tree.Paths().dataDirs); }
  IconTree tree;
};

TEST_F(DesktopEntriesTest, FindsTheEntryByNameLowerCaseOrWmClass) {
  tree.Write("usr/share/applications/org.example.Editor.desktop", Entry("editor-icon"));
  tree.Write("usr/share/applications/viewer.desktop", Entry("viewer-icon"));
  // Written with b before a, so that the answer term-a must come from the order of names and not
  // from the order of writing.
  tree.Write("usr/share/applications/b-term.desktop", Entry("term-b", "StartupWMClass=Term\n"));
  tree.Write("usr/share/applications/a-term.desktop", Entry("term-a", "StartupWMClass=Term\n"));
  tree.Write("usr/share/applications/no-icon.desktop", "[Desktop Entry]\nName=x\n");
  tree.Write("usr/share/applications/empty-icon.desktop", Entry(""));
  DesktopEntries entries = Entries();
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"org.example.Editor", "editor-icon"},
      {"Viewer", "viewer-icon"},  // lower case
      {"Term", "term-a"},         // StartupWMClass, the first entry by name
      {"term", std::nullopt},     // StartupWMClass is matched exactly
      {"no-icon", std::nullopt},
      {"empty-icon", std::nullopt},
      {"unknown", std::nullopt},
  };
  for (const auto& [appId, icon] : cases) {
    SCOPED_TRACE(appId);
    EXPECT_EQ(entries.IconOf(appId), icon);
  }
}

TEST_F(DesktopEntriesTest, DataHomeComesFirst) {
  tree.Write("usr/share/applications/app.desktop", Entry("system"));
  tree.Write("usr/local/share/applications/app.desktop", Entry("local"));
  EXPECT_EQ(Entries().IconOf("app"), "local");
  tree.Write("home/.local/share/applications/app.desktop", Entry("/home/icon.png"));
  EXPECT_EQ(Entries().IconOf("app"), "/home/icon.png");
}

TEST_F(DesktopEntriesTest, AppIdsThatLeaveTheFolderFindNothing) {
  // The file exists just where ../secret would lead from the applications folder, so finding
  // nothing means the app_id was refused, not that the file was missing.
  tree.Write("usr/share/secret.desktop", Entry("leaked"));
  tree.Write("usr/share/applications/.hidden.desktop", Entry("hidden"));
  DesktopEntries entries = Entries();
  for (const char* appId : {"../secret", ".hidden", "", "a/b", "..", "."}) {
    SCOPED_TRACE(appId);
    EXPECT_EQ(entries.IconOf(appId), std::nullopt);
  }
  EXPECT_EQ(entries.IconOf(std::string(300, 'a')), std::nullopt);
}

TEST_F(DesktopEntriesTest, OversizedEntriesAndOtherFilesAreSkipped) {
  std::string big = Entry("big");
  // The text starts as a valid entry and the padding is one byte too long, so size alone can rule
  // it out.
  big.resize(os::xdg::MAX_ENTRY_BYTES + 1, '#');
  tree.Write("usr/share/applications/big.desktop", big);
  std::filesystem::create_directories(tree.Path("usr/share/applications/folder.desktop"));
  ASSERT_EQ(::mkfifo(tree.Path("usr/share/applications/fifo.desktop").c_str(), 0600), 0);
  // It matches by StartupWMClass, so the lookup of fifo must get past the pipe of that name and
  // carry on to the other entries.
  tree.Write("usr/share/applications/fifo-fallback.desktop", Entry("ok", "StartupWMClass=fifo\n"));
  DesktopEntries entries = Entries();
  EXPECT_EQ(entries.IconOf("big"), std::nullopt);
  EXPECT_EQ(entries.IconOf("folder"), std::nullopt);
  // Opening a FIFO for reading would wait for a writer: it is passed over without waiting.
  EXPECT_EQ(entries.IconOf("fifo"), "ok");
}

TEST(SmallFileTest, ReadsOnlyRegularFilesUpToTheirCap) {
  IconTree tree;
  const std::string file = tree.Write("f", "12345");
  // The cap is inclusive: five bytes pass a cap of 5, and with a cap of 4 the result is none, not
  // the first four bytes.
  EXPECT_EQ(os::xdg::read_small_file(file, 5), "12345");
  EXPECT_EQ(os::xdg::read_small_file(file, 4), std::nullopt);
  EXPECT_EQ(os::xdg::read_small_file(tree.Path("missing"), 100), std::nullopt);
  EXPECT_EQ(os::xdg::read_small_file(tree.Path(""), 100), std::nullopt);
}

TEST(SmallFileTest, FoldersAreListedSortedOnceEach) {
  IconTree tree;
  tree.Write("d/b.png", "");
  tree.Write("d/a.svg", "");
  tree.Write("d/sub/c.png", "");
  tree.Write("d/.hidden", "");
  const uint64_t before = os::xdg::file_operations();
  const auto names = os::xdg::list_folder(tree.Path("d"));
  EXPECT_EQ(os::xdg::file_operations() - before, 1u);
  ASSERT_TRUE(names);
  // The subfolder counts as a name but is not entered, so c.png is absent from the list.
  EXPECT_EQ(*names, (std::vector<std::string>{".hidden", "a.svg", "b.png", "sub"}));
  EXPECT_TRUE(os::xdg::listed(*names, "b.png"));
  EXPECT_FALSE(os::xdg::listed(*names, "c.png"));
  EXPECT_EQ(os::xdg::list_folder(tree.Path("missing")), std::nullopt);
}

}  // namespace
