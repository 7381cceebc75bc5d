// Reading the small text and image files that icon lookup needs (desktop entries, theme indexes,
// icons) without trusting them: only regular files, only up to a size, never blocking on a FIFO.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace os::xdg {

// The whole file, or nothing when it cannot be opened, is no regular file, or is larger than
// `maxBytes`.
std::optional<std::string> read_small_file(const std::string& path, size_t maxBytes);
// Whether `name` can stand for a file inside a folder without leading out of it: not empty, at
// most 255 bytes, no "/" or NUL, not starting with "." (so neither "." nor "..").
bool plain_file_name(std::string_view name);
// Whether the file name ends in `extension` (".png"), in any case.
bool has_extension(std::string_view path, std::string_view extension);
// Whether `path` names a regular file (following symbolic links).
bool is_regular_file(const std::string& path);

}  // namespace os::xdg
