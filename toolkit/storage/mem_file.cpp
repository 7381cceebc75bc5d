// os::MemFile: positional reads and writes over a byte vector.
#include "storage/mem_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "storage/byte_range.h"
#include "storage/seek_target.h"

namespace os {

// Keeps a file in a byte vector, with the sequential calls built on the positional ones. Read and
// Write work at m_pos and then advance it by the bytes moved, so a failed transfer leaves it in
// place. ReadPos and WritePos do not touch m_pos.
ssize_t MemFile::Read(void* buffer, size_t size) {
  ssize_t got = ReadPos(m_pos, buffer, size);
  if (got > 0) m_pos += got;
  return got;
}

ssize_t MemFile::Write(const void* buffer, size_t size) {
  ssize_t put = WritePos(m_pos, buffer, size);
  if (put > 0) m_pos += put;
  return put;
}

ssize_t MemFile::ReadPos(off_t pos, void* buffer, size_t size) {
  if (pos < 0) return -EINVAL;
  uint64_t start = static_cast<uint64_t>(pos);
  // Keeps the subtraction below from wrapping. With 10 bytes stored, reading 8 at position 6
  // yields 4.
  if (start >= m_bytes.size()) return 0;
  size_t count = std::min<uint64_t>(size, m_bytes.size() - start);
  std::memcpy(buffer, m_bytes.data() + start, count);
  return static_cast<ssize_t>(count);
}

ssize_t MemFile::WritePos(off_t pos, const void* buffer, size_t size) {
  if (pos < 0) return -EINVAL;
  uint64_t start = static_cast<uint64_t>(pos);
  // Once this holds, start + size cannot overflow. A write that would cross the limit is refused
  // whole, not shortened.
  if (!storage::fits_within(start, size, MAX_SIZE)) return -EFBIG;
  if (start + size > m_bytes.size()) m_bytes.resize(start + size);
  if (size > 0) std::memcpy(m_bytes.data() + start, buffer, size);
  return static_cast<ssize_t>(size);
}

off_t MemFile::Seek(off_t pos, int mode) {
  off_t target = storage::seek_target(m_pos, GetSize(), pos, mode);
  // A negative target is returned as the error and leaves the position unchanged.
  if (target >= 0) m_pos = target;
  return target;
}

}  // namespace os
