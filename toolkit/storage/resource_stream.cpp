// os::ResourceStream: reads clipped to a window of the underlying file.
#include "storage/resource_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "storage/seek_target.h"

namespace os {

ssize_t ResourceStream::Read(void* buffer, size_t size) {
  ssize_t got = ReadPos(m_pos, buffer, size);
  if (got > 0) m_pos += got;
  return got;
}

ssize_t ResourceStream::Write(const void*, size_t) {
  return -EBADF;
}

ssize_t ResourceStream::WritePos(off_t, const void*, size_t) {
  return -EBADF;
}

ssize_t ResourceStream::ReadPos(off_t pos, void* buffer, size_t size) {
  if (pos < 0) return -EINVAL;
  uint64_t start = static_cast<uint64_t>(pos);
  if (start >= m_range.size) return 0;
  // The range was checked against the file's size, so offset + start cannot overflow.
  uint64_t wanted = std::min<uint64_t>(size, m_range.size - start);
  uint64_t done = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (done < wanted) {
    ssize_t got = m_file->ReadPos(static_cast<off_t>(m_range.offset + start + done), bytes + done,
                                  wanted - done);
    if (got < 0) return got;
    if (got == 0) break;  // the file shrank since the archive was read
    done += static_cast<uint64_t>(got);
  }
  return static_cast<ssize_t>(done);
}

off_t ResourceStream::Seek(off_t pos, int mode) {
  off_t target = storage::seek_target(m_pos, GetSize(), pos, mode);
  if (target >= 0) m_pos = target;
  return target;
}

}  // namespace os
