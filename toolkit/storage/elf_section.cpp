// ELF header and section table parsing, just far enough to find one section by name.
#include "storage/elf_section.h"

#include <algorithm>
#include <string>
#include <vector>

#include "storage/byte_reader.h"
#include "storage/read_bytes.h"

namespace os::storage {

namespace {

// Finds one named section by reading an ELF file in stages. The file header locates the section
// table, the table gives each section's range and the index of the name table, and the names are
// then compared with the wanted one. parse_header has to run first, because its `wide` flag
// decides the field widths and header sizes that the later steps use. Malformed input leaves
// through an exception, while a file that merely lacks the section yields nothing.
constexpr uint8_t kMagic[4] = {0x7f, 'E', 'L', 'F'};
constexpr uint8_t kClass32 = 1, kClass64 = 2;
constexpr uint8_t kDataLittleEndian = 1;
constexpr uint32_t kVersionCurrent = 1;
constexpr size_t kIdentSize = 16;
constexpr uint16_t kSectionIndexUndefined = 0;
constexpr uint16_t kSectionIndexEscape = 0xffff;  // the real value is in section 0
constexpr uint32_t kTypeNull = 0, kTypeStringTable = 3, kTypeNoBits = 8;

struct ElfHeader {
  bool wide = false;  // ELF64
  uint64_t phoff = 0, shoff = 0;
  uint16_t ehsize = 0, phentsize = 0, phnum = 0, shentsize = 0, shnum = 0, shstrndx = 0;
};

struct Section {
  // A byte offset into the section name table, not a section index.
  uint32_t name = 0;
  uint32_t type = 0;
  uint64_t offset = 0, size = 0;
  // Used only from section 0, where it can hold the index of the name table.
  uint32_t link = 0;
};

struct SectionTable {
  std::vector<Section> sections;
  uint64_t names = 0;  // index of the section name table; 0 when sections have no names
};

size_t header_size(bool wide) {
  return wide ? 64 : 52;
}
size_t program_header_size(bool wide) {
  return wide ? 56 : 32;
}
size_t section_header_size(bool wide) {
  return wide ? 64 : 40;
}

constexpr std::string_view kWhat = "ELF file";

// Any class other than the two known ones throws, so a plain bool is enough for the result.
bool read_class(uint8_t elf_class) {
  if (elf_class == kClass64) return true;
  if (elf_class != kClass32) throw_corrupt(kWhat, "unknown class " + std::to_string(elf_class));
  return false;
}

ElfHeader parse_header(SeekableIO& file, uint64_t file_size) {
  require_within(0, kIdentSize, file_size, "ELF identification");
  std::vector<uint8_t> ident = read_bytes(file, 0, kIdentSize, "ELF identification");
  ElfHeader h;
  // The class has to be known before the full header is read, since that header takes 52 bytes in
  // ELF32 and 64 in ELF64.
  h.wide = read_class(ident[4]);
  if (ident[5] != kDataLittleEndian) throw_corrupt(kWhat, "not little-endian");
  if (ident[6] != kVersionCurrent) throw_corrupt(kWhat, "unknown identification version");
  require_within(0, header_size(h.wide), file_size, "ELF header");

  std::vector<uint8_t> bytes = read_bytes(file, 0, header_size(h.wide), "ELF header");
  ByteReader r(bytes, "ELF header");
  // Moves 20 bytes on: the 16 identification bytes checked above and two 16-bit fields, which
  // leaves the cursor at the 32-bit version.
  r.Skip(kIdentSize + 4);  // e_type, e_machine: any kind of file and machine may carry resources
  if (r.U32() != kVersionCurrent) throw_corrupt(kWhat, "unknown version");
  r.Word(h.wide);  // e_entry
  h.phoff = r.Word(h.wide);
  h.shoff = r.Word(h.wide);
  r.U32();  // e_flags
  h.ehsize = r.U16();
  h.phentsize = r.U16();
  h.phnum = r.U16();
  h.shentsize = r.U16();
  h.shnum = r.U16();
  h.shstrndx = r.U16();
  // A larger value is accepted while it stays inside the file; the fields above sit at fixed
  // places, so a longer header does not move them.
  if (h.ehsize < header_size(h.wide)) throw_corrupt(kWhat, "header size too small");
  require_within(0, h.ehsize, file_size, "ELF header");
  return h;
}

// Checks only the entry size and the place of the table; the program headers themselves are not
// read. When phnum is 0 there is no table, and the other two fields are ignored.
void check_program_headers(const ElfHeader& h, uint64_t file_size) {
  if (h.phnum == 0) return;
  if (h.phentsize != program_header_size(h.wide)) {
    throw_corrupt(kWhat, "program header size " + std::to_string(h.phentsize));
  }
  require_within(h.phoff, checked_multiply(h.phnum, h.phentsize, "program headers"), file_size,
                 "program header table");
}

// Reads each field in file order, unused ones included, so that the cursor ends at the next
// header. That is ten 4-byte fields, 40 bytes, in ELF32, and four 4-byte plus six 8-byte fields,
// 64 bytes, in ELF64.
Section parse_section(ByteReader& r, bool wide) {
  Section s;
  s.name = r.U32();
  s.type = r.U32();
  r.Word(wide);  // sh_flags
  r.Word(wide);  // sh_addr
  s.offset = r.Word(wide);
  s.size = r.Word(wide);
  s.link = r.U32();
  r.U32();       // sh_info
  r.Word(wide);  // sh_addralign
  r.Word(wide);  // sh_entsize
  return s;
}

SectionTable read_sections(SeekableIO& file, uint64_t file_size, const ElfHeader& h) {
  // The size must match exactly, because parse_section consumes a fixed number of bytes and the
  // table is parsed back to back.
  if (h.shentsize != section_header_size(h.wide)) {
    throw_corrupt(kWhat, "section header size " + std::to_string(h.shentsize));
  }
  // Only room for one header can be checked here, as the real count may not be known until section
  // 0 is read.
  require_within(h.shoff, h.shentsize, file_size, "section header table");
  // Files with very many sections keep the real count and name table index in section 0.
  std::vector<uint8_t> first = read_bytes(file, h.shoff, h.shentsize, "section header 0");
  ByteReader first_reader(first, "section header 0");
  Section zero = parse_section(first_reader, h.wide);
  uint64_t count = h.shnum != 0 ? h.shnum : zero.size;
  uint64_t names = h.shstrndx != kSectionIndexEscape ? h.shstrndx : zero.link;
  // Bounds the allocations below: 65536 headers of 64 bytes make a table of 4 MiB at most.
  if (count > kMaxElfSections) throw_corrupt(kWhat, std::to_string(count) + " sections");
  if (count == 0) throw_corrupt(kWhat, "section table without sections");
  // Keeps the caller's lookup of the name table in bounds. Index 0 passes, as count is at least 1
  // here, and means that there are no names.
  if (names >= count) throw_corrupt(kWhat, "section name table index out of range");

  uint64_t table_size = checked_multiply(count, h.shentsize, "section header table");
  require_within(h.shoff, table_size, file_size, "section header table");
  std::vector<uint8_t> table = read_bytes(file, h.shoff, table_size, "section header table");
  ByteReader r(table, "section header table");
  SectionTable result{{}, names};
  std::vector<Section>& sections = result.sections;
  sections.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    Section s = parse_section(r, h.wide);
    // Section 0 is left out because its size and link may carry the count and the name table index
    // instead of a range. A no-bits section may state a size larger than the file, since it stores
    // nothing there.
    if (i > 0 && s.type != kTypeNull && s.type != kTypeNoBits) {
      require_within(s.offset, s.size, file_size, "section " + std::to_string(i));
    }
    sections.push_back(s);
  }
  return result;
}

// The NUL-terminated name at `index` in the section name table.
std::string_view section_name(const std::vector<uint8_t>& table, uint32_t index, size_t section) {
  std::string what = "name of section " + std::to_string(section);
  // An empty table fails here for index 0 too, so the search below has at least one byte to look
  // at.
  if (index >= table.size()) throw_corrupt(what, "outside the section name table");
  const char* start = reinterpret_cast<const char*>(table.data()) + index;
  size_t room = table.size() - index;
  // The search stops at the end of the table. A name may start inside another: in the 7 bytes NUL,
  // ".text", NUL, index 1 gives ".text" and index 3 gives "ext". The result points into `table`
  // and must not outlive it.
  size_t length = std::string_view(start, room).find('\0');
  if (length == std::string_view::npos) throw_corrupt(what, "not terminated");
  return std::string_view(start, length);
}

}  // namespace

