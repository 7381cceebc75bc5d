// PolledSource: descriptors besides the connection that the reader thread waits on (the sync
// socket, the dock role's socket), handed back to their owner when readable.
//
// Threads: both methods run on the reader under the connection's lock.
#pragma once

#include <vector>

namespace os::wayland {

class PolledSource {
 public:
  virtual ~PolledSource() = default;
  virtual std::vector<int> Descriptors() const = 0;
  // `fd`, one of Descriptors(), is readable (or has hung up).
  virtual void Ready(int fd) = 0;
};

}  // namespace os::wayland
