// Finding the resource archive in ELF files: synthetic ELF32 and ELF64 files, corrupt headers,
// mutations, and files that objcopy really produced.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/status.h"
#include "elf_image.h"
#include "storage/file.h"
#include "storage/mem_file.h"
#include "storage/resources.h"
#include "test_support.h"

namespace storage_test {
namespace {

// Checks how os::Resources finds an archive in a section of an ELF file. Most tests build an image
// around kResources with elf_with_resources in both classes, alter it at the offsets that
// ElfLayout reports, and open the result directly or through read_back. An image that merely lacks
// the section must list nothing, while a corrupt one must throw os::errno_exception. The last test
// attaches the archive to real files with objcopy instead. The section constants follow the order
// in elf_with_resources and must change with it.
const std::vector<Sample> kResources = {{"icon", "image/png", "not really a PNG"},
                                        {"note", "text/plain", "attached"}};

// Sections: 1 .text, 2 .bss (no file bytes, reaching past the end of the file), 3 .aresources,
// 4 .comment, 5 .shstrtab.
constexpr size_t kResourceSection = 3, kNameTable = 5;
// Another `section` name keeps the archive and the section order but leaves no .aresources to
// find.
std::vector<uint8_t> elf_with_resources(bool wide, ElfLayout* layout = nullptr,
                                        const std::string& section = ".aresources") {
  return build_elf(wide,
                   {{".text", 1, bytes_of("code")},
                    {".bss", 8, std::vector<uint8_t>(4096)},
                    {section, 1, archive_of(kResources)},
                    {".comment", 1, bytes_of("GCC")}},
                   layout);
}

std::string class_name(bool wide) {
  return wide ? "ELF64" : "ELF32";
}

TEST(ElfResources, FoundInElf32AndElf64) {
  for (bool wide : {false, true}) {
    EXPECT_EQ(read_back(elf_with_resources(wide)), kResources) << class_name(wide);
  }
}

TEST(ElfResources, FilesWithoutTheSectionHaveNoResources) {
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>(bool)> make;
  };
  const Case cases[] = {
      {"other sections only", [](bool wide) { return elf_with_resources(wide, nullptr, ".data"); }},
      {"no section table",
       [](bool wide) {
         ElfLayout l;
         std::vector<uint8_t> b = elf_with_resources(wide, &l);
         // Offset, count and name index are cleared together, because half-cleared headers count
         // as corrupt: the test below expects errors for a zero offset with sections counted and
         // for a zero count with a table present.
         put_le(b, l.shoff(), 0, l.word());
         put_le(b, l.shnum(), 0, 2);
         put_le(b, l.shstrndx(), 0, 2);
         return b;
       }},
      {"no section names",
       [](bool wide) {
         ElfLayout l;
         std::vector<uint8_t> b = elf_with_resources(wide, &l);
         // Index 0 is the ELF way to say that there is no name table. The archive is still in the
         // file but cannot be found by name, which must give an empty list and not an error.
         put_le(b, l.shstrndx(), 0, 2);
         return b;
       }},
  };
  for (const Case& c : cases) {
    for (bool wide : {false, true}) {
      os::MemFile file(c.make(wide));
      os::Resources resources(&file);
      EXPECT_EQ(resources.CountResources(), 0) << c.what << ", " << class_name(wide);
      EXPECT_EQ(resources.GetResourceStream("icon"), nullptr) << c.what;
    }
  }
}

// Each case damages a fresh image of each class in one respect and names a fragment that the
// exception's text must contain. The fragment shows that the intended check refused the file, not
// some other one that happened to fail first.
TEST(ElfResources, CorruptFilesThrowSayingWhatIsWrong) {
  using Corrupt = std::function<void(std::vector<uint8_t>&, const ElfLayout&)>;
  struct Case {
    const char* what;
    Corrupt corrupt;
    const char* message;
  };
  // Gives a value 16 below the point where a field of this class wraps: 0xfffffff0 + 32 is 0x10 in
  // 32 bits, and the ELF64 value behaves alike in 64 bits.
  auto max_word = [](const ElfLayout& l) {
    return l.wide ? std::numeric_limits<uint64_t>::max() - 15 : uint64_t{0xfffffff0};
  };
  const Case cases[] = {
      {"identification truncated", [](auto& b, auto&) { b.resize(10); }, "ELF identification"},
      {"header truncated", [](auto& b, auto&) { b.resize(40); }, "ELF header: "},
      {"unknown class", [](auto& b, auto&) { b[4] = 3; }, "unknown class 3"},
      {"big-endian", [](auto& b, auto&) { b[5] = 2; }, "not little-endian"},
      {"identification version", [](auto& b, auto&) { b[6] = 0; }, "identification version"},
      {"ELF version", [](auto& b, auto&) { put_le(b, 0x14, 0, 4); }, "unknown version"},
      {"header size too small", [](auto& b, auto& l) { put_le(b, l.ehsize(), 20, 2); },
       "header size too small"},
      {"program headers beyond the file",
       [](auto& b, auto& l) {
         // The entry size is the right one for the class, so only the position is wrong: the
         // single header of 56 or 32 bytes starts 8 bytes before the end of the file.
         put_le(b, l.phnum(), 1, 2);
         put_le(b, l.phentsize(), l.wide ? 56 : 32, 2);
         put_le(b, l.phoff(), b.size() - 8, l.word());
       },
       "program header table"},
      {"program header size",
       [](auto& b, auto& l) {
         // The builder counts no program headers, so one is declared to give the bad entry size
         // something to apply to.
         put_le(b, l.phnum(), 1, 2);
         put_le(b, l.phentsize(), 3, 2);
       },
       "program header size 3"},
      {"section header size", [](auto& b, auto& l) { put_le(b, l.shentsize(), 10, 2); },
       "section header size 10"},
      {"section table beyond the file",
       [](auto& b, auto& l) { put_le(b, l.shoff(), b.size(), l.word()); }, "section header table"},
      {"section table offset overflows",
       [=](auto& b, auto& l) { put_le(b, l.shoff(), max_word(l), l.word()); },
       "section header table"},
      {"more sections than the file holds", [](auto& b, auto& l) { put_le(b, l.shnum(), 200, 2); },
       "section header table"},
      {"escaped section count too large",
       [](auto& b, auto& l) {
         // A zero count with a table present means in ELF that the real count stands in sh_size of
         // section 0. Here that is 1 << 20, the 1048576 of the message. The next case leaves this
         // size at the 0 the builder wrote.
         put_le(b, l.shnum(), 0, 2);
         put_le(b, l.sh_size(0), 1 << 20, l.word());
       },
       "1048576 sections"},
      {"escaped section count zero", [](auto& b, auto& l) { put_le(b, l.shnum(), 0, 2); },
       "without sections"},
      {"name table index out of range", [](auto& b, auto& l) { put_le(b, l.shstrndx(), 6, 2); },
       "index out of range"},
      {"escaped name table index out of range",
       [](auto& b, auto& l) {
         // 0xffff is the ELF escape for an index kept in sh_link of section 0. The image has
         // sections 0 to 5, so 99 is out of range, just as the plain index 6 is in the case
         // before.
         put_le(b, l.shstrndx(), 0xffff, 2);
         put_le(b, l.sh_link(0), 99, 4);
       },
       "index out of range"},
      {"name table of the wrong type",
       [](auto& b, auto& l) { put_le(b, l.sh_type(kNameTable), 1, 4); }, "not a string table"},
      {"section beyond the file",
       [](auto& b, auto& l) { put_le(b, l.sh_offset(kResourceSection), b.size(), l.word()); },
       "section 3: "},
      {"section size beyond the file",
       [](auto& b, auto& l) { put_le(b, l.sh_size(kResourceSection), b.size(), l.word()); },
       "section 3: "},
      {"section end overflows",
       [=](auto& b, auto& l) {
         // Added in the width of the field, offset and size wrap to 0x10, an end that would seem
         // to lie inside the file.
         put_le(b, l.sh_offset(kResourceSection), max_word(l), l.word());
         put_le(b, l.sh_size(kResourceSection), 32, l.word());
       },
       "section 3: "},
      {"name outside the name table",
       [](auto& b, auto& l) { put_le(b, l.sh_name(kResourceSection), 10000, 4); },
       "name of section 3: outside"},
      {"unterminated name",
       [](auto& b, auto& l) { b[l.name_table_offset + l.name_table_size - 1] = 'x'; },
       "name of section 5: not terminated"},
      {"section twice",
       [](auto& b, auto& l) {
         // Points section 4 at the name string of section 3. The string itself is shared, so the
         // name table keeps its size and contents.
         put_le(b, l.sh_name(4), get_le(b, l.sh_name(kResourceSection), 4), 4);
       },
       ".aresources: appears twice"},
      {"resource section without file bytes",
       [](auto& b, auto& l) { put_le(b, l.sh_type(kResourceSection), 8, 4); }, "holds no bytes"},
      {"sections counted without a table",
       [](auto& b, auto& l) { put_le(b, l.shoff(), 0, l.word()); }, "no section table"},
      {"corrupt archive inside",
       [](auto& b, auto& l) { b[l.section_offset[kResourceSection]] ^= 0xff; }, "bad magic"},
  };
  for (const Case& c : cases) {
    for (bool wide : {false, true}) {
      ElfLayout layout;
      std::vector<uint8_t> bytes = elf_with_resources(wide, &layout);
      c.corrupt(bytes, layout);
      try {
        // read_back also reads every listed stream, so an error counts whether it comes on opening
        // or later.
        read_back(bytes);
        // Records the failure without leaving the test, so the remaining cases still run.
        ADD_FAILURE() << c.what << ", " << class_name(wide) << ": accepted";
      } catch (const os::errno_exception& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
            << c.what << ", " << class_name(wide) << ": " << e.what();
      }
    }
  }
}

// Every byte of both files flipped in three ways and every truncation: no crash or sanitizer
// report, only success or errno_exception. Both outcomes must occur, or the sweep checked nothing.
TEST(ElfResources, MutationSweepGivesResourcesOrErrors) {
  for (bool wide : {false, true}) {
    const std::vector<uint8_t> whole = elf_with_resources(wide);
    size_t accepted = 0, refused = 0;
    // Takes its own copy of the bytes, as read_back consumes them. An exception of another type is
    // not caught here and fails the test.
    auto attempt = [&](std::vector<uint8_t> bytes) {
      try {
        read_back(std::move(bytes));
        ++accepted;
      } catch (const os::errno_exception&) {
        ++refused;
      }
    };
    for (size_t i = 0; i < whole.size(); ++i) {
      // The masks flip the lowest bit, the highest bit and the whole byte: 0x02 becomes 0x03, 0x82
      // and 0xfd.
      for (uint8_t mask : {0x01, 0x80, 0xff}) {
        std::vector<uint8_t> bytes = whole;
        bytes[i] ^= mask;
        attempt(std::move(bytes));
      }
      // The first i bytes alone, from an empty file up to one byte short of the whole.
      attempt({whole.begin(), whole.begin() + i});
    }
    EXPECT_GT(accepted, 0u) << class_name(wide);
    EXPECT_GT(refused, 0u) << class_name(wide);
  }
}

TEST(Resources, InputsThatAreNeitherElfNorArchiveThrow) {
  // The last text matches three of the four ELF magic bytes. It is split after \x7f because a hex
  // escape takes in every hex digit that follows, and the E would be one.
  for (const char* text : {"", "ELF", "#!/bin/sh\necho resources\n",
                           "\x7f"
                           "ELG and more"}) {
    EXPECT_THROW(read_back(bytes_of(text)), os::errno_exception) << '"' << text << '"';
  }
  // Caught by hand instead of with EXPECT_THROW, since the error code matters too.
  try {
    os::Resources resources(nullptr);
    ADD_FAILURE() << "accepted a null file";
  } catch (const os::errno_exception& e) {
    EXPECT_EQ(e.error(), EINVAL);
  }
  // Making a File from a bad descriptor does not throw; the error has to surface when
  // os::Resources uses it.
  os::File closed(-1);
  try {
    os::Resources resources(&closed);
    ADD_FAILURE() << "accepted an invalid descriptor";
  } catch (const os::errno_exception& e) {
    EXPECT_EQ(e.error(), EBADF) << e.what();
  }
}

// Real files: a copy of a binary built here (ELF64) and an ELF32 object made by objcopy, before
// and after objcopy attaches an archive the way tarvo_attach_resources does.
TEST(ElfResources, ArchivesAttachedByObjcopyAreFound) {
  TempDir dir;
  write_file(dir / "archive", archive_of(kResources));
  // With -I binary objcopy wraps raw bytes in an object file, so an ELF32 file can be had without
  // a 32-bit compiler.
  write_file(dir / "payload", bytes_of("payload"));
  const std::string objcopy = quoted(TARVO_TEST_OBJCOPY);
  struct Case {
    const char* what;
    std::string make;
  };
  // Both commands write to the same path, so the second case replaces the file of the first.
  const Case cases[] = {
      {"ELF64 executable", "cp " + quoted(TARVO_TEST_SMALL_ELF) + " " + quoted(dir / "elf")},
      {"ELF32 object",
       objcopy + " -I binary -O elf32-i386 " + quoted(dir / "payload") + " " + quoted(dir / "elf")},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run_command(c.make).status, 0) << c.what;
    {
      // The inner block closes this File before objcopy rewrites the path. The check after it
      // opens the path again and so reads the new contents.
      os::File file((dir / "elf").string());
      EXPECT_TRUE(read_back(file).empty()) << c.what;
    }
    ASSERT_EQ(run_command(objcopy + " --add-section .aresources=" + quoted(dir / "archive") +
                          " --set-section-flags .aresources=noload,readonly " + quoted(dir / "elf"))
                  .status,
              0)
        << c.what;
    os::File file((dir / "elf").string());
    EXPECT_EQ(read_back(file), kResources) << c.what;
  }
}

}  // namespace
}  // namespace storage_test
