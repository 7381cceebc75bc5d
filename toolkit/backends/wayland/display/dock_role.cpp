// The dock role as an abstract Unix socket.
#include "backends/wayland/display/dock_role.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace os::wayland {
namespace {

constexpr char LEAVE[] = "leave\n";

// The abstract address of a name: a leading NUL, then the name (cut to fit).
socklen_t address_of(const std::string& name, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  const size_t n = std::min(name.size(), sizeof(address.sun_path) - 1);
  std::memcpy(address.sun_path + 1, name.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

}  // namespace

DockRole::DockRole(std::string name) : m_name("os-dock:" + std::move(name)) {}

DockRole::~DockRole() {
  // The role first, then the askers: one that sees its connection close can take the role.
  if (m_listen >= 0) close(m_listen);
  for (int fd : m_askers) close(fd);
}

bool DockRole::Bind() {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  sockaddr_un address;
  const socklen_t length = address_of(m_name, address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return false;
  }
  m_listen = fd;
  return true;
}

DockClaim DockRole::Claim(bool replace, std::function<void()> lost) {
  m_lost = std::move(lost);
  if (Bind()) return DockClaim::GRANTED;
  if (!replace) return DockClaim::HELD_ELSEWHERE;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address;
  const socklen_t length = address_of(m_name, address);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
    [[maybe_unused]] const ssize_t n = send(fd, LEAVE, sizeof(LEAVE) - 1, MSG_NOSIGNAL);
    // The holder keeps the connection until its process ends: the end of the connection says
    // it has gone.
    const auto deadline = std::chrono::steady_clock::now() + HOLDER_LEAVE_WAIT;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char byte;
      if (read(fd, &byte, 1) <= 0) break;
    }
  }
  if (fd >= 0) close(fd);
  // A process's descriptors close one after another as it ends; the role may lag its
  // connection by a moment, so a few short retries cover that, and no more.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (Bind()) return DockClaim::GRANTED;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return DockClaim::HOLDER_STAYED;
}

std::vector<int> DockRole::Descriptors() const {
  std::vector<int> fds;
  if (m_listen >= 0) fds.push_back(m_listen);
  fds.insert(fds.end(), m_askers.begin(), m_askers.end());
  return fds;
}

void DockRole::Ready(int fd) {
  if (fd == m_listen) {
    const int asker = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // Bounded: a program that asks again and again costs a few descriptors at most.
    if (asker >= 0 && m_askers.size() < 8) {
      m_askers.push_back(asker);
    } else if (asker >= 0) {
      close(asker);
    }
    return;
  }
  char buffer[64];
  const ssize_t n = read(fd, buffer, sizeof(buffer));
  if (n <= 0) {
    if (n < 0 && errno == EAGAIN) return;
    close(fd);
    std::erase(m_askers, fd);
    return;
  }
  if (std::string(buffer, static_cast<size_t>(n)).find("leave") != std::string::npos && m_lost) {
    std::function<void()> lost = std::move(m_lost);
    m_lost = nullptr;
    lost();
  }
}

}  // namespace os::wayland
