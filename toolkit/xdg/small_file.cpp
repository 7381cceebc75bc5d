// Bounded reads of regular files.
#include "xdg/small_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "storage/file.h"

namespace os::xdg {
namespace {

// Reads small files and lists folders for the icon lookup, reporting failure as an empty optional
// instead of throwing. The two functions that touch the disk raise this shared counter before they
// try, so failed attempts count too. list_folder sorts its names and listed searches them by
// halves, so the two must keep the same ordering.
std::atomic<uint64_t> operations{0};

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

std::optional<std::string> read_small_file(const std::string& path, size_t maxBytes) {
  ++operations;
  // O_NONBLOCK: opening a FIFO someone left in an icon folder must not hang the reader thread.
  File file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info;
  // Checked on the open descriptor, not the path, so the file examined is the one that is read.
  if (file.GetFileDescriptor() < 0 || ::fstat(file.GetFileDescriptor(), &info) != 0 ||
      !S_ISREG(info.st_mode) || info.st_size < 0 || size_t(info.st_size) > maxBytes) {
    return std::nullopt;
  }
  // The file may grow between fstat and the read: one byte more than allowed tells.
  std::string bytes(size_t(info.st_size) + 1, '\0');
  size_t got = 0;
  // A read may return fewer bytes than asked for, so it repeats until the end of the file or a
  // full buffer.
  while (got < bytes.size()) {
    const ssize_t n = file.Read(bytes.data() + got, bytes.size() - got);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += size_t(n);
  }
  // With maxBytes 100 and a 100-byte file the buffer holds 101; filling it shows that the file
  // grew past the limit.
  if (got > maxBytes) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

bool plain_file_name(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name.front() != '.' &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool has_extension(std::string_view path, std::string_view extension) {
  // Strictly longer, so a bare ".png" does not count as having the extension.
  return path.size() > extension.size() &&
         ::strncasecmp(path.data() + path.size() - extension.size(), extension.data(),
                       extension.size()) == 0;
}

std::optional<std::vector<std::string>> list_folder(const std::string& path) {
  ++operations;
  std::unique_ptr<DIR, DirCloser> folder(::opendir(path.c_str()));
  if (!folder) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(folder.get())) {
    if (names.size() >= MAX_FOLDER_NAMES) break;
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::binary_search(names.begin(), names.end(), name);
}

// Relaxed is enough: the count orders no other memory between threads.
uint64_t file_operations() {
  return operations.load(std::memory_order_relaxed);
}

}  // namespace os::xdg
