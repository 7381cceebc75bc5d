// parse_pack_argument: splits a packer argument NAME=FILE[:TYPE] into its parts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo_resources {

struct PackArgument {
  std::string name;
  std::string path;
  std::string type;
};

// Splits `argument` at its first '='. What follows is the file, optionally followed by ':' and a
// type; when the whole of it names an existing file (as `exists` says) it is taken as the file, so
// that paths containing ':' work without a type. A missing type is "application/octet-stream".
// Returns nothing when there is no '=', no name or no file.
std::optional<PackArgument> parse_pack_argument(
    std::string_view argument, const std::function<bool(const std::string&)>& exists);

}  // namespace tarvo_resources
