// Icon lookup through the installed icon themes.
#include "xdg/icon_theme.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

#include "xdg/key_file.h"
#include "xdg/small_file.h"

namespace os::xdg {
namespace {

// Turns an icon name and a pixel size into a file path, trying the user's theme, its ancestors and
// hicolor before the pixmap folders. Find drives the walk: Load reads a theme's index once into
// m_themes, then FindIn looks through that theme's subfolders, nearest size first. File names are
// checked against the cached folder listings, not the disk. Both caches are std::maps, whose
// entries keep their address as others are added; the references handed around and the pointers in
// Place rely on that, so entries must not be erased.
constexpr char THEME_GROUP[] = "Icon Theme";
constexpr const char* EXTENSIONS[] = {".png", ".svg"};

}  // namespace

int IconThemes::Directory::Distance(int wanted) const {
  switch (type) {
    case Type::Fixed:
      return std::abs(size - wanted);
    case Type::Scalable:
      return wanted < minSize ? minSize - wanted : wanted > maxSize ? wanted - maxSize : 0;
    case Type::Threshold:
      break;
  }
  // Within the threshold the distance is 0; beyond it, it is measured from minSize or maxSize, not
  // from the threshold's edge. With size, minSize and maxSize 48 and threshold 2, a wanted 46
  // gives 0 and a wanted 40 gives 8.
  if (wanted < size - threshold) return std::max(minSize - wanted, 0);
  if (wanted > size + threshold) return std::max(wanted - maxSize, 0);
  return 0;
}

IconThemes::IconThemes(const XdgPaths& paths, std::string theme) : m_theme(std::move(theme)) {
  if (!paths.home.empty()) m_baseDirs.push_back(paths.home + "/.icons");
  for (const std::string& dir : paths.dataDirs) {
    m_baseDirs.push_back(dir + "/icons");
    m_pixmapDirs.push_back(dir + "/pixmaps");
  }
}

IconThemes::Theme& IconThemes::Load(const std::string& name) {
  if (auto it = m_themes.find(name); it != m_themes.end()) return it->second;
  // Entered before anything can fail, so a bad or missing theme is remembered as empty and not
  // looked for again.
  Theme& theme = m_themes[name];
  // A name that is no plain folder name is a theme without icons.
  if (!plain_file_name(name)) return theme;
  std::optional<KeyFile> index;
  for (const std::string& base : m_baseDirs) {
    if (!listed(Listing(base), name)) continue;
    const std::string folder = base + "/" + name;
    theme.folders.push_back(folder);
    if (index || !listed(Listing(folder), "index.theme")) continue;
    // The first index.theme found describes the theme in every folder.
    if (auto text = read_small_file(folder + "/index.theme", MAX_THEME_INDEX_BYTES)) {
      index.emplace(*text);
    }
  }
  if (!index) return theme;
  theme.inherits = index->GetList(THEME_GROUP, "Inherits");
  for (const std::string& path : index->GetList(THEME_GROUP, "Directories")) {
    if (theme.directories.size() >= MAX_THEME_DIRECTORIES) break;
    // Subfolders stay inside the theme's folder.
    if (path.front() == '/' || path.find("..") != std::string::npos) continue;
    const std::optional<int> size = parse_int(index->Get(path, "Size"));
    if (!size || *size <= 0) continue;  // the size is required
    // Size=24 with Scale=2 is stored as 48. MinSize and MaxSize fall back to the unscaled Size
    // because the scale is applied to them afterwards.
    const int scale = std::clamp(parse_int(index->Get(path, "Scale")).value_or(1), 1, 16);
    Directory d;
    d.path = path;
    d.size = *size * scale;
    d.minSize = parse_int(index->Get(path, "MinSize")).value_or(*size) * scale;
    d.maxSize = parse_int(index->Get(path, "MaxSize")).value_or(*size) * scale;
    d.threshold = parse_int(index->Get(path, "Threshold")).value_or(2) * scale;
    const std::string type = index->Get(path, "Type").value_or("Threshold");
    d.type = type == "Fixed"      ? Directory::Type::Fixed
             : type == "Scalable" ? Directory::Type::Scalable
                                  : Directory::Type::Threshold;
    theme.directories.push_back(std::move(d));
  }
  return theme;
}

const std::vector<std::string>& IconThemes::Listing(const std::string& folder) {
  if (auto it = m_listings.find(folder); it != m_listings.end()) return it->second;
  return m_listings[folder] = list_folder(folder).value_or(std::vector<std::string>{});
}

std::optional<std::string> IconThemes::FileIn(const std::string& folder, const std::string& name) {
  const std::vector<std::string>& names = Listing(folder);
  for (const char* extension : EXTENSIONS) {
    if (listed(names, name + extension)) return folder + "/" + name + extension;
  }
  return std::nullopt;
}

const std::vector<size_t>& IconThemes::SearchOrder(Theme& theme, int size) {
  if (auto it = theme.searchOrder.find(size); it != theme.searchOrder.end()) return it->second;
  std::vector<size_t>& order = theme.searchOrder[size];
  for (size_t i = 0; i < theme.directories.size(); ++i) {
    // Relies on places being filled in, which FindIn does before calling. Directories that hold
    // nothing drop out here.
    if (!theme.places[i].empty()) order.push_back(i);
  }
  // Nearest first; between equally near ones the larger, since shrinking an icon keeps it
  // sharper than enlarging one; then the order of the index.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Directory& da = theme.directories[a];
    const Directory& db = theme.directories[b];
    const int na = da.Distance(size), nb = db.Distance(size);
    // For a wanted 32, fixed directories of 24 and 40 are both 8 away, and 40 goes first.
    return na != nb ? na < nb : da.size > db.size;
  });
  return order;
}

