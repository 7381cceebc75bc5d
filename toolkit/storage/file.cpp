// os::File: thin, error-returning wrappers around the POSIX file calls.
#include "storage/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "core/status.h"
#include "core/translation.h"

namespace os {

namespace {

// Larger requests are legal but the kernel moves at most this much per call anyway.
constexpr size_t kMaxTransfer = static_cast<size_t>(std::numeric_limits<ssize_t>::max());

// Runs one system call, retrying when a signal interrupts it; failures become -errno.
template <typename Call>
auto retry(Call call) -> decltype(call()) {
  for (;;) {
    auto result = call();
    if (result >= 0) return result;
    if (errno != EINTR) return -errno;
  }
}

}  // namespace

File::File(int fd) : m_fd(fd) {}

File::File(const String& path, int flags) {
  m_fd = retry([&] { return ::open(path.c_str(), flags | O_CLOEXEC, 0666); });
  if (m_fd < 0) {
    int error = -m_fd;
    throw errno_exception(format(tr("cannot open %s: %s"), path.c_str(), std::strerror(error)),
                          error);
  }
}

File::~File() {
  // close() is not retried on EINTR: on Linux the descriptor is released either way.
  if (m_fd >= 0) ::close(m_fd);
}

ssize_t File::Read(void* buffer, size_t size) {
  return retry([&] { return ::read(m_fd, buffer, std::min(size, kMaxTransfer)); });
}

ssize_t File::Write(const void* buffer, size_t size) {
  return retry([&] { return ::write(m_fd, buffer, std::min(size, kMaxTransfer)); });
}

ssize_t File::ReadPos(off_t pos, void* buffer, size_t size) {
  return retry([&] { return ::pread(m_fd, buffer, std::min(size, kMaxTransfer), pos); });
}

ssize_t File::WritePos(off_t pos, const void* buffer, size_t size) {
  return retry([&] { return ::pwrite(m_fd, buffer, std::min(size, kMaxTransfer), pos); });
}

off_t File::Seek(off_t pos, int mode) {
  return retry([&] { return ::lseek(m_fd, pos, mode); });
}

off_t File::GetSize() {
  struct stat st {};
  int result = retry([&] { return ::fstat(m_fd, &st); });
  return result < 0 ? result : st.st_size;
}

}  // namespace os
