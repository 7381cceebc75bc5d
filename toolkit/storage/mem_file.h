// os::MemFile: a SeekableIO over bytes held in memory, growing as it is written.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "storage/streams.h"

namespace os {

class MemFile : public SeekableIO {
 public:
  // A file grows to at most this many bytes; writes past it fail with -EFBIG.
  static constexpr uint64_t MAX_SIZE = uint64_t{1} << 30;

  MemFile() = default;
  explicit MemFile(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

  ssize_t Read(void* buffer, size_t size) override;
  ssize_t Write(const void* buffer, size_t size) override;
  // Reads at or past the end return 0; writes past the end fill the gap with zeros.
  ssize_t ReadPos(off_t pos, void* buffer, size_t size) override;
  ssize_t WritePos(off_t pos, const void* buffer, size_t size) override;
  // Positions past the end are allowed (as with files); negative ones give -EINVAL.
  off_t Seek(off_t pos, int mode) override;
  off_t GetSize() override { return static_cast<off_t>(m_bytes.size()); }

  std::span<const uint8_t> GetBytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
  off_t m_pos = 0;
};

}  // namespace os
