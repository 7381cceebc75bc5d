// AppIcons: the icon of a Wayland client's application by its app_id, which is all that the
// foreign-toplevel protocol tells of it. As bars on Wayland do: the Icon= of its desktop entry
// (desktop_entries.h), an absolute path or a name looked up in the icon themes (icon_theme.h)
// at the dock's icon size, else the app_id itself as an icon name. No icon found: none.
//
// The user's icon theme is the one GTK programs use, from gtk-icon-theme-name in
// $XDG_CONFIG_HOME/gtk-3.0/settings.ini, else gtk-4.0's; without one, hicolor alone.
//
// Results, found or not, are kept per app_id (up to MAX_CACHED_APPS; then the cache starts
// afresh, so that clients inventing app_ids cost a bounded amount of memory). Icons installed
// after a lookup are not seen. Not thread-safe: the backend's reader thread owns it.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "images/icon_pixels.h"
#include "xdg/desktop_entries.h"
#include "xdg/icon_theme.h"
#include "xdg/xdg_paths.h"

namespace os::xdg {

inline constexpr size_t MAX_CACHED_APPS = 256;

// The user's icon theme from GTK's settings; empty when none is set.
std::string user_icon_theme(const XdgPaths& paths);

class AppIcons {
 public:
  AppIcons(const XdgPaths& paths, std::string theme);
  // The folders and theme of the environment given (by default the process's own).
  static std::unique_ptr<AppIcons> FromEnvironment(
      const Environment& environment = process_environment);

  // Null when the application has no icon that can be loaded.
  std::shared_ptr<const IconPixels> Find(const std::string& appId);

 private:
  std::shared_ptr<const IconPixels> Look(const std::string& appId);
  std::shared_ptr<const IconPixels> Named(const std::string& name);

  DesktopEntries m_entries;
  IconThemes m_themes;
  std::map<std::string, std::shared_ptr<const IconPixels>> m_cache;
};

}  // namespace os::xdg
