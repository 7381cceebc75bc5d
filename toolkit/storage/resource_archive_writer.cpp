// Lays out resource archives in the format of storage/resource_archive.h.
#include "storage/resource_archive_writer.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "core/status.h"
#include "storage/resource_archive.h"

namespace os {

namespace {

void put_le(std::vector<uint8_t>& out, uint64_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void put_bytes(std::vector<uint8_t>& out, const auto& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

uint64_t entry_size(const std::string& name, const std::string& type) {
  return storage::kArchiveEntryFixedSize + name.size() + type.size();
}

}  // namespace

void ResourceArchiveWriter::Add(const String& name, const String& type, std::vector<uint8_t> data) {
  if (auto problem = storage::naming_problem(name, type)) {
    throw errno_exception("cannot add resource \"" + name.str() + "\": " + *problem, EINVAL);
  }
  if (std::any_of(m_items.begin(), m_items.end(), [&](const Item& i) { return i.name == name; })) {
    throw errno_exception("resource \"" + name.str() + "\" added twice", EEXIST);
  }
  // Sizes are bounded (names 255 bytes, data by memory), so these sums cannot overflow 64 bits.
  uint64_t index = IndexSize() + entry_size(name.str(), type.str());
  uint64_t total = storage::kArchiveHeaderSize + index + DataSize() + data.size();
  if (index > storage::kMaxArchiveIndex || total > std::numeric_limits<uint32_t>::max()) {
    throw errno_exception("resource \"" + name.str() + "\" makes the archive too large", EFBIG);
  }
  m_items.push_back({name.str(), type.str(), std::move(data)});
}

uint64_t ResourceArchiveWriter::IndexSize() const {
  uint64_t size = 0;
  for (const Item& item : m_items) size += entry_size(item.name, item.type);
  return size;
}

uint64_t ResourceArchiveWriter::DataSize() const {
  uint64_t size = 0;
  for (const Item& item : m_items) size += item.data.size();
  return size;
}

std::vector<uint8_t> ResourceArchiveWriter::Build() const {
  uint64_t index_size = IndexSize();
  std::vector<uint8_t> out;
  out.reserve(storage::kArchiveHeaderSize + index_size + DataSize());
  put_bytes(out, storage::kArchiveMagic);
  put_le(out, storage::kArchiveVersion, 2);
  put_le(out, 0, 2);
  put_le(out, m_items.size(), 4);
  put_le(out, index_size, 4);
  uint64_t offset = storage::kArchiveHeaderSize + index_size;
  for (const Item& item : m_items) {
    put_le(out, offset, 4);
    put_le(out, item.data.size(), 4);
    put_le(out, item.name.size(), 2);
    put_le(out, item.type.size(), 2);
    put_bytes(out, item.name);
    put_bytes(out, item.type);
    offset += item.data.size();
  }
  for (const Item& item : m_items) put_bytes(out, item.data);
  return out;
}

}  // namespace os
