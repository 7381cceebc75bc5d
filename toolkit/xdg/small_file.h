// Reading the small text and image files that icon lookup needs (desktop entries, theme indexes,
// icons) without trusting them: only regular files, only up to a size, never blocking on a FIFO;
// and listing the folders they lie in, so that a lookup asks the file system once per folder
// rather than once per candidate.
//
// Every call here that names a path (an open, a stat, a folder listing) counts as one file
// operation in a process-wide counter, so that benchmarks and tests can tell what lookups cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os::xdg {

inline constexpr size_t MAX_FOLDER_NAMES = 65536;

// The whole file, or nothing when it cannot be opened, is no regular file, or is larger than
// `maxBytes`.
std::optional<std::string> read_small_file(const std::string& path, size_t maxBytes);
// Whether `name` can stand for a file inside a folder without leading out of it: not empty, at
// most 255 bytes, no "/" or NUL, not starting with "." (so neither "." nor "..").
bool plain_file_name(std::string_view name);
// Whether the file name ends in `extension` (".png"), in any case.
bool has_extension(std::string_view path, std::string_view extension);
// The names in a folder (files and subfolders, not "." and ".."), sorted, at most
// MAX_FOLDER_NAMES of them; nothing when the folder cannot be read.
std::optional<std::vector<std::string>> list_folder(const std::string& path);
// Whether a sorted listing holds `name`.
bool listed(const std::vector<std::string>& names, const std::string& name);
// The file operations made through these functions so far, by any thread.
uint64_t file_operations();

}  // namespace os::xdg
