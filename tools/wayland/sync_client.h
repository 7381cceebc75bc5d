// SyncClient: the waiting end of a display's sync socket (OS_DISPLAY_SYNC_SOCKET): waits for the
// socket to appear, then asks and waits for answers, each within the watchdog.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class SyncClient {
 public:
  // Waits (inotify, within the watchdog) until `path` exists and connects to it. Throws
  // std::runtime_error when it does not appear or refuses the connection.
  explicit SyncClient(const std::string& path);
  ~SyncClient();
  SyncClient(const SyncClient&) = delete;
  SyncClient& operator=(const SyncClient&) = delete;

  // True once the display answered that its loopers drained and the compositor has handled
  // what it sent; false on a timeout, a lost socket or an answer of 0.
  bool Sync();

 private:
  int m_fd = -1;
  uint32_t m_cookie = 0;
  std::string m_pending;
};

}  // namespace tarvo
