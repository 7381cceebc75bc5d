// Parsing of desktop-entry-format files.
#include "xdg/key_file.h"

#include <charconv>

namespace os::xdg {
namespace {

// Splits desktop-entry text into groups of keys in one pass, then answers lookups from the maps it
// built. The constructor copies names and values into strings, so the text need not outlive the
// KeyFile. GetList and parse_int work on what Get returns, and a missing key becomes an empty list
// or no number, not an error.
std::string_view trimmed(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end + 1 - begin);
}

}  // namespace

KeyFile::KeyFile(std::string_view text) {
  std::map<std::string, std::string>* group = nullptr;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      // A group name that appears again reopens the same map, so its later keys are added to the
      // earlier ones.
      group = &m_groups[std::string(line.substr(1, line.size() - 2))];
      continue;
    }
    const size_t equals = line.find('=');
    if (!group || equals == std::string_view::npos) continue;
    // emplace leaves an existing key alone, which is what makes the first value win. Only the
    // first '=' splits, so "Exec=a=b" gives the value "a=b".
    group->emplace(std::string(trimmed(line.substr(0, equals))),
                   std::string(trimmed(line.substr(equals + 1))));
  }
}

std::optional<std::string> KeyFile::Get(const std::string& group, const std::string& key) const {
  const auto g = m_groups.find(group);
  if (g == m_groups.end()) return std::nullopt;
  const auto k = g->second.find(key);
  if (k == g->second.end()) return std::nullopt;
  return k->second;
}

std::vector<std::string> KeyFile::GetList(const std::string& group, const std::string& key) const {
  std::vector<std::string> items;
  const std::string value = Get(group, key).value_or("");
  std::string_view rest = value;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view item = trimmed(rest.substr(0, comma));
    if (!item.empty()) items.emplace_back(item);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return items;
}

std::optional<int> parse_int(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  int n = 0;
  const char* end = value->data() + value->size();
  const auto [at, error] = std::from_chars(value->data(), end, n);
  // from_chars stops at the first character that is no digit, so the end check is what rejects
  // "48px". It also takes no leading "+".
  if (error != std::errc() || at != end || n < -1000000000 || n > 1000000000) return std::nullopt;
  return n;
}

}  // namespace os::xdg
