// The resource archive format: the index of named, typed byte blobs attached to an executable.
//
// An archive is one block of bytes, in an executable the contents of its ELF section
// ".aresources". All integers are little-endian. Version 1 reads:
//
//   offset  size  field
//   0       4     magic "TRVA"
//   4       2     version, 1
//   6       2     flags, 0 (a reader rejects other values, so that later versions can use them)
//   8       4     count, the number of entries
//   12      4     index size, the number of bytes of entries that follow the header
//   16      ...   `count` entries, back to back, together exactly `index size` bytes:
//                   u32 offset of the data, from the start of the archive
//                   u32 size of the data in bytes
//                   u16 name length, 1 to kMaxResourceName
//                   u16 type length, 0 to kMaxResourceType
//                   the name (UTF-8, no NUL bytes; unique within the archive)
//                   the type (a MIME type such as "image/png", no NUL bytes)
//   16 + index size   the data of the resources, each inside the archive and after the index
//
// The writer stores data in entry order without padding; readers accept any placement inside the
// data area, overlaps included.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/byte_range.h"
#include "storage/streams.h"

namespace os::storage {

inline constexpr uint8_t kArchiveMagic[4] = {'T', 'R', 'V', 'A'};
inline constexpr uint16_t kArchiveVersion = 1;
inline constexpr size_t kArchiveHeaderSize = 16;
inline constexpr size_t kArchiveEntryFixedSize = 12;
inline constexpr size_t kMaxResourceName = 255;
inline constexpr size_t kMaxResourceType = 255;
// Readers refuse larger indexes, which no real archive needs, so that a corrupt size cannot make
// them allocate much.
inline constexpr uint32_t kMaxArchiveIndex = 1 << 24;
inline constexpr char kResourceSection[] = ".aresources";

struct ResourceEntry {
  std::string name;
  std::string type;
  ByteRange data;  // relative to the start of the archive
};

// True when `start` begins with the archive magic.
bool is_archive(std::span<const uint8_t> start);

// Why `name` and `type` cannot name a resource, or nothing when they can. Shared by the writer and
// the reader so that both apply the same rules.
std::optional<std::string> naming_problem(std::string_view name, std::string_view type);

// Reads and checks the header and index of the archive occupying `archive` in `io`. Throws
// errno_exception saying what is wrong: EBADMSG for a corrupt archive, ENOTSUP for an unknown
// version, or the error of a failed read.
std::vector<ResourceEntry> read_archive_index(SeekableIO& io, ByteRange archive);

}  // namespace os::storage
