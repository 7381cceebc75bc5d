// os::File: a SeekableIO over a file descriptor that the object owns and closes.
#pragma once

#include <fcntl.h>

#include "core/os_string.h"
#include "storage/streams.h"

namespace os {

class File : public SeekableIO {
 public:
  // Takes ownership of `fd` and closes it when destroyed. An invalid descriptor (such as the -1 of
  // a failed open) is accepted: every operation then fails with -EBADF.
  explicit File(int fd);
  // Opens `path` with `flags` (O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, ...); the descriptor is
  // always close-on-exec, and files created get mode 0666 less the umask. Throws errno_exception
  // naming the path and the reason when the file cannot be opened.
  explicit File(const String& path, int flags = O_RDONLY);
  ~File() override;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Interrupted system calls are retried; other failures return the negative errno value.
  ssize_t Read(void* buffer, size_t size) override;
  ssize_t Write(const void* buffer, size_t size) override;
  ssize_t ReadPos(off_t pos, void* buffer, size_t size) override;
  ssize_t WritePos(off_t pos, const void* buffer, size_t size) override;
  off_t Seek(off_t pos, int mode) override;
  off_t GetSize() override;

  // The descriptor, still owned by the File.
  int GetFileDescriptor() const { return m_fd; }

 private:
  int m_fd;
};

}  // namespace os
