// Byte stream interfaces: StreamableIO reads and writes in sequence, SeekableIO adds positions.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace os {

class StreamableIO {
 public:
  virtual ~StreamableIO() = default;
  // Return the number of bytes moved (0 at the end), or a negative errno value on failure.
  virtual ssize_t Read(void* buffer, size_t size) = 0;
  virtual ssize_t Write(const void* buffer, size_t size) = 0;
};

class SeekableIO : public StreamableIO {
 public:
  // Positional access leaves the stream position alone.
  virtual ssize_t ReadPos(off_t pos, void* buffer, size_t size) = 0;
  virtual ssize_t WritePos(off_t pos, const void* buffer, size_t size) = 0;
  // `mode` is SEEK_SET, SEEK_CUR or SEEK_END; returns the new position or a negative errno value.
  virtual off_t Seek(off_t pos, int mode) = 0;
  // Total size in bytes, or a negative errno value.
  virtual off_t GetSize() = 0;
};

}  // namespace os
