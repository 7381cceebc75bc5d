// Sync requests over a Unix socket.
#include "backends/wayland/display/sync_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "core/status.h"
#include "core/translation.h"

namespace os::wayland {

// Serves a Unix socket on which clients write one number per line and later get an answer line
// back. The constructor leaves a listening descriptor; Ready then either accepts a connection or
// reads from a client, and Read hands each complete number to the request callback together with
// the client's id. Answer comes back with that id and writes the result. Drop closes a connection
// and erases its entry, so a late answer finds no one.
SyncSocket::SyncSocket(std::string path, std::function<void(uint32_t, uint32_t)> request)
    : m_path(std::move(path)), m_request(std::move(request)) {
  // Bound under a temporary name and renamed into place once it listens, so that a socket
  // found at the path always takes connections.
  const std::string temporary = m_path + ".new";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The suffix and the terminating zero must fit too: with Linux's 108 bytes of sun_path, a path
  // has at most 103 characters (103 + 4 = 107).
  if (m_path.empty() || temporary.size() >= sizeof(address.sun_path)) {
    throw errno_exception(format(tr("sync socket path '%s' is empty or too long"), m_path.c_str()),
                          ENAMETOOLONG);
  }
  std::memcpy(address.sun_path, temporary.c_str(), temporary.size() + 1);
  m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (m_listen < 0) throw errno_exception(tr("cannot make the sync socket"), errno);
  unlink(temporary.c_str());
  if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(m_listen, static_cast<int>(MAX_CLIENTS)) != 0 ||
      rename(temporary.c_str(), m_path.c_str()) != 0) {
    // Saved first, since close and unlink may overwrite errno.
    const int error = errno;
    close(m_listen);
    unlink(temporary.c_str());
    throw errno_exception(
        format(tr("cannot listen at '%s': %s"), m_path.c_str(), std::strerror(error)), error);
  }
}

SyncSocket::~SyncSocket() {
  for (auto& [id, client] : m_clients) close(client.fd);
  close(m_listen);
  unlink(m_path.c_str());
}

std::vector<int> SyncSocket::Descriptors() const {
  std::vector<int> fds{m_listen};
  for (const auto& [id, client] : m_clients) fds.push_back(client.fd);
  return fds;
}

void SyncSocket::Ready(int fd) {
  if (fd == m_listen) return Accept();
  for (auto& [id, client] : m_clients) {
    // Returns at once, because Read may drop the client and erase the entry this loop stands on.
    if (client.fd == fd) return Read(id, client);
  }
}

void SyncSocket::Accept() {
  const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  if (m_clients.size() >= MAX_CLIENTS) {
    close(fd);
    return;
  }
  // Clients go by a running id, since the system reuses descriptor numbers and a late answer must
  // not reach a newer connection.
  m_clients[m_nextId++].fd = fd;
}

void SyncSocket::Read(uint32_t id, Client& client) {
  char buffer[256];
  const ssize_t n = read(client.fd, buffer, sizeof(buffer));
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return Drop(id);
  if (n < 0) return;
  // A read may end inside a line: "7", newline, "1" and in the next read "2", newline give the
  // cookies 7 and 12.
  for (ssize_t i = 0; i < n; ++i) {
    if (buffer[i] != '\n') {
      client.pending.push_back(buffer[i]);
      if (client.pending.size() > MAX_LINE) return Drop(id);
      continue;
    }
    uint32_t cookie = 0;
    const char* begin = client.pending.data();
    const char* end = begin + client.pending.size();
    auto [rest, error] = std::from_chars(begin, end, cookie);
    // The number must fill the line and fit 32 bits: an empty line, "12 " and "4294967296" each
    // end the connection.
    if (error != std::errc() || rest != end) return Drop(id);
    client.pending.clear();
    m_request(cookie, id);
  }
}

void SyncSocket::Drop(uint32_t id) {
  auto it = m_clients.find(id);
  if (it == m_clients.end()) return;
  close(it->second.fd);
  m_clients.erase(it);
}

void SyncSocket::Answer(uint32_t client, uint32_t cookie, bool drained) {
  auto it = m_clients.find(client);
  if (it == m_clients.end()) return;
  const std::string line = std::to_string(cookie) + (drained ? " 1\n" : " 0\n");
  // A client that does not read its answers loses its connection rather than block the reader.
  if (send(it->second.fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT) !=
      static_cast<ssize_t>(line.size())) {
    Drop(client);
  }
}

}  // namespace os::wayland
