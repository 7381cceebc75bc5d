// Synthetic little-endian ELF files for the storage tests, with the offsets needed to corrupt them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace storage_test {

struct ElfSection {
  std::string name;
  uint32_t type;  // 1 = bytes in the file, 8 = no bytes in the file
  std::vector<uint8_t> bytes;
};

// Where the builder put things, so that tests can corrupt exactly one field.
struct ElfLayout {
  bool wide = false;
  size_t section_table = 0;  // file offset of section header 0
  size_t section_header_size = 0;
  size_t name_table_index = 0;  // index of ".shstrtab"
  size_t name_table_offset = 0;
  size_t name_table_size = 0;
  std::vector<size_t> section_offset;  // file offset of each section's bytes, by section index

  // File offsets of ELF header fields.
  size_t phoff() const { return wide ? 0x20 : 0x1c; }
  size_t shoff() const { return wide ? 0x28 : 0x20; }
  size_t ehsize() const { return wide ? 0x34 : 0x28; }
  size_t phentsize() const { return wide ? 0x36 : 0x2a; }
  size_t phnum() const { return wide ? 0x38 : 0x2c; }
  size_t shentsize() const { return wide ? 0x3a : 0x2e; }
  size_t shnum() const { return wide ? 0x3c : 0x30; }
  size_t shstrndx() const { return wide ? 0x3e : 0x32; }
  size_t word() const { return wide ? 8 : 4; }
  // File offsets of fields of section header `i`.
  size_t sh_name(size_t i) const { return section_table + i * section_header_size; }
  size_t sh_type(size_t i) const { return sh_name(i) + 4; }
  size_t sh_offset(size_t i) const { return sh_name(i) + (wide ? 0x18 : 0x10); }
  size_t sh_size(size_t i) const { return sh_name(i) + (wide ? 0x20 : 0x14); }
  size_t sh_link(size_t i) const { return sh_name(i) + (wide ? 0x28 : 0x18); }
};

// An ELF file with section 0 (null), the given sections as 1..n, and ".shstrtab" as n + 1; section
// bytes follow the ELF header, the section header table comes last. No program headers.
std::vector<uint8_t> build_elf(bool wide, const std::vector<ElfSection>& sections,
                               ElfLayout* layout = nullptr);

// Reads `width` bytes little-endian at `offset`.
uint64_t get_le(const std::vector<uint8_t>& bytes, size_t offset, size_t width);
// Writes `value` little-endian into `width` bytes at `offset`.
void put_le(std::vector<uint8_t>& bytes, size_t offset, uint64_t value, size_t width);

}  // namespace storage_test
