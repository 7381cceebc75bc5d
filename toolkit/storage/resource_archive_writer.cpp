// Lays out resource archives in the format of storage/resource_archive.h.
#include "storage/resource_archive_writer.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "core/status.h"
#include "storage/resource_archive.h"

namespace os {

namespace {

// Fills a buffer allocated at its final size, front to back.
class Output {
 public:
  explicit Output(size_t size) : m_bytes(size) {}
  // Writes the low `bytes` bytes of `value`, least significant first: Le(0x0102, 2) appends 02 01.
  // Higher bits are dropped silently, so the caller must know that the value fits its field.
  // Nothing checks m_at against the buffer, so the size given to the constructor must cover all
  // calls.
  void Le(uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) m_bytes[m_at++] = static_cast<uint8_t>(value >> (8 * i));
  }
  void Bytes(const void* data, size_t size) {
    // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
    if (size > 0) std::memcpy(m_bytes.data() + m_at, data, size);
    m_at += size;
  }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
  size_t m_at = 0;
};

// Must equal what Build writes per item, since the buffer size and the first data offset come from
// these sums.
uint64_t entry_size(const std::string& name, const std::string& type) {
  return storage::kArchiveEntryFixedSize + name.size() + type.size();
}

}  // namespace

void ResourceArchiveWriter::Add(const String& name, const String& type, std::vector<uint8_t> data) {
  if (auto problem = storage::naming_problem(name, type)) {
    throw errno_exception("cannot add resource \"" + name.str() + "\": " + *problem, EINVAL);
  }
  if (m_names.count(name.str())) {
    throw errno_exception("resource \"" + name.str() + "\" added twice", EEXIST);
  }
  // Sizes are bounded (names 255 bytes, data by memory), so these sums cannot overflow 64 bits.
  uint64_t index_size = m_index_size + entry_size(name.str(), type.str());
  uint64_t data_size = m_data_size + data.size();
  uint64_t total = storage::kArchiveHeaderSize + index_size + data_size;
  // No offset or size that Build writes exceeds the total, so this one limit makes them all fit
  // their 4-byte fields.
  if (index_size > storage::kMaxArchiveIndex || total > std::numeric_limits<uint32_t>::max()) {
    throw errno_exception("resource \"" + name.str() + "\" makes the archive too large", EFBIG);
  }
  // Members change only after the checks, so a rejected resource leaves the writer as it was.
  m_names.insert(name.str());
  m_items.push_back({name.str(), type.str(), std::move(data)});
  m_index_size = index_size;
  m_data_size = data_size;
}

std::vector<uint8_t> ResourceArchiveWriter::Build() const {
  Output out(storage::kArchiveHeaderSize + m_index_size + m_data_size);
  out.Bytes(storage::kArchiveMagic, sizeof storage::kArchiveMagic);
  out.Le(storage::kArchiveVersion, 2);
  out.Le(0, 2);
  out.Le(m_items.size(), 4);
  out.Le(m_index_size, 4);
  // Offsets count from the start of the archive, not of the data. With items of 10 and 5 bytes,
  // the second lies 10 after the first.
  uint64_t offset = storage::kArchiveHeaderSize + m_index_size;
  for (const Item& item : m_items) {
    out.Le(offset, 4);
    out.Le(item.data.size(), 4);
    out.Le(item.name.size(), 2);
    out.Le(item.type.size(), 2);
    out.Bytes(item.name.data(), item.name.size());
    out.Bytes(item.type.data(), item.type.size());
    offset += item.data.size();
  }
  // Must follow the same order as the index loop, which assigned the offsets by it.
  for (const Item& item : m_items) out.Bytes(item.data.data(), item.data.size());
  return out.Take();
}

}  // namespace os
