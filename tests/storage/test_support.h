// Helpers shared by the storage tests: temporary folders, files, commands and whole-stream reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/streams.h"

namespace storage_test {

// A fresh folder, removed with its contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

std::vector<uint8_t> read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> bytes_of(const std::string& text);

struct CommandResult {
  int status = -1;     // the exit status, or -1 when the command did not exit normally
  std::string output;  // standard output
};
// Runs `command` through the shell under a 60 second watchdog (coreutils timeout), so that a hung
// tool fails the test instead of stalling it.
CommandResult run_command(const std::string& command);
std::string quoted(const std::filesystem::path& path);

// One resource as the tests write and read it.
struct Sample {
  std::string name, type, data;
  bool operator==(const Sample&) const = default;
};
std::vector<uint8_t> archive_of(const std::vector<Sample>& items);
// Opens `file` with os::Resources and reads every listed resource in full through its stream,
// checking sizes on the way; throws what os::Resources throws.
std::vector<Sample> read_back(os::SeekableIO& file);
std::vector<Sample> read_back(std::vector<uint8_t> bytes);

// Reads a stream to its end in small steps (to exercise partial reads); fails the test on an error.
std::vector<uint8_t> read_stream(os::StreamableIO& stream);

}  // namespace storage_test
