// os::ResourceStream: a read-only SeekableIO over one resource's bytes inside a larger file.
#pragma once

#include "storage/byte_range.h"
#include "storage/streams.h"

namespace os {

// Positions are relative to the start of the resource; reads stop at its end (0 there and beyond)
// and never touch the file outside it. Reads use the file's positional calls, so several streams
// over one file do not disturb each other or the file's own position. The file is not owned and
// must outlive the stream.
class ResourceStream : public SeekableIO {
 public:
  ResourceStream(SeekableIO* file, storage::ByteRange range) : m_file(file), m_range(range) {}

  ssize_t Read(void* buffer, size_t size) override;
  // Resources are read-only: writes fail with -EBADF.
  ssize_t Write(const void* buffer, size_t size) override;
  // Fills as much of `buffer` as the resource holds, calling the file as often as needed, so that a
  // short count always means the end of the resource (or an error, returned negative).
  ssize_t ReadPos(off_t pos, void* buffer, size_t size) override;
  ssize_t WritePos(off_t pos, const void* buffer, size_t size) override;
  off_t Seek(off_t pos, int mode) override;
  off_t GetSize() override { return static_cast<off_t>(m_range.size); }

 private:
  SeekableIO* m_file;
  storage::ByteRange m_range;
  off_t m_pos = 0;
};

}  // namespace os
