// KeyFile: the groups and keys of a file in the desktop entry format ("[Group]" lines, then
// "Key=Value" lines), as desktop entries, icon theme indexes and GTK's settings.ini use it.
// Comments, blank lines and lines that are neither are skipped; the first value of a key wins.
// Localised keys ("Name[fi]") are keys of their own, which callers simply do not ask for.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os::xdg {

class KeyFile {
 public:
  explicit KeyFile(std::string_view text);

  // The value, with the spaces around it removed; nothing when the group or key is missing.
  std::optional<std::string> Get(const std::string& group, const std::string& key) const;
  // A list value split at commas (as Directories= and Inherits= are), empty items left out.
  std::vector<std::string> GetList(const std::string& group, const std::string& key) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> m_groups;
};

// An int value; nothing when missing or not a decimal number within [-1e9, 1e9].
std::optional<int> parse_int(const std::optional<std::string>& value);

}  // namespace os::xdg