bool is_elf(std::span<const uint8_t> start) {
  // The size is tested first so that the comparison does not read past a short `start`.
  return start.size() >= sizeof kMagic && std::equal(kMagic, kMagic + sizeof kMagic, start.begin());
}

std::optional<ByteRange> find_elf_section(SeekableIO& file, uint64_t file_size,
                                          std::string_view name) {
  ElfHeader h = parse_header(file, file_size);
  check_program_headers(h, file_size);
  if (h.shoff == 0) {
    if (h.shnum != 0) throw_corrupt(kWhat, "sections counted but no section table");
    return std::nullopt;
  }
  SectionTable table_of_sections = read_sections(file, file_size, h);
  const std::vector<Section>& sections = table_of_sections.sections;
  // Tested after the table was read, so a file without section names still throws when its table
  // is malformed.
  if (table_of_sections.names == kSectionIndexUndefined) return std::nullopt;

  const Section& names = sections[table_of_sections.names];
  // Being a string table also means that read_sections has checked this section's range, index 0
  // being ruled out above.
  if (names.type != kTypeStringTable) {
    throw_corrupt(kWhat, "section name table is not a string table");
  }
  // Has to come before the read, which allocates the full size at once.
  if (names.size > kMaxElfNameTable) throw_corrupt(kWhat, "section name table too large");
  std::vector<uint8_t> table = read_bytes(file, names.offset, names.size, "section name table");

  std::optional<ByteRange> found;
  for (size_t i = 1; i < sections.size(); ++i) {
    // The loop goes on after a match, so a bad name or a second match later in the table still
    // throws.
    if (section_name(table, sections[i].name, i) != name) continue;
    std::string what = "section " + std::string(name);
    if (found) throw_corrupt(what, "appears twice");
    if (sections[i].type == kTypeNoBits) throw_corrupt(what, "holds no bytes in the file");
    found = ByteRange{sections[i].offset, sections[i].size};
  }
  return found;
}

}  // namespace os::storage
