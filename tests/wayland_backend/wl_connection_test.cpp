// WlConnection's requests that can wait: libwayland 1.21 ends a connection whose request finds
// its buffer and the socket full, so while a compositor reads nothing they wait, and once it reads
// again every one of them arrives, a key queued twice meanwhile sending once.
#include "backends/wayland/display/wl_connection.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// wl_display.sync: a header of two words and the new callback's id.
constexpr size_t SYNC_BYTES = 12;
// Far more than a socket holds of requests sent one flush each while nobody reads.
constexpr int KEYS = 5000;

// Reads what the client sent so far; the bytes read.
size_t drain(int fd) {
  size_t total = 0;
  char chunk[65536];
  for (ssize_t n; (n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;) total += size_t(n);
  return total;
}

TEST(WlConnectionTest, RequestsThatCanWaitHoldBackWhileTheSocketIsFullAndAllArriveLater) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  // A small send buffer, so that the socket fills at the same point on every machine.
  const int sendBuffer = 4096;
  ASSERT_EQ(setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer), 0);
  // libwayland takes an already connected socket from WAYLAND_SOCKET.
  setenv("WAYLAND_SOCKET", std::to_string(fds[0]).c_str(), 1);
  setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  os::wayland::WlConnection connection(nullptr);
  std::lock_guard<std::mutex> hold(connection.Lock());

  std::vector<int> keys(KEYS);
  int sent = 0;
  const auto send = [&] {
    wl_callback_destroy(wl_display_sync(connection.get()));
    ++sent;
  };
  for (int& key : keys) connection.SendWhenRoom(&key, send);
  ASSERT_EQ(wl_display_get_error(connection.get()), 0) << "the connection broke";
  ASSERT_LT(sent, KEYS) << "the socket never filled";
  // Queued again while waiting: still sent once.
  connection.SendWhenRoom(&keys.back(), send);

  // The compositor reads again, and the reader flushes each time it can write.
  size_t received = drain(fds[1]);
  while (!connection.FlushWaiting()) received += drain(fds[1]);
  received += drain(fds[1]);

  EXPECT_EQ(wl_display_get_error(connection.get()), 0);
  EXPECT_EQ(sent, KEYS);
  EXPECT_EQ(received, size_t(KEYS) * SYNC_BYTES);
  close(fds[1]);
}

}  // namespace
