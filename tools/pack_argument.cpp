// Parsing of the packer's NAME=FILE[:TYPE] arguments.
#include "pack_argument.h"

#include "storage/resource_archive_writer.h"

namespace tarvo_resources {

// Cuts the argument at its first '=', then decides whether a last ':' in the remainder starts a
// type or belongs to the path.
std::optional<PackArgument> parse_pack_argument(
    std::string_view argument, const std::function<bool(const std::string&)>& exists) {
  size_t equals = argument.find('=');
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  PackArgument result{std::string(argument.substr(0, equals)),
                      std::string(argument.substr(equals + 1)), os::RESOURCE_TYPE_DEFAULT};
  size_t colon = result.path.rfind(':');
  // For "logo=a.png:image/png", if no file "a.png:image/png" exists, the path becomes "a.png" and
  // the type "image/png".
  if (colon != std::string::npos && !exists(result.path)) {
    result.type = result.path.substr(colon + 1);
    result.path.resize(colon);
  }
  if (result.path.empty()) return std::nullopt;
  return result;
}

}  // namespace tarvo_resources
