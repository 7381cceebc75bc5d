// Reading the tarvo process's memory figures and mapped files from /proc.
#include "process_figures.h"

#include <cstdlib>
#include <fstream>

namespace tarvo::test {

long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
  }
  return -1;
}

std::vector<std::string> MappedFiles(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::vector<std::string> files;
  std::string line;
  while (std::getline(maps, line)) {
    // address perms offset device inode path: the path is what follows the inode.
    const size_t slash = line.find('/');
    if (slash != std::string::npos) files.push_back(line.substr(slash));
  }
  return files;
}

bool MapsLibrary(const std::vector<std::string>& files, const std::string& name) {
  for (const std::string& file : files) {
    if (file.compare(file.rfind('/') + 1, name.size(), name) == 0) return true;
  }
  return false;
}

bool ResetPeak(pid_t pid) {
  std::ofstream clear("/proc/" + std::to_string(pid) + "/clear_refs");
  clear << "5";
  return bool(clear.flush());
}

std::vector<std::string> SmallQuarantine() {
  const char* options = std::getenv("ASAN_OPTIONS");
  std::string value = options ? std::string(options) + ":" : "";
  return {"ASAN_OPTIONS=" + value + "quarantine_size_mb=1"};
}

}  // namespace tarvo::test
