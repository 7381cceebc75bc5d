// AppIcons: the icon of an application by a name it goes by: a Wayland client's app_id, which is
// all that the foreign-toplevel protocol tells of it, or an X client's WM_CLASS instance or class.
// As bars do: the Icon= of its desktop entry (desktop_entries.h), an absolute path or a name looked
// up in the icon themes (icon_theme.h) at the dock's icon size, else the name itself as an icon
// name. For a window that must show something (ForWindow), the theme's generic application icon
// comes next, and the toolkit's own (fallback_icon.h) last.
//
// The user's icon theme is the one GTK programs use, from gtk-icon-theme-name in
// $XDG_CONFIG_HOME/gtk-3.0/settings.ini, else gtk-4.0's; without one, hicolor alone.
//
// For a display of a larger device scale (SetFinerSide), each icon carries a finer picture: the
// theme's icon nearest that many device pixels (or the same absolute file), an SVG rendered at
// that size (icon_image.h).
//
// Results, found or not, are kept per app_id (up to MAX_CACHED_APPS; then the cache starts
// afresh, so that clients inventing app_ids cost a bounded amount of memory), until the finer
// side changes. Icons installed after a lookup are not seen. Not thread-safe: the backend's
// reader thread owns it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "images/icon_pixels.h"
#include "xdg/desktop_entries.h"
#include "xdg/icon_theme.h"
#include "xdg/xdg_paths.h"

namespace os::xdg {

inline constexpr size_t MAX_CACHED_APPS = 256;
// The icon name themes give the generic icon of a program.
inline constexpr char GENERIC_APP_ICON[] = "application-x-executable";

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
  // The icon of the first of `names` (empty ones skipped) that has one, else Generic(): never
  // null.
  std::shared_ptr<const IconPixels> ForWindow(std::initializer_list<std::string_view> names);
  // The theme's generic application icon (GENERIC_APP_ICON), else fallback_icon(); looked up
  // once.
  std::shared_ptr<const IconPixels> Generic();

  // The device pixels an icon's side takes on the display's largest scale; at most
  // WINDOW_ICON_SIDE (the default): icons come without finer pictures. True when it changed,
  // and with it every icon found from now on.
  bool SetFinerSide(int side);

 private:
  std::shared_ptr<const IconPixels> Look(const std::string& appId);
  std::shared_ptr<const IconPixels> Named(const std::string& name);
  // `icon` with the finer picture from `file`, when there is one.
  std::shared_ptr<const IconPixels> WithFiner(std::shared_ptr<const IconPixels> icon,
                                              const std::optional<std::string>& file);

  DesktopEntries m_entries;
  IconThemes m_themes;
  std::map<std::string, std::shared_ptr<const IconPixels>> m_cache;
  std::shared_ptr<const IconPixels> m_generic;
  int m_finerSide = 0;
};

}  // namespace os::xdg
