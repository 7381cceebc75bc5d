// Reading the tarvo process's memory figures, context switches and mapped files from /proc.
#include "process_figures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo::test {

namespace {

// A number of a status file (/proc/PID/status, /proc/PID/task/TID/status); -1 when it has none.
long status_number(const std::filesystem::path& file, const std::string& field) {
  std::ifstream status(file);
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
  }
  return -1;
}

}  // namespace

long StatusKb(pid_t pid, const std::string& field) {
  return status_number("/proc/" + std::to_string(pid) + "/status", field);
}

long ContextSwitches(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  long total = 0;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    for (const char* field : {"voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"}) {
      total += std::max(status_number(task.path() / "status", field), 0L);
    }
  }
  return error ? -1 : total;
}

long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  // The command in parentheses may hold spaces; utime and stime are the 12th and 13th fields
  // after it.
  std::istringstream fields(line.substr(line.rfind(')') + 1));
  std::string field;
  for (int i = 0; i < 11 && fields >> field; ++i) {
  }
  long user = 0;
  long system = 0;
  return fields >> user >> system ? user + system : -1;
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
