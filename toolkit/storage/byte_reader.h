// ByteReader: a bounded little-endian cursor over bytes read from a file; overruns throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace os::storage {

class ByteReader {
 public:
  // `what` names the structure being read in error messages ("ELF header", "resource index").
  ByteReader(std::span<const uint8_t> bytes, std::string_view what)
      : m_bytes(bytes), m_what(what) {}

  uint8_t U8() { return Take(1)[0]; }
  uint16_t U16() { return static_cast<uint16_t>(Little(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Little(4)); }
  uint64_t U64() { return Little(8); }
  // A 32-bit word for ELF32 files, a 64-bit one for ELF64 files.
  uint64_t Word(bool wide) { return wide ? U64() : U32(); }
  std::span<const uint8_t> Bytes(size_t count) { return Take(count); }
  void Skip(size_t count) { Take(count); }

  size_t Position() const { return m_pos; }
  size_t Remaining() const { return m_bytes.size() - m_pos; }
  const std::string& What() const { return m_what; }

 private:
  // Every read goes through here, so no read can pass the end of the bytes.
  std::span<const uint8_t> Take(size_t count);
  uint64_t Little(size_t count);

  std::span<const uint8_t> m_bytes;
  size_t m_pos = 0;
  std::string m_what;
};

}  // namespace os::storage
