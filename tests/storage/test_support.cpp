// Helpers shared by the storage tests.
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "storage/mem_file.h"
#include "storage/resource_archive_writer.h"
#include "storage/resources.h"

namespace storage_test {

// Gives the storage tests scratch folders, file and command access, and a round trip for archives:
// archive_of packs Samples, and read_back opens the result with os::Resources and returns Samples
// that can be compared with the originals. The read_back that takes bytes wraps them in an
// os::MemFile and calls the other one, which drains each stream through read_stream. Helpers throw
// when a file or folder cannot be used, but record a test failure when a listed resource reads
// wrongly.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-storage-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so `pattern` holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempDir::~TempDir() {
  // The overload with an error code does not throw on a failed removal; an exception leaving a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::vector<uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<uint8_t> bytes_of(const std::string& text) {
  return {text.begin(), text.end()};
}

std::string quoted(const std::filesystem::path& path) {
  // Appended piece by piece: GCC 12 at -O3 takes "'" + string for an overlapping copy
  // (-Wrestrict, a false alarm) and the build would stop on it.
  std::string text(1, '\'');
  text += path.string();
  text += '\'';
  return text;
}

CommandResult run_command(const std::string& command) {
  CommandResult result;
  // When the time runs out, timeout exits with 124, which no test expects.
  FILE* pipe = popen(("timeout 60 " + command).c_str(), "r");
  if (!pipe) return result;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) result.output.append(chunk, got);
  // Called only after the output has been read to its end, as a command facing a full pipe would
  // block and never exit.
  int status = pclose(pipe);
  // pclose gives a wait status, not an exit code. If it fails, or the shell is ended by a signal,
  // the status stays -1.
  if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

std::vector<uint8_t> archive_of(const std::vector<Sample>& items) {
  os::ResourceArchiveWriter writer;
  for (const Sample& s : items) writer.Add(s.name, s.type, bytes_of(s.data));
  return writer.Build();
}

std::vector<Sample> read_back(os::SeekableIO& file) {
  os::Resources resources(&file);
  std::vector<Sample> found;
  for (const os::ResourceInfo& info : resources.GetResourceList()) {
    std::unique_ptr<os::SeekableIO> stream(resources.GetResourceStream(info.name));
    if (!stream) {
      ADD_FAILURE() << "no stream for listed resource " << info.name.str();
      continue;
    }
    std::vector<uint8_t> data = read_stream(*stream);
    EXPECT_EQ(data.size(), info.size) << info.name.str();
    EXPECT_EQ(stream->GetSize(), static_cast<off_t>(info.size)) << info.name.str();
    // Built from the range, so zero bytes in the data are kept.
    found.push_back({info.name.str(), info.type.str(), std::string(data.begin(), data.end())});
  }
  return found;
}

std::vector<Sample> read_back(std::vector<uint8_t> bytes) {
  os::MemFile file(std::move(bytes));
  return read_back(file);
}

std::vector<uint8_t> read_stream(os::StreamableIO& stream) {
  std::vector<uint8_t> bytes;
  // Smaller than most samples: the 16 bytes of "not really a PNG" need at least three reads, and
  // one more that returns 0.
  uint8_t chunk[7];
  for (;;) {
    ssize_t got = stream.Read(chunk, sizeof chunk);
    // Has to return here, since a negative count would make the insert range run backwards.
    if (got < 0) {
      ADD_FAILURE() << "read failed: " << got;
      return bytes;
    }
    if (got == 0) return bytes;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

}  // namespace storage_test
