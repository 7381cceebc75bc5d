// The waiting side of the sync socket.
#include "sync_client.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "wayland_watchdog.h"

namespace tarvo {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as no limit. Less than a full millisecond
// left also gives 0, which the callers treat as expired.
int millis_left(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool is_socket(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Waits until `path` is a socket: the folder is watched first, then looked at, so that a
// creation in between is not missed.
bool wait_for_socket(const std::string& path, Clock::time_point deadline) {
  // IN_NONBLOCK lets the draining loop below end once the queue is empty; a blocking read would
  // hang there past the deadline.
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0) return false;
  const std::string folder = std::filesystem::path(path).parent_path();
  inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  bool found = is_socket(path);
  while (!found) {
    pollfd p{watch, POLLIN, 0};
    const int left = millis_left(deadline);
    if (left == 0 || poll(&p, 1, left) <= 0) break;
    char events[4096];
    // The events serve only as a wake-up, since they may concern other files in the folder. They
    // are drained so that the next poll sleeps again, and the path itself is then checked.
    while (read(watch, events, sizeof(events)) > 0) {
    }
    found = is_socket(path);
  }
  close(watch);
  return found;
}

}  // namespace

SyncClient::SyncClient(const std::string& path) {
  const auto deadline = Clock::now() + WAYLAND_WATCHDOG;
  if (!wait_for_socket(path, deadline)) {
    throw std::runtime_error("the sync socket " + path + " did not appear");
  }
  m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and its last byte is never written, so the path stays terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  // The display renames the socket into place once it listens: a socket found takes connections.
  if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    throw std::runtime_error("cannot connect to the sync socket " + path + ": " +
                             std::strerror(errno));
  }
}

SyncClient::~SyncClient() {
  if (m_fd >= 0) close(m_fd);
}

// Each request carries a new number, so a late answer to a request that timed out is not taken for
// this one's. Bytes read past a line stay in m_pending for the next pass or call.
bool SyncClient::Sync() {
  const uint32_t cookie = ++m_cookie;
  const std::string request = std::to_string(cookie) + "\n";
  // With MSG_NOSIGNAL a closed peer makes send fail here instead of raising SIGPIPE.
  if (send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(request.size())) {
    return false;
  }
  // One deadline covers the whole loop, so unrelated lines cannot prolong the wait.
  const auto deadline = Clock::now() + WAYLAND_WATCHDOG;
  const std::string expected = std::to_string(cookie) + " ";
  for (;;) {
    size_t end;
    while ((end = m_pending.find('\n')) != std::string::npos) {
      const std::string line = m_pending.substr(0, end);
      m_pending.erase(0, end + 1);
      // With cookie 3, "2 1" is skipped, "3 1" returns true and "3 0" false. The space in the
      // prefix keeps "31 1" from matching.
      if (line.rfind(expected, 0) == 0) return line == expected + "1";
    }
    pollfd p{m_fd, POLLIN, 0};
    const int left = millis_left(deadline);
    if (left == 0 || poll(&p, 1, left) <= 0) return false;
    char buffer[256];
    const ssize_t n = read(m_fd, buffer, sizeof(buffer));
    if (n <= 0) return false;
    m_pending.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace tarvo
