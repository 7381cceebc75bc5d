// Looking up icons by name in an icon theme of many size folders, as hicolor is (its index names
// some 370): a name no theme has, which each window of an unknown app_id asks for, and one found
// in a folder far down the search order. A burst of windows makes hundreds of such lookups while
// the display's events wait.
#include <benchmark/benchmark.h>

#include <string>

#include "icon_tree.h"
#include "xdg/icon_theme.h"

namespace {

constexpr int FOLDERS = 370;
constexpr int WANTED_SIDE = 24;

// A hicolor of FOLDERS fixed-size folders, a few of them holding icons, "deep" in the last one.
class ManyFolders {
 public:
  ManyFolders() {
    std::string names, groups;
    for (int i = 0; i < FOLDERS; ++i) {
      const std::string path = std::to_string(i + 1) + "x/apps";
      names += (names.empty() ? "" : ",") + path;
      groups += "\n[" + path + "]\nSize=" + std::to_string(i + 1) + "\nType=Fixed\n";
      if (i % 37 == 0) m_tree.Write("usr/share/icons/hicolor/" + path + "/some.png", "");
    }
    m_tree.Write("usr/share/icons/hicolor/index.theme",
                 "[Icon Theme]\nName=Hicolor\nDirectories=" + names + "\n" + groups);
    m_tree.Write("usr/share/icons/hicolor/" + std::to_string(FOLDERS) + "x/apps/deep.png", "");
  }
  os::xdg::XdgPaths Paths() const { return m_tree.Paths(); }

 private:
  tarvo::test::IconTree m_tree;
};

void Lookup(benchmark::State& state, const std::string& name) {
  ManyFolders folders;
  os::xdg::IconThemes themes(folders.Paths(), "");
  themes.Find(name, WANTED_SIDE);  // the folders read once, as a running dock has them
  for (auto _ : state) benchmark::DoNotOptimize(themes.Find(name, WANTED_SIDE));
}

void BM_IconLookupUnknownName(benchmark::State& state) {
  Lookup(state, "no-such-application");
}
BENCHMARK(BM_IconLookupUnknownName);

void BM_IconLookupFarthestFolder(benchmark::State& state) {
  Lookup(state, "deep");
}
BENCHMARK(BM_IconLookupFarthestFolder);

}  // namespace

BENCHMARK_MAIN();
