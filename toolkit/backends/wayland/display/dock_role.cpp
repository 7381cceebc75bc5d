// The dock role as an abstract Unix socket.
#include "backends/wayland/display/dock_role.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace os::wayland {
namespace {

constexpr char LEAVE[] = "leave\n";
// "pid N\n" fits, whatever N.
constexpr size_t MAX_GREETING = 32;

// FNV-1a, 64 bits: stable across runs and builds, which a role shared between programs needs.
constexpr uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
constexpr uint64_t FNV_PRIME = 0x100000001b3ull;

// The abstract address of a name: a leading NUL, then the name (which always fits).
socklen_t address_of(const std::string& name, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  const size_t n = std::min(name.size(), sizeof(address.sun_path) - 1);
  std::memcpy(address.sun_path + 1, name.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

}  // namespace

std::string dock_role_address(const std::string& name) {
  uint64_t digest = FNV_OFFSET;
  for (const unsigned char c : name) digest = (digest ^ c) * FNV_PRIME;
  char hex[17];
  std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(digest));
  return std::string("os-dock:") + hex;
}

DockRole::DockRole(std::string name) : m_name(dock_role_address(name)) {}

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

int DockRole::Connect() const {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address;
  const socklen_t length = address_of(m_name, address);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

pid_t DockRole::Greeting(int fd) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + HOLDER_GREETING_WAIT;
  while (line.find('\n') == std::string::npos && line.size() < MAX_GREETING) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return 0;
    char buffer[MAX_GREETING];
    const ssize_t n = read(fd, buffer, sizeof(buffer) - line.size());
    if (n <= 0) return 0;
    line.append(buffer, static_cast<size_t>(n));
  }
  long pid = 0;
  return std::sscanf(line.c_str(), "pid %ld", &pid) == 1 ? static_cast<pid_t>(pid) : 0;
}

DockClaim DockRole::Claim(bool replace, std::function<void()> lost) {
  m_lost = std::move(lost);
  if (Bind()) return DockClaim::GRANTED;
  if (!replace) return DockClaim::HELD_ELSEWHERE;
  pid_t holder = 0;
  if (const int fd = Connect(); fd >= 0) {
    holder = Greeting(fd);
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
    close(fd);
  }
  // A process's descriptors close one after another as it ends; the role may lag its
  // connection by a moment, so a few short retries cover that, and no more. A holder that
  // greets with another process id is a claimant of the same moment that came first.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (Bind()) return DockClaim::GRANTED;
    if (const int fd = Connect(); fd >= 0) {
      const pid_t now = Greeting(fd);
      close(fd);
      if (now != 0 && now != holder) return DockClaim::TAKEN_MEANWHILE;
    }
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
      char greeting[MAX_GREETING];
      const int n = std::snprintf(greeting, sizeof(greeting), "pid %ld\n", long(getpid()));
      [[maybe_unused]] const ssize_t sent = send(asker, greeting, size_t(n), MSG_NOSIGNAL);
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
