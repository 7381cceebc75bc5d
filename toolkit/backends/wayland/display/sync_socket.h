// SyncSocket: sync requests for tests and tools over a Unix stream socket, since Wayland carries
// no messages between clients. The display listens at the path that OS_DISPLAY_SYNC_SOCKET
// names, when set. A client writes one decimal cookie per line; the display answers each with
// the line "<cookie> 1" once it has what the compositor sent before the request, every looper of
// the process has worked off its queue and painted, and the compositor has the painted pixels
// (committed; a commit waiting for a frame callback is waited for), or "<cookie> 0" when the
// loopers did not drain in time.
//
// Hostile clients cost little: at most MAX_CLIENTS at once (more are turned away), lines longer
// than MAX_LINE end the client's connection, and so does anything but a number.
//
// Threads: only the reader uses it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backends/wayland/display/polled_source.h"

namespace os::wayland {

class SyncSocket : public PolledSource {
 public:
  static constexpr size_t MAX_CLIENTS = 16;
  static constexpr size_t MAX_LINE = 32;

  // `request(cookie, client)` runs for each line read. Listens at `path` (a stale socket file
  // there is replaced), which appears only once it takes connections; throws
  // os::errno_exception when that fails.
  SyncSocket(std::string path, std::function<void(uint32_t cookie, uint32_t client)> request);
  ~SyncSocket() override;
  SyncSocket(const SyncSocket&) = delete;
  SyncSocket& operator=(const SyncSocket&) = delete;

  // The descriptors to wait on, the listening one first; then Ready with those that are
  // readable.
  std::vector<int> Descriptors() const override;
  void Ready(int fd) override;
  // Answers a request; a client that has gone meanwhile is skipped.
  void Answer(uint32_t client, uint32_t cookie, bool drained);

 private:
  struct Client {
    int fd = -1;
    std::string pending;
  };
  void Accept();
  void Read(uint32_t id, Client& client);
  void Drop(uint32_t id);

  const std::string m_path;
  const std::function<void(uint32_t, uint32_t)> m_request;
  int m_listen = -1;
  std::map<uint32_t, Client> m_clients;
  uint32_t m_nextId = 1;
};

}  // namespace os::wayland
