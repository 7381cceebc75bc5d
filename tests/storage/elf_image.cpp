// Builder of small synthetic ELF files.
#include "elf_image.h"

#include <algorithm>
#include <iterator>

namespace storage_test {

// Assembles a small ELF32 or ELF64 image in memory: it reserves the ELF header, appends the
// section bytes and the name table, then the section header table, and last patches the header
// fields that depend on where these landed. Field positions come from ElfLayout's accessors, which
// read `wide`, `section_table` and `section_header_size`, so these are set before an accessor
// needs them. Tests use put_le to corrupt fields of a finished image and get_le to copy them; an
// access past the end throws std::out_of_range.
void put_le(std::vector<uint8_t>& bytes, size_t offset, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t get_le(const std::vector<uint8_t>& bytes, size_t offset, size_t width) {
  uint64_t value = 0;
  // Goes from the highest byte down, so each shift makes room for the next lower byte: 34 12 gives
  // 0x12, then 0x1234.
  for (size_t i = width; i-- > 0;) value = value << 8 | bytes.at(offset + i);
  return value;
}

std::vector<uint8_t> build_elf(bool wide, const std::vector<ElfSection>& sections,
                               ElfLayout* layout_out) {
  ElfLayout layout;
  layout.wide = wide;
  layout.section_header_size = wide ? 64 : 40;
  size_t header_size = wide ? 64 : 52;
  std::vector<uint8_t> out(header_size);
  const uint8_t ident[] = {0x7f, 'E', 'L', 'F', uint8_t(wide ? 2 : 1), 1, 1};
  std::copy(std::begin(ident), std::end(ident), out.begin());
  put_le(out, 0x10, 2, 2);              // e_type: executable
  put_le(out, 0x12, wide ? 62 : 3, 2);  // e_machine: x86-64 or i386
  put_le(out, 0x14, 1, 4);              // e_version
  put_le(out, layout.ehsize(), header_size, 2);
  put_le(out, layout.shentsize(), layout.section_header_size, 2);

  // The leading zero byte makes name offset 0 the empty name, which section 0 uses.
  std::vector<uint8_t> names(1, 0);
  struct Placed {
    uint32_t name, type;
    uint64_t offset, size;
  };
  std::vector<Placed> placed = {{0, 0, 0, 0}};
  auto add_name = [&](const std::string& name) {
    uint32_t at = static_cast<uint32_t>(names.size());
    names.insert(names.end(), name.begin(), name.end());
    names.push_back(0);
    return at;
  };
  for (const ElfSection& s : sections) {
    placed.push_back({add_name(s.name), s.type, out.size(), s.bytes.size()});
    // Type 8 adds nothing here, yet its header records the full size.
    if (s.type != 8) out.insert(out.end(), s.bytes.begin(), s.bytes.end());
  }
  // Its own name goes in last, so the table's final byte is the terminator of ".shstrtab".
  uint32_t names_name = add_name(".shstrtab");
  layout.name_table_index = placed.size();
  layout.name_table_offset = out.size();
  layout.name_table_size = names.size();
  placed.push_back({names_name, 3, out.size(), names.size()});
  out.insert(out.end(), names.begin(), names.end());

  layout.section_table = out.size();
  out.resize(out.size() + placed.size() * layout.section_header_size);
  for (size_t i = 0; i < placed.size(); ++i) {
    layout.section_offset.push_back(placed[i].offset);
    put_le(out, layout.sh_name(i), placed[i].name, 4);
    put_le(out, layout.sh_type(i), placed[i].type, 4);
    put_le(out, layout.sh_offset(i), placed[i].offset, layout.word());
    put_le(out, layout.sh_size(i), placed[i].size, layout.word());
  }
  put_le(out, layout.shoff(), layout.section_table, layout.word());
  put_le(out, layout.shnum(), placed.size(), 2);
  put_le(out, layout.shstrndx(), layout.name_table_index, 2);
  if (layout_out) *layout_out = layout;
  return out;
}

}  // namespace storage_test
