// Finding the icon of an application's desktop entry.
#include "xdg/desktop_entries.h"

#include <algorithm>

#include "xdg/key_file.h"
#include "xdg/small_file.h"

namespace os::xdg {
namespace {

// Maps an app_id to the Icon= value of a desktop entry. IconOf first tries file names through
// IconOfEntryNamed, then the StartupWMClass map that ByWmClass builds. Both work from Listings,
// whose elements share their indices with m_dirs. The listings and the map are filled on first use
// and then kept, so later changes on disk go unnoticed.
constexpr char ENTRY_GROUP[] = "Desktop Entry";
constexpr std::string_view ENTRY_SUFFIX = ".desktop";

std::optional<KeyFile> read_entry(const std::string& path) {
  const std::optional<std::string> text = read_small_file(path, MAX_ENTRY_BYTES);
  if (!text) return std::nullopt;
  return KeyFile(*text);
}

// An Icon= that is set and not empty.
std::optional<std::string> icon_of(const KeyFile& entry) {
  std::optional<std::string> icon = entry.Get(ENTRY_GROUP, "Icon");
  if (icon && icon->empty()) return std::nullopt;
  return icon;
}

// Changes only A to Z, whatever the locale; bytes of UTF-8 sequences pass through unchanged.
std::string ascii_lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
  });
  return s;
}

}  // namespace

DesktopEntries::DesktopEntries(std::vector<std::string> dataDirs) : m_dirs(std::move(dataDirs)) {}

const std::vector<std::vector<std::string>>& DesktopEntries::Listings() {
  if (m_listings) return *m_listings;
  m_listings.emplace();
  for (const std::string& dir : m_dirs) {
    // A folder that cannot be listed still gets an empty listing, which keeps listings[i] matched
    // to m_dirs[i].
    m_listings->push_back(list_folder(dir + "/applications").value_or(std::vector<std::string>{}));
  }
  return *m_listings;
}

std::optional<std::string> DesktopEntries::IconOfEntryNamed(const std::string& fileName) {
  const auto& listings = Listings();
  for (size_t i = 0; i < m_dirs.size(); ++i) {
    if (!listed(listings[i], fileName)) continue;
    // A listed entry that cannot be read does not hide later ones. One that is read without an
    // Icon= ends the search for this file name, and IconOf goes on to its next candidate.
    const std::optional<KeyFile> entry = read_entry(m_dirs[i] + "/applications/" + fileName);
    // The first entry of that name hides the others, as it does for launchers.
    if (entry) return icon_of(*entry);
  }
  return std::nullopt;
}

const std::map<std::string, std::string>& DesktopEntries::ByWmClass() {
  if (m_byWmClass) return *m_byWmClass;
  m_byWmClass.emplace();
  const auto& listings = Listings();
  for (size_t i = 0; i < m_dirs.size(); ++i) {
    // The listing is sorted, so which entry wins does not depend on the file system's order.
    size_t read = 0;
    for (const std::string& name : listings[i]) {
      // The size test skips a file named just ".desktop".
      if (name.size() <= ENTRY_SUFFIX.size() || !name.ends_with(ENTRY_SUFFIX)) continue;
      // Counts names ending in ".desktop", readable or not, and ends only this folder's turn; the
      // next one starts again from 0.
      if (++read > MAX_ENTRIES_PER_DIR) break;
      const std::optional<KeyFile> entry = read_entry(m_dirs[i] + "/applications/" + name);
      if (!entry) continue;
      const std::optional<std::string> wmClass = entry->Get(ENTRY_GROUP, "StartupWMClass");
      const std::optional<std::string> icon = icon_of(*entry);
      // emplace keeps an existing value, so earlier folders win. An entry without an icon is not
      // recorded and leaves its class open to a later one.
      if (wmClass && !wmClass->empty() && icon) m_byWmClass->emplace(*wmClass, *icon);
    }
  }
  return *m_byWmClass;
}

std::optional<std::string> DesktopEntries::IconOf(const std::string& appId) {
  // The app_id becomes part of a path below, so anything but a plain file name is refused before
  // all lookups, the StartupWMClass one included.
  if (!plain_file_name(appId)) return std::nullopt;
  if (auto icon = IconOfEntryNamed(appId + std::string(ENTRY_SUFFIX))) return icon;
  const std::string lower = ascii_lower(appId);
  // An app_id already in lower case would only repeat the search above.
  if (lower != appId) {
    if (auto icon = IconOfEntryNamed(lower + std::string(ENTRY_SUFFIX))) return icon;
  }
  const auto& byWmClass = ByWmClass();
  const auto it = byWmClass.find(appId);
  if (it == byWmClass.end()) return std::nullopt;
  return it->second;
}

}  // namespace os::xdg
