// Application icons by app_id, cached.
#include "xdg/app_icons.h"

#include <string_view>

#include "platform/window_notification.h"
#include "xdg/fallback_icon.h"
#include "xdg/icon_image.h"
#include "xdg/key_file.h"
#include "xdg/small_file.h"

namespace os::xdg {
namespace {

// A GTK settings file is a few lines; anything much larger is not one.
constexpr size_t MAX_SETTINGS_BYTES = 64 * 1024;

// Icon= names given with an extension (an old habit) are looked up without it.
std::string without_image_extension(const std::string& name) {
  // At most one extension is removed: "viewer.png" becomes "viewer", but "a.svg.png" becomes
  // "a.svg".
  for (const std::string_view extension : {".png", ".svg", ".xpm"}) {
    if (has_extension(name, extension)) return name.substr(0, name.size() - extension.size());
  }
  return name;
}

}  // namespace

std::string user_icon_theme(const XdgPaths& paths) {
  if (paths.configHome.empty()) return {};
  for (const char* settings : {"/gtk-3.0/settings.ini", "/gtk-4.0/settings.ini"}) {
    const auto text = read_small_file(paths.configHome + settings, MAX_SETTINGS_BYTES);
    // A file that cannot be read, like one with a missing or empty theme name, only passes the
    // search on to the next.
    if (!text) continue;
    const auto theme = KeyFile(*text).Get("Settings", "gtk-icon-theme-name");
    if (theme && !theme->empty()) return *theme;
  }
  return {};
}

AppIcons::AppIcons(const XdgPaths& paths, std::string theme)
    : m_entries(paths.dataDirs), m_themes(paths, std::move(theme)) {}

std::unique_ptr<AppIcons> AppIcons::FromEnvironment(const Environment& environment) {
  const XdgPaths paths = xdg_paths(environment);
  return std::make_unique<AppIcons>(paths, user_icon_theme(paths));
}

std::shared_ptr<const IconPixels> AppIcons::Find(const std::string& appId) {
  if (auto it = m_cache.find(appId); it != m_cache.end()) return it->second;
  // This drops only the cache's references; icons already handed out live on through their shared
  // pointers.
  if (m_cache.size() >= MAX_CACHED_APPS) m_cache.clear();
  // A null result is stored too, so a miss is not searched for again. Look runs before the entry
  // is created, so an exception from it leaves no entry behind.
  return m_cache[appId] = Look(appId);
}

std::shared_ptr<const IconPixels> AppIcons::ForWindow(
    std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (name.empty()) continue;
    if (auto icon = Find(std::string(name))) return icon;
  }
  return Generic();
}

std::shared_ptr<const IconPixels> AppIcons::Generic() {
  if (!m_generic) m_generic = Named(GENERIC_APP_ICON);
  // The fallback brings its own finer picture, so it does not pass through WithFiner.
  if (!m_generic) m_generic = fallback_icon(m_finerSide);
  return m_generic;
}

bool AppIcons::SetFinerSide(int side) {
  // All sides up to WINDOW_ICON_SIDE count as 0, so a change among them keeps the cache and
  // returns false.
  side = side > WINDOW_ICON_SIDE ? side : 0;
  if (side == m_finerSide) return false;
  m_finerSide = side;
  // Cached icons carry finer pictures for the old side, and cached misses go with them; the
  // generic icon is dropped for the same reason.
  m_cache.clear();
  m_generic.reset();
  return true;
}

std::shared_ptr<const IconPixels> AppIcons::WithFiner(std::shared_ptr<const IconPixels> icon,
                                                      const std::optional<std::string>& file) {
  // The finer picture is optional: when it cannot be had, the plain icon is returned unchanged.
  if (!icon || !m_finerSide || !file) return icon;
  std::shared_ptr<const IconPixels> finer = load_finer_icon_file(*file, m_finerSide);
  if (!finer) return icon;
  // The icon is const and may be shared, so the finer picture is attached to a copy.
  IconPixels both = *icon;
  both.finer = {std::move(finer)};
  return std::make_shared<const IconPixels>(std::move(both));
}

std::shared_ptr<const IconPixels> AppIcons::Named(const std::string& name) {
  const std::string bare = without_image_extension(name);
  // Decides whether there is an icon at all: without a file for the normal size, the finer size is
  // not searched.
  const std::optional<std::string> file = m_themes.Find(bare, WINDOW_ICON_SIDE);
  if (!file) return nullptr;
  // The theme's folder for the device size may hold another file (a larger PNG, an SVG).
  return WithFiner(load_icon_file(*file), m_finerSide ? m_themes.Find(bare, m_finerSide) : file);
}

std::shared_ptr<const IconPixels> AppIcons::Look(const std::string& appId) {
  if (const std::optional<std::string> icon = m_entries.IconOf(appId)) {
    // IconOf never returns an empty string, so front() has a character to read. An absolute path
    // serves both sizes, while a name is looked up in the themes for each.
    const auto found =
        icon->front() == '/' ? WithFiner(load_icon_file(*icon), *icon) : Named(*icon);
    if (found) return found;
  }
  // Also reached when the entry names an icon that could not be loaded.
  return Named(appId);
}

}  // namespace os::xdg
