// DesktopEntries: the icon that an application's desktop entry names, found by the app_id that
// a Wayland client gives its toplevels, as bars on Wayland find it. Candidates in order, each
// searched through the data folders' "applications" subfolders in their order of precedence:
// "<app_id>.desktop", "<app_id in lower case>.desktop", then any entry whose StartupWMClass is
// the app_id (programs whose app_id differs from their entry's name often set it). The first
// candidate with an Icon= wins.
//
// Bounded: entries are read up to MAX_ENTRY_BYTES; the StartupWMClass search reads at most
// MAX_ENTRIES_PER_DIR entries of each folder, once, on the first lookup that needs it. Each
// folder is listed once, and only entries it holds are opened, so an app_id without an entry
// costs no file operation after the first lookup (entries installed later are seen by a new
// DesktopEntries). Not thread-safe.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace os::xdg {

inline constexpr size_t MAX_ENTRY_BYTES = 64 * 1024;
inline constexpr size_t MAX_ENTRIES_PER_DIR = 4096;

class DesktopEntries {
 public:
  explicit DesktopEntries(std::vector<std::string> dataDirs);

  // The Icon= value (a name or an absolute path, as the entry gives it); nothing when no entry
  // names one, or the app_id is no plain file name (small_file.h).
  std::optional<std::string> IconOf(const std::string& appId);

 private:
  std::optional<std::string> IconOfEntryNamed(const std::string& fileName);
  const std::map<std::string, std::string>& ByWmClass();
  // The names in each folder's "applications", read on first use.
  const std::vector<std::vector<std::string>>& Listings();

  const std::vector<std::string> m_dirs;
  std::optional<std::vector<std::vector<std::string>>> m_listings;
  // StartupWMClass -> Icon, of the first entry that names each class.
  std::optional<std::map<std::string, std::string>> m_byWmClass;
};

}  // namespace os::xdg
