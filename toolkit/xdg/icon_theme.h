// IconThemes: finding an icon's file by its name in the icon themes installed, as the freedesktop
// icon theme rules describe it: the themes' folders under ~/.icons and every data folder's
// "icons", each theme's index.theme naming its subfolders and the sizes they hold, the size
// nearest the one wanted (the larger of two equally near), the themes a theme inherits from, then
// "hicolor", then the unthemed icons of the data folders' "pixmaps". PNG and SVG files are found
// (XPM is not).
//
// Bounded: an index is read up to MAX_THEME_INDEX_BYTES and at most MAX_THEME_DIRECTORIES of its
// subfolders used; inheritance is followed to at most MAX_THEMES themes per lookup, each once,
// so a cycle of themes ends. Indexes are read once and kept, and so is every folder's listing
// (at most MAX_FOLDER_NAMES names): a lookup asks the file system nothing it asked before, so
// looking up names that no theme has costs no file operation after the first. Icons installed
// later are not seen. Not thread-safe.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "xdg/xdg_paths.h"

namespace os::xdg {

inline constexpr size_t MAX_THEME_INDEX_BYTES = 256 * 1024;
inline constexpr size_t MAX_THEME_DIRECTORIES = 1024;
inline constexpr size_t MAX_THEMES = 16;

// The theme that every theme falls back on.
inline constexpr char FALLBACK_THEME[] = "hicolor";

class IconThemes {
 public:
  // `theme`: the user's theme, searched first (empty: only hicolor and the pixmaps).
  IconThemes(const XdgPaths& paths, std::string theme);

  // The file of the icon named `name` nearest `size` pixels; nothing when no theme has it.
  std::optional<std::string> Find(const std::string& name, int size);

 private:
  struct Directory {
    std::string path;  // relative to the theme's folder
    enum class Type { Fixed, Scalable, Threshold } type = Type::Threshold;
    // In pixels, the folder's scale applied.
    int size = 0, minSize = 0, maxSize = 0, threshold = 2;

    // How far the folder's icons are from `wanted` pixels: 0 when they suit that size.
    int Distance(int wanted) const;
  };
  // A subfolder of the theme in one of its folders that holds anything, with its listing.
  struct Place {
    std::string path;
    const std::vector<std::string>* names;
  };
  struct Theme {
    std::vector<std::string> folders;  // the theme's folder in every base folder
    std::vector<Directory> directories;
    std::vector<std::string> inherits;
    // Made on the first lookup, since a lookup is made many times for a burst of windows: for
    // each directory, its places in the order of `folders`; and for each size asked for, the
    // directories in the order they are searched.
    std::vector<std::vector<Place>> places;
    std::map<int, std::vector<size_t>> searchOrder;
  };

  Theme& Load(const std::string& name);
  std::optional<std::string> FindIn(Theme& theme, const std::string& name, int size);
  const std::vector<size_t>& SearchOrder(Theme& theme, int size);
  // The folder's listing, read on first use; empty when it cannot be read.
  const std::vector<std::string>& Listing(const std::string& folder);
  // `folder`/`name` with the first of the icon extensions that the folder holds.
  std::optional<std::string> FileIn(const std::string& folder, const std::string& name);

  std::vector<std::string> m_baseDirs;    // where themes live, in order of precedence
  std::vector<std::string> m_pixmapDirs;  // unthemed icons
  const std::string m_theme;
  std::map<std::string, Theme> m_themes;
  std::map<std::string, std::vector<std::string>> m_listings;
};

}  // namespace os::xdg
