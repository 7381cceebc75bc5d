// os::Resources: finds the resource archive in a file and serves streams over its entries.
#include "storage/resources.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "core/status.h"
#include "storage/elf_section.h"
#include "storage/read_bytes.h"
#include "storage/resource_archive.h"
#include "storage/resource_stream.h"

namespace os {

namespace {

uint64_t file_size(SeekableIO& file) {
  off_t size = file.GetSize();
  if (size < 0) {
    int error = static_cast<int>(-size);
    throw errno_exception(
        std::string("resources: cannot get the file size: ") + std::strerror(error), error);
  }
  return static_cast<uint64_t>(size);
}

// Where the archive lies in the file; nothing for an ELF file without resources.
std::optional<storage::ByteRange> locate_archive(SeekableIO& file, uint64_t size) {
  constexpr size_t kProbe = 4;
  if (size < kProbe) storage::throw_corrupt("resources", "file too short");
  std::vector<uint8_t> start = storage::read_bytes(file, 0, kProbe, "resources");
  if (storage::is_elf(start))
    return storage::find_elf_section(file, size, storage::kResourceSection);
  if (storage::is_archive(start)) return storage::ByteRange{0, size};
  storage::throw_corrupt("resources", "neither an ELF file nor a resource archive");
}

}  // namespace

Resources::Resources(SeekableIO* file) : m_file(file) {
  if (!file) throw errno_exception("resources: no file", EINVAL);
  std::optional<storage::ByteRange> archive = locate_archive(*file, file_size(*file));
  if (!archive) return;
  for (storage::ResourceEntry& e : storage::read_archive_index(*file, *archive)) {
    m_list.push_back({String(std::move(e.name)), String(std::move(e.type)), e.data.size});
    // Both lie within the file, which locate_archive and read_archive_index checked.
    m_ranges.push_back({archive->offset + e.data.offset, e.data.size});
  }
}

Resources::~Resources() = default;

SeekableIO* Resources::GetResourceStream(const String& name) {
  for (size_t i = 0; i < m_list.size(); ++i) {
    if (m_list[i].name == name) return new ResourceStream(m_file, m_ranges[i]);
  }
  return nullptr;
}

}  // namespace os
