// find_elf_section: locates a named section's bytes in a little-endian ELF32 or ELF64 file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "storage/byte_range.h"
#include "storage/streams.h"

namespace os::storage {

// The most section headers a file may have; real programs have a few dozen.
inline constexpr uint64_t kMaxElfSections = 65536;
// The largest section name table that is read; real ones are a few hundred bytes.
inline constexpr uint64_t kMaxElfNameTable = 1 << 20;

// True when `start` begins with the ELF magic number.
bool is_elf(std::span<const uint8_t> start);

// Returns the range of the section called `name` in the ELF file `file` of `file_size` bytes, or
// nothing when the file has no section table, no section names or no section of that name. Every
// header field used is checked: the ELF identification (class, little-endian data, version), the
// sizes of the headers, the program and section header tables, the range of every section that
// occupies file space, the name table's type and the termination of every name. A malformed file,
// or one with two sections of that name, throws errno_exception (EBADMSG) saying what is wrong.
std::optional<ByteRange> find_elf_section(SeekableIO& file, uint64_t file_size,
                                          std::string_view name);

}  // namespace os::storage