std::optional<std::string> IconThemes::FindIn(Theme& theme, const std::string& name, int size) {
  // Load leaves places empty, so the sizes differ on the first lookup in a theme that has
  // directories and match from then on.
  if (theme.places.size() != theme.directories.size()) {
    theme.places.assign(theme.directories.size(), {});
    for (size_t i = 0; i < theme.directories.size(); ++i) {
      for (const std::string& folder : theme.folders) {
        std::string path = folder + "/" + theme.directories[i].path;
        const std::vector<std::string>& names = Listing(path);
        if (!names.empty()) theme.places[i].push_back({std::move(path), &names});
      }
    }
  }
  std::string files[std::size(EXTENSIONS)];
  for (size_t e = 0; e < std::size(EXTENSIONS); ++e) files[e] = name + EXTENSIONS[e];
  for (size_t d : SearchOrder(theme, size)) {
    // Size outranks folder precedence: a nearer size in a later base folder beats a farther one in
    // ~/.icons. Within one place PNG comes before SVG.
    for (const Place& place : theme.places[d]) {
      for (const std::string& file : files) {
        if (listed(*place.names, file)) return place.path + "/" + file;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> IconThemes::Find(const std::string& name, int size) {
  if (!plain_file_name(name)) return std::nullopt;
  // The user's theme and what it inherits, depth first as the themes name them, then hicolor.
  std::vector<std::string> pending{FALLBACK_THEME};
  // The list is used as a stack, so hicolor at the bottom comes last unless a theme names it as a
  // parent.
  if (!m_theme.empty()) pending.push_back(m_theme);
  std::set<std::string> seen;
  while (!pending.empty() && seen.size() < MAX_THEMES) {
    const std::string themeName = std::move(pending.back());
    pending.pop_back();
    if (!seen.insert(themeName).second) continue;
    Theme& theme = Load(themeName);
    if (auto file = FindIn(theme, name, size)) return file;
    // Pushed in reverse so that the first parent is popped next: Inherits=A,B pushes B, then A,
    // and A's own parents are searched before B.
    for (auto parent = theme.inherits.rbegin(); parent != theme.inherits.rend(); ++parent) {
      pending.push_back(*parent);
    }
  }
  for (const std::string& dir : m_pixmapDirs) {
    if (auto file = FileIn(dir, name)) return file;
  }
  return std::nullopt;
}

}  // namespace os::xdg
