// Reading and checking the header and index of a resource archive.
#include "storage/resource_archive.h"

#include <algorithm>
#include <cerrno>
#include <set>

#include "core/status.h"
#include "storage/byte_reader.h"
#include "storage/read_bytes.h"

namespace os::storage {

namespace {

// Reads an archive's index in two steps. The fixed-size header comes first, and its checked index
// size then sets the length of the second read. A single cursor walks that index, each parse_entry
// call leaving it at the next entry. Offsets in entries count from the start of the archive, so
// they are checked against the archive's size and not the file's. The resource data itself is not
// read.
constexpr std::string_view kWhat = "resource archive";

struct ArchiveHeader {
  uint32_t count = 0;
  uint32_t index_size = 0;
};

ArchiveHeader parse_header(std::span<const uint8_t> bytes, uint64_t archive_size) {
  ByteReader r(bytes, "resource archive header");
  if (!is_archive(r.Bytes(sizeof kArchiveMagic))) throw_corrupt(kWhat, "bad magic number");
  uint16_t version = r.U16();
  if (version != kArchiveVersion) {
    throw errno_exception("resource archive: unsupported version " + std::to_string(version),
                          ENOTSUP);
  }
  if (r.U16() != 0) throw_corrupt(kWhat, "unknown flags");
  ArchiveHeader h;
  h.count = r.U32();
  h.index_size = r.U32();
  if (h.index_size > kMaxArchiveIndex) throw_corrupt(kWhat, "index too large");
  // Runs before the index is read, so an index size that reaches past the archive does not lead to
  // an allocation.
  require_within(kArchiveHeaderSize, h.index_size, archive_size, "resource archive index");
  // Each entry takes at least its fixed part and a one-byte name.
  if (h.count > h.index_size / (kArchiveEntryFixedSize + 1)) {
    // The smallest entry takes 13 bytes, so an index of 26 bytes holds at most 2, and a count of 3
    // throws before it can size the entry list.
    throw_corrupt(kWhat, std::to_string(h.count) + " entries do not fit in the index");
  }
  return h;
}

ResourceEntry parse_entry(ByteReader& r, uint64_t data_start, uint64_t archive_size) {
  ResourceEntry e;
  e.data.offset = r.U32();
  e.data.size = r.U32();
  // Both lengths precede both strings in the file, so the two are read before either string. A
  // length that runs past the index makes the reader throw.
  uint16_t name_length = r.U16();
  uint16_t type_length = r.U16();
  std::span<const uint8_t> name = r.Bytes(name_length);
  std::span<const uint8_t> type = r.Bytes(type_length);
  e.name.assign(name.begin(), name.end());
  e.type.assign(type.begin(), type.end());
  if (auto problem = naming_problem(e.name, e.type)) throw_corrupt(kWhat, *problem);
  std::string what = "data of resource \"" + e.name + "\"";
  // With an index of 40 bytes the data area starts at 56: offset 56 is accepted and 55 is not,
  // even for a resource of size 0.
  if (e.data.offset < data_start) throw_corrupt(what, "overlaps the index");
  require_within(e.data.offset, e.data.size, archive_size, what);
  return e;
}

}  // namespace

bool is_archive(std::span<const uint8_t> start) {
  return start.size() >= sizeof kArchiveMagic &&
         std::equal(kArchiveMagic, kArchiveMagic + sizeof kArchiveMagic, start.begin());
}

// Returns the first problem found. An empty type is allowed, an empty name is not.
std::optional<std::string> naming_problem(std::string_view name, std::string_view type) {
  if (name.empty()) return "empty resource name";
  if (name.size() > kMaxResourceName) return "resource name longer than 255 bytes";
  if (type.size() > kMaxResourceType) return "resource type longer than 255 bytes";
  if (name.find('\0') != std::string_view::npos) return "NUL byte in resource name";
  if (type.find('\0') != std::string_view::npos) return "NUL byte in resource type";
  return std::nullopt;
}

std::vector<ResourceEntry> read_archive_index(SeekableIO& io, ByteRange archive) {
  require_within(0, kArchiveHeaderSize, archive.size, "resource archive header");
  ArchiveHeader h =
      parse_header(read_bytes(io, archive.offset, kArchiveHeaderSize, kWhat), archive.size);
  std::vector<uint8_t> index =
      read_bytes(io, archive.offset + kArchiveHeaderSize, h.index_size, "resource archive index");

  ByteReader r(index, "resource archive index");
  uint64_t data_start = kArchiveHeaderSize + h.index_size;
  std::vector<ResourceEntry> entries;
  entries.reserve(h.count);
  std::set<std::string> names;
  for (uint32_t i = 0; i < h.count; ++i) {
    entries.push_back(parse_entry(r, data_start, archive.size));
    // insert reports false for a name already in the set. The type plays no part, so one name with
    // two types is refused as well.
    if (!names.insert(entries.back().name).second) {
      throw_corrupt(kWhat, "resource \"" + entries.back().name + "\" appears twice");
    }
  }
  // Entries that need more than the index throw in the reader; bytes left over are caught here, so
  // the stated size has to match exactly.
  if (r.Remaining() != 0) throw_corrupt(kWhat, "index size does not match its entries");
  return entries;
}

}  // namespace os::storage
