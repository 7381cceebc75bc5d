// get_image_id and open_image_file for the running executable.
#include "storage/image_id.h"

#include <fcntl.h>

#include <cerrno>

// Hands out the one known image id and opens its file; any other id fails before a system call is
// made.
int get_image_id() {
  return IMAGE_ID_EXECUTABLE;
}

int open_image_file(int id) {
  if (id != IMAGE_ID_EXECUTABLE) {
    errno = ENOENT;
    return -1;
  }
  int fd;
  do {
    fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}
