// The test program's own resources (attached by tarvo_attach_resources, as the dock's icon is),
// read the way the dock reads its icon, and the tarvo-resources tool that packs and lists them.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "core/status.h"
#include "pack_argument.h"
#include "storage/file.h"
#include "storage/image_id.h"
#include "storage/resources.h"
#include "test_support.h"

namespace storage_test {
namespace {

// Checks resources from end to end: those attached to this test program, the icon's PNG header,
// the parser for pack arguments, and the tool, which runs as a separate process through
// run_command. The program's own resources are reached in a chain of image id, descriptor,
// os::File and os::Resources. Expected contents are read from the files that the build macros name
// and turned into Sample data by text_of, so editing the greeting needs no change here, while the
// icon's size and format are fixed.
std::string text_of(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(OwnResources, ReadThroughTheImageOfTheRunningExecutable) {
  int id = get_image_id();
  EXPECT_EQ(id, IMAGE_ID_EXECUTABLE);
  int fd = open_image_file(id);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
  // Declared before `resources`, which is given a raw pointer to it: locals go in reverse order,
  // so the File outlives its user.
  auto file = std::make_unique<os::File>(fd);
  auto resources = std::make_unique<os::Resources>(file.get());

  // The vectors are compared in order, so this must be the order in which the archive lists them.
  const std::vector<Sample> expected = {
      {"greeting.txt", "text/plain", text_of(read_file(TARVO_TEST_GREETING))},
      {"desktop.png", "image/png", text_of(read_file(TARVO_TEST_ICON))},
  };
  EXPECT_EQ(read_back(*file), expected);
  std::unique_ptr<os::SeekableIO> none(resources->GetResourceStream("missing.png"));
  EXPECT_EQ(none, nullptr);
}

// The dock's icon: a 22 x 22 PNG with 8 bits per channel and alpha (colour type 6).
TEST(OwnResources, DesktopIconIsA22By22RgbaPng) {
  std::vector<uint8_t> png = read_file(TARVO_TEST_ICON);
  // The checks read up to offset 25, and ASSERT stops the test before a shorter file is indexed
  // out of range.
  ASSERT_GE(png.size(), 26u);
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
  // The 8-byte signature and the 4-byte chunk length come before the type, so it starts at 12 and
  // the width follows at 16.
  EXPECT_EQ(text_of({png.begin() + 12, png.begin() + 16}), "IHDR");
  // The first byte is widened before the shift, as a value of 0x80 or more would not fit in an int
  // after << 24. The bytes 00 00 00 16 give 22.
  auto big_endian = [&](size_t at) {
    return uint32_t{png[at]} << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
  };
  EXPECT_EQ(big_endian(16), 22u);
  EXPECT_EQ(big_endian(20), 22u);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 6);
}

TEST(ImageId, UnknownImagesCannotBeOpened) {
  for (int id : {-1, 1, 42}) {
    // Cleared so that an ENOENT left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(open_image_file(id), -1) << id;
    EXPECT_EQ(errno, ENOENT) << id;
  }
}

TEST(PackArgument, SplitsNameFileAndType) {
  struct Case {
    const char* argument;
    bool valid;
    const char* name;
    const char* path;
    const char* type;
  };
  // The name ends at the first equals sign, so a=b=c gives the path b=c. The type follows the last
  // colon, so dir:x/a.png:image/png keeps dir:x/a.png, unless the whole rest names an existing
  // file. A trailing colon gives an empty type instead of the default, and an empty name or path
  // is refused.
  const Case cases[] = {
      {"icon=a.png", true, "icon", "a.png", "application/octet-stream"},
      {"icon=a.png:image/png", true, "icon", "a.png", "image/png"},
      {"icon=dir:x/a.png:image/png", true, "icon", "dir:x/a.png", "image/png"},
      {"icon=exists:here", true, "icon", "exists:here", "application/octet-stream"},
      {"a=b=c", true, "a", "b=c", "application/octet-stream"},
      {"icon=a.png:", true, "icon", "a.png", ""},
      {"icon", false, "", "", ""},
      {"=a.png", false, "", "", ""},
      {"icon=", false, "", "", ""},
      {"icon=:image/png", false, "", "", ""},
  };
  // Takes the place of a disk lookup, so the test needs no files.
  auto exists = [](const std::string& path) { return path == "exists:here"; };
  for (const Case& c : cases) {
    auto parsed = tarvo_resources::parse_pack_argument(c.argument, exists);
    ASSERT_EQ(parsed.has_value(), c.valid) << c.argument;
    if (!parsed) continue;
    EXPECT_EQ(parsed->name, c.name) << c.argument;
    EXPECT_EQ(parsed->path, c.path) << c.argument;
    EXPECT_EQ(parsed->type, c.type) << c.argument;
  }
}

TEST(ResourceTool, ListsTheResourcesOfThisProgram) {
  CommandResult listed =
      run_command(quoted(TARVO_TEST_TOOL) + " list " + quoted(TARVO_TEST_SELF) + " 2>/dev/null");
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.output, "greeting.txt\ttext/plain\t" +
                               std::to_string(read_file(TARVO_TEST_GREETING).size()) +
                               "\ndesktop.png\timage/png\t" +
                               std::to_string(read_file(TARVO_TEST_ICON).size()) + "\n");
}

TEST(ResourceTool, PacksWhatItIsGivenAndRefusesWhatItCannot) {
  TempDir dir;
  write_file(dir / "a.txt", bytes_of("alpha"));
  write_file(dir / "b.bin", bytes_of("beta"));
  const std::string tool = quoted(TARVO_TEST_TOOL), out = quoted(dir / "out");
  struct Case {
    std::string arguments;
    int status;
  };
  // Status 2 is for a malformed command line, 1 for a well-formed one whose work fails: a missing
  // input, a name given twice, a file that is no archive.
  const Case cases[] = {
      {"", 2},
      {"pack", 2},
      {"list", 2},
      {"unknown " + out, 2},
      {"pack " + out + " no-equals-sign", 2},
      {"pack " + out + " a=" + quoted(dir / "missing"), 1},
      {"pack " + out + " a=" + quoted(dir / "a.txt") + " a=" + quoted(dir / "b.bin"), 1},
      {"list " + quoted(dir / "a.txt"), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_command(tool + " " + c.arguments + " 2>/dev/null").status, c.status)
        << c.arguments;
  }
  // Must stay before the successful pack below, which creates this same path.
  EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "a failed pack left an archive";

  // The shell joins the quoted path and the :text/plain behind it into one argument. The second
  // resource names no type and gets the default.
  ASSERT_EQ(run_command(tool + " pack " + out + " first=" + quoted(dir / "a.txt") + ":text/plain" +
                        " second=" + quoted(dir / "b.bin"))
                .status,
            0);
  EXPECT_EQ(read_back(read_file(dir / "out")),
            (std::vector<Sample>{{"first", "text/plain", "alpha"},
                                 {"second", "application/octet-stream", "beta"}}));
  EXPECT_EQ(run_command(tool + " list " + out).output,
            "first\ttext/plain\t5\nsecond\tapplication/octet-stream\t4\n");
}

}  // namespace
}  // namespace storage_test
