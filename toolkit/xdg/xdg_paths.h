// XdgPaths: the folders where desktop entries, icons and user settings live, from the XDG base
// directory variables and their documented defaults:
//   data folders: $XDG_DATA_HOME (default ~/.local/share), then $XDG_DATA_DIRS (default
//                 /usr/local/share:/usr/share), in that order of precedence;
//   config home:  $XDG_CONFIG_HOME (default ~/.config).
// Relative paths in the variables are invalid by that standard and left out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace os::xdg {

// The value of an environment variable, or nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
std::optional<std::string> process_environment(const char* name);

struct XdgPaths {
  std::string home;                   // $HOME; empty when not set
  std::vector<std::string> dataDirs;  // without a trailing slash
  std::string configHome;             // empty when neither it nor $HOME is set
};

XdgPaths xdg_paths(const Environment& environment);

}  // namespace os::xdg
