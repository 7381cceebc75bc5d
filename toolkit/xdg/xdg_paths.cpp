// The XDG base directories.
#include "xdg/xdg_paths.h"

#include <cstdlib>
#include <string_view>

namespace os::xdg {
namespace {

// More data folders than anyone configures; the rest of a runaway variable is ignored.
constexpr size_t MAX_DATA_DIRS = 32;

bool absolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

std::string without_trailing_slash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // A lone "/" stays as it is, while "/usr/share//" becomes "/usr/share".
  return path;
}

// The variable's value when it is set to an absolute path, else `fallback` below $HOME.
std::string base_dir(const Environment& environment, const char* name, const std::string& home,
                     const char* fallback) {
  const std::optional<std::string> value = environment(name);
  if (value && absolute(*value)) return without_trailing_slash(*value);
  // Without a home there is nothing to put the fallback under, so the result is empty and callers
  // must check for that.
  return home.empty() ? std::string() : home + fallback;
}

}  // namespace

std::optional<std::string> process_environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  // Copied, because a later change to the environment may overwrite the string getenv points to.
  return std::string(value);
}

XdgPaths xdg_paths(const Environment& environment) {
  XdgPaths paths;
  const std::optional<std::string> home = environment("HOME");
  if (home && absolute(*home)) paths.home = without_trailing_slash(*home);
  paths.configHome = base_dir(environment, "XDG_CONFIG_HOME", paths.home, "/.config");

  const std::string dataHome = base_dir(environment, "XDG_DATA_HOME", paths.home, "/.local/share");
  // Goes in first, so the user's own data folder takes precedence over the system ones.
  if (!dataHome.empty()) paths.dataDirs.push_back(dataHome);
  std::optional<std::string> dirs = environment("XDG_DATA_DIRS");
  // A variable set to nothing counts as unset.
  if (!dirs || dirs->empty()) dirs = "/usr/local/share/:/usr/share/";
  std::string_view rest = *dirs;
  // The limit includes the data home added above.
  while (!rest.empty() && paths.dataDirs.size() < MAX_DATA_DIRS) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // Also drops the empty items that doubled colons make: "/a::b:/c" yields "/a" and "/c".
    if (absolute(dir)) paths.dataDirs.push_back(without_trailing_slash(std::string(dir)));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return paths;
}

}  // namespace os::xdg
