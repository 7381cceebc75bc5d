// os::File, os::MemFile and os::ResourceStream: positions, limits and errors.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "core/status.h"
#include "storage/file.h"
#include "storage/mem_file.h"
#include "storage/resource_stream.h"
#include "test_support.h"

namespace storage_test {
namespace {

// Checks the contract of the stream classes: operations return a count, size or position on
// success and a negated errno value on failure, while opening a missing path throws. os::File is
// tested on real descriptors and os::MemFile as a buffer that grows. os::ResourceStream is a
// window onto another file: with kWindow, stream position p is file position 3 + p, and the data
// ends after 5 bytes. Each seek case makes its own stream, because the position lives in the
// stream and would carry over.
TEST(File, OperationsOnAnInvalidDescriptorReturnErrors) {
  os::File file(-1);
  char buffer[4] = {};
  // The other arguments are all valid, so the descriptor is the one thing that can fail.
  const std::pair<const char*, std::function<long()>> operations[] = {
      {"Read", [&] { return file.Read(buffer, sizeof buffer); }},
      {"Write", [&] { return file.Write(buffer, sizeof buffer); }},
      {"ReadPos", [&] { return file.ReadPos(0, buffer, sizeof buffer); }},
      {"WritePos", [&] { return file.WritePos(0, buffer, sizeof buffer); }},
      {"Seek", [&] { return static_cast<long>(file.Seek(0, SEEK_SET)); }},
      {"GetSize", [&] { return static_cast<long>(file.GetSize()); }},
  };
  for (const auto& [name, operation] : operations) EXPECT_EQ(operation(), -EBADF) << name;
}

TEST(File, OpenFailureNamesThePathAndTheReason) {
  TempDir dir;
  const std::string path = (dir / "missing").string();
  try {
    os::File file(path);
    ADD_FAILURE() << "opened a missing file";
  } catch (const os::errno_exception& e) {
    EXPECT_EQ(e.error(), ENOENT);
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos) << e.what();
  }
}

TEST(File, ReadsWritesSeeksAndClosesItsDescriptor) {
  TempDir dir;
  // Kept outside the block so that the number can still be tested after the File is gone.
  int fd = -1;
  {
    os::File file((dir / "data").string(), O_RDWR | O_CREAT | O_TRUNC);
    fd = file.GetFileDescriptor();
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
    EXPECT_EQ(file.Write("0123456789", 10), 10);
    EXPECT_EQ(file.WritePos(2, "ab", 2), 2);
    EXPECT_EQ(file.GetSize(), 10);
    // The position follows from the size, 10 - 3 = 7, so the 8-byte read below gets only the 3
    // bytes that are left.
    EXPECT_EQ(file.Seek(-3, SEEK_END), 7);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    // Covers the edges of the "ab" that WritePos put at 2: positions 1 to 4 hold 1, a, b, 4.
    EXPECT_EQ(file.ReadPos(1, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "1ab4");
    EXPECT_EQ(file.Seek(0, 42), -EINVAL);
  }
  // Asked before read_file opens another file, which could be given the same number.
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);  // the File closed it
  EXPECT_EQ(read_file(dir / "data"), bytes_of("01ab456789"));
}

TEST(MemFile, GrowsOnWritesAndRefusesBadPositions) {
  os::MemFile file;
  EXPECT_EQ(file.WritePos(3, "xy", 2), 2);
  // The skipped positions 0 to 2 read as zeros. The explicit length 5 is needed because the
  // literal would otherwise end at its first zero.
  EXPECT_EQ(std::string(file.GetBytes().begin(), file.GetBytes().end()),
            std::string("\0\0\0xy", 5));
  EXPECT_EQ(file.WritePos(-1, "x", 1), -EINVAL);
  EXPECT_EQ(file.WritePos(static_cast<off_t>(os::MemFile::MAX_SIZE), "x", 1), -EFBIG);
  // Still 3 + 2, so the two refused writes changed nothing.
  EXPECT_EQ(file.GetSize(), 5);
  char c = 0;
  EXPECT_EQ(file.ReadPos(5, &c, 1), 0);
  EXPECT_EQ(file.ReadPos(-1, &c, 1), -EINVAL);
}

// A window of 5 bytes ("34567") into a larger file.
constexpr os::storage::ByteRange kWindow{3, 5};

TEST(ResourceStream, SeeksAndReadsStayInsideTheResource) {
  struct Case {
    off_t pos;
    int mode;
    off_t position;    // result of Seek
    const char* read;  // what a following Read of 10 bytes gives, when Seek succeeded
  };
  // Seeking past the end succeeds and leaves nothing to read, but a target before the start is
  // refused: from the end, -2 gives 5 - 2 = 3, while -6 would give -1.
  const Case cases[] = {
      {0, SEEK_SET, 0, "34567"},   {2, SEEK_SET, 2, "567"},     {5, SEEK_SET, 5, ""},
      {100, SEEK_SET, 100, ""},    {-2, SEEK_END, 3, "67"},     {1, SEEK_CUR, 1, "4567"},
      {-1, SEEK_SET, -EINVAL, ""}, {-6, SEEK_END, -EINVAL, ""}, {0, 7, -EINVAL, ""},
  };
  os::MemFile file(bytes_of("0123456789ABCDEF"));
  for (const Case& c : cases) {
    os::ResourceStream stream(&file, kWindow);
    EXPECT_EQ(stream.Seek(c.pos, c.mode), c.position) << c.pos << "/" << c.mode;
    if (c.position < 0) {
      EXPECT_EQ(stream.Seek(0, SEEK_CUR), 0) << "a failed Seek moved";
    }
    std::vector<uint8_t> rest = read_stream(stream);
    // After a refused Seek the stream is still at 0, so the whole window comes back.
    EXPECT_EQ(std::string(rest.begin(), rest.end()), c.position < 0 ? "34567" : c.read)
        << c.pos << "/" << c.mode;
  }
}

TEST(ResourceStream, PositionalReadsAreClippedAndWritesRefused) {
  struct Case {
    off_t pos;
    ssize_t result;
    const char* bytes;
  };
  // Reads ask for 16 bytes and are cut at the window's end: position 4 is file position 7, which
  // leaves one byte although the file goes on.
  const Case cases[] = {
      {0, 5, "34567"}, {4, 1, "7"}, {5, 0, ""}, {1 << 30, 0, ""}, {-1, -EINVAL, ""}};
  os::MemFile file(bytes_of("0123456789ABCDEF"));
  os::ResourceStream stream(&file, kWindow);
  for (const Case& c : cases) {
    char buffer[16] = {};
    ssize_t got = stream.ReadPos(c.pos, buffer, sizeof buffer);
    EXPECT_EQ(got, c.result) << c.pos;
    if (got > 0) {
      EXPECT_EQ(std::string(buffer, got), c.bytes) << c.pos;
    }
  }
  EXPECT_EQ(stream.GetSize(), 5);
  EXPECT_EQ(stream.Write("x", 1), -EBADF);
  EXPECT_EQ(stream.WritePos(0, "x", 1), -EBADF);
  // File position 3 is where the refused WritePos at 0 would have landed.
  EXPECT_EQ(file.GetBytes()[3], '3');

  // An error of the underlying file must come through the window and not look like an end of data.
  os::File closed(-1);
  os::ResourceStream broken(&closed, kWindow);
  char c = 0;
  EXPECT_EQ(broken.Read(&c, 1), -EBADF);
}

}  // namespace
}  // namespace storage_test
