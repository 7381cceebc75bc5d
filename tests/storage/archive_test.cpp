// The resource archive: writer and reader round trip, naming rules, corrupt and mutated archives.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/status.h"
#include "elf_image.h"
#include "storage/mem_file.h"
#include "storage/resource_archive.h"
#include "storage/resource_archive_writer.h"
#include "storage/resources.h"
#include "test_support.h"

namespace storage_test {
namespace {

// The entries the round trip and the lookup test share, built once on the first call. Among them
// are bytes with embedded NULs, an entry without data, and a non-ASCII name with an empty type.
const std::vector<Sample>& samples() {
  // The PNG bytes need their explicit length of 16, since a plain literal would end at the first
  // NUL. The third name is split in two literals because the "e" after \x9f is a hex digit and
  // would be read as part of the escape.
  static const std::vector<Sample> kSamples = {
      {"desktop.png", "image/png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"empty", "application/octet-stream", ""},
      {"gr\xc3\xbc\xc3\x9f"
       "e.txt",
       "", "hello, world"},
  };
  return kSamples;
}

TEST(ResourceArchive, RoundTripKeepsNamesTypesOrderAndBytes) {
  std::vector<Sample> found = read_back(archive_of(samples()));
  // Must stop the test on a mismatch, as the loop below indexes both lists by the same i.
  ASSERT_EQ(found.size(), samples().size());
  for (size_t i = 0; i < found.size(); ++i) EXPECT_TRUE(found[i] == samples()[i]) << i;
  EXPECT_TRUE(read_back(archive_of({})).empty());
}

TEST(ResourceArchive, UnknownNamesGiveNoStream) {
  // The reader gets a pointer to the file, so the file is declared first and destroyed last.
  os::MemFile file(archive_of(samples()));
  os::Resources resources(&file);
  // Near misses of "desktop.png" (a prefix, a trailing space, other case) show that a name has to
  // match exactly.
  for (const char* name : {"missing.png", "", "desktop", "desktop.png ", "DESKTOP.PNG"}) {
    EXPECT_EQ(resources.GetResourceStream(name), nullptr) << '"' << name << '"';
  }
}

TEST(ResourceArchiveWriter, RefusesWhatTheFormatCannotHold) {
  struct Case {
    std::string name, type;
    int error;
  };
  // The lengths 256 lie one above the longest accepted 255. The NUL cases give their lengths (8
  // and 10) so that the NUL stays inside the string.
  const Case cases[] = {
      {"", "text/plain", EINVAL},
      {std::string(256, 'n'), "", EINVAL},
      {"long-type", std::string(256, 't'), EINVAL},
      {std::string("nul\0name", 8), "", EINVAL},
      {"nul-type", std::string("text\0plain", 10), EINVAL},
      {"taken", "", EEXIST},
  };
  for (const Case& c : cases) {
    os::ResourceArchiveWriter writer;
    writer.Add("taken", "text/plain", bytes_of("x"));
    writer.Add(std::string(255, 'n'), std::string(255, 't'), {});  // the longest allowed
    try {
      writer.Add(c.name, c.type, bytes_of("data"));
      ADD_FAILURE() << "accepted name of " << c.name.size() << " bytes";
    } catch (const os::errno_exception& e) {
      EXPECT_EQ(e.error(), c.error) << e.what();
    }
    // A refused Add leaves the writer usable and unchanged: the two entries added before it are
    // still all there is.
    EXPECT_EQ(read_back(writer.Build()).size(), 2u);
  }
}

// The writer stops where the reader's index limit begins, so it never writes what readers refuse.
TEST(ResourceArchiveWriter, StopsAtTheReadersIndexLimit) {
  os::ResourceArchiveWriter writer;
  const std::string type(255, 't');
  size_t added = 0;
  try {
    // Ends only by an exception. The count rises after a successful Add, so it is both the number
    // of entries held and the number at the front of the refused name. That number keeps names
    // distinct, so EEXIST cannot end the loop early.
    for (;; ++added) writer.Add(std::to_string(added) + std::string(240, 'n'), type, {});
  } catch (const os::errno_exception& e) {
    EXPECT_EQ(e.error(), EFBIG) << e.what();
  }
  std::vector<uint8_t> bytes = writer.Build();
  // The index size is a little-endian 32-bit field at byte 12. The top byte is widened before its
  // shift, as shifting it as an int could reach the sign bit. This has to be read before the bytes
  // are moved into the file.
  uint64_t index = bytes[12] | bytes[13] << 8 | bytes[14] << 16 | uint64_t{bytes[15]} << 24;
  // What the refused entry would have added to the index: the fixed part, its name (digits plus
  // 240) and its type of 255. Adding it must cross the limit, which proves that the writer did not
  // stop too early.
  uint64_t refused = os::storage::kArchiveEntryFixedSize + std::to_string(added).size() + 240 + 255;
  EXPECT_LE(index, os::storage::kMaxArchiveIndex);
  EXPECT_GT(index + refused, os::storage::kMaxArchiveIndex);
  os::MemFile file(std::move(bytes));
  EXPECT_EQ(os::Resources(&file).CountResources(), static_cast<int>(added));
}

// Two entries: "a1" (type text/plain, "first") and "a2" (no type, "second!").
std::vector<uint8_t> small_archive() {
  return archive_of({{"a1", "text/plain", "first"}, {"a2", "", "second!"}});
}
// Where each entry starts in small_archive(). The header takes 16 bytes; an entry is 12 fixed
// bytes (offset, size, and the name and type lengths at +8 and +10), then the name and the type.
// With "a1" and "text/plain" the second entry starts at 40.
constexpr size_t kEntry0 = 16, kEntry1 = 16 + 12 + 2 + 10;

TEST(ResourceArchive, CorruptArchivesThrowSayingWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> corrupt;
    const char* message;
    // Applies to each case that names no error of its own; only the later version does.
    int error = EBADMSG;
  };
  // Each case damages one field of a valid archive, so the message tells which check refused it.
  // For example, kEntry1 + 4 is the size of "second!", raised from 7 to 8, and kEntry1 + 13 is the
  // "2" of "a2", which becomes a second "a1".
  const Case cases[] = {
      {"bad magic", [](auto& b) { b[0] = 'X'; }, "neither an ELF file nor a resource archive"},
      {"later version", [](auto& b) { put_le(b, 4, 2, 2); }, "unsupported version 2", ENOTSUP},
      {"unknown flags", [](auto& b) { put_le(b, 6, 1, 2); }, "unknown flags"},
      {"index beyond archive", [](auto& b) { put_le(b, 12, 1000, 4); }, "index: 1000 bytes"},
      {"huge index", [](auto& b) { put_le(b, 12, 0xffffffff, 4); }, "index too large"},
      {"huge count", [](auto& b) { put_le(b, 8, 0xffffffff, 4); }, "do not fit"},
      {"count below index", [](auto& b) { put_le(b, 8, 1, 4); }, "does not match"},
      {"zero count", [](auto& b) { put_le(b, 8, 0, 4); }, "does not match"},
      {"offset beyond archive", [](auto& b) { put_le(b, kEntry0, 0xfffffff0, 4); }, "reach beyond"},
      {"size beyond archive", [](auto& b) { put_le(b, kEntry0 + 4, 0xffffffff, 4); },
       "reach beyond"},
      {"one byte past the end", [](auto& b) { put_le(b, kEntry1 + 4, 8, 4); }, "reach beyond"},
      {"data inside the index", [](auto& b) { put_le(b, kEntry0, 20, 4); }, "overlaps the index"},
      {"empty name", [](auto& b) { put_le(b, kEntry0 + 8, 0, 2); }, "empty resource name"},
      {"name length overflow", [](auto& b) { put_le(b, kEntry0 + 8, 0xffff, 2); }, "index: 65535"},
      {"type length overflow", [](auto& b) { put_le(b, kEntry1 + 10, 0xffff, 2); }, "index: 65535"},
      {"NUL in name", [](auto& b) { b[kEntry0 + 12] = 0; }, "NUL byte in resource name"},
      {"NUL in type", [](auto& b) { b[kEntry0 + 14] = 0; }, "NUL byte in resource type"},
      {"same name twice", [](auto& b) { b[kEntry1 + 13] = '1'; }, "\"a1\" appears twice"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = small_archive();
    c.corrupt(bytes);
    try {
      read_back(bytes);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const os::errno_exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
      EXPECT_EQ(e.error(), c.error) << c.what;
    }
  }
}

TEST(ResourceArchive, NameLongerThanTheLimitThrows) {
  std::vector<uint8_t> bytes = archive_of({{std::string(255, 'n'), "xy", "data"}});
  // 255 + 2 and 256 + 1 are both 257, so the entry still fills the index exactly and the name's
  // length is all that is wrong.
  put_le(bytes, kEntry0 + 8, 256, 2);  // the name takes the type's first byte
  put_le(bytes, kEntry0 + 10, 1, 2);
  EXPECT_THROW(read_back(bytes), os::errno_exception);
}

TEST(ResourceArchive, EveryTruncationThrows) {
  const std::vector<uint8_t> whole = small_archive();
  // Stops one short of the full size, because the whole archive is valid.
  for (size_t length = 0; length < whole.size(); ++length) {
    EXPECT_THROW(read_back({whole.begin(), whole.begin() + length}), os::errno_exception)
        << "length " << length;
  }
}

// Every byte flipped in three ways: no crash or sanitizer report, only success or errno_exception
// (any other exception fails the test). Both outcomes must occur, or the sweep checked nothing.
TEST(ResourceArchive, MutationSweepGivesResourcesOrErrors) {
  const std::vector<uint8_t> whole = small_archive();
  size_t accepted = 0, refused = 0;
  for (size_t i = 0; i < whole.size(); ++i) {
    // The lowest bit, the highest bit and all bits: a length byte of 2 becomes 3, 130 or 253, so
    // fields move both slightly and far.
    for (uint8_t mask : {0x01, 0x80, 0xff}) {
      // A fresh copy each time, so that just one byte differs from the valid archive.
      std::vector<uint8_t> bytes = whole;
      bytes[i] ^= mask;
      try {
        read_back(bytes);
        ++accepted;
      } catch (const os::errno_exception&) {
        ++refused;
      }
    }
  }
  EXPECT_GT(accepted, 0u);
  EXPECT_GT(refused, 0u);
}

}  // namespace
}  // namespace storage_test
