// The sync socket: requests read from clients, answers written back, hostile clients dropped.
#include "backends/wayland/display/sync_socket.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace os::wayland {
namespace {

// Client and server share one thread: the socket accepts and reads only while Serve runs, so a
// test decides when each step happens.
class SyncSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/os-sync-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    folder = pattern;
    path = folder + "/sync";
    // Logs each request as (cookie, client number); Answer takes the two the other way round.
    socket = std::make_unique<SyncSocket>(
        path, [this](uint32_t cookie, uint32_t client) { requests.emplace_back(cookie, client); });
  }
  void TearDown() override {
    for (int fd : clients) close(fd);
    socket.reset();
    std::filesystem::remove_all(folder);
  }

  // connect succeeds as soon as the connection is queued, before it is accepted, which is why one
  // thread can do both. The descriptor stays in clients for TearDown to close.
  int Connect() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    clients.push_back(fd);
    Serve();  // the listening socket is readable: accept
    return fd;
  }
  // Hands the socket every descriptor that is readable now, as the reader does after poll.
  void Serve() {
    // The list is taken before any Ready call, since Ready may accept or drop a client and so
    // change Descriptors.
    std::vector<pollfd> fds;
    for (int fd : socket->Descriptors()) fds.push_back({fd, POLLIN, 0});
    ASSERT_GE(poll(fds.data(), fds.size(), 5000), 1);
    for (const pollfd& p : fds) {
      if (p.revents) socket->Ready(p.fd);
    }
  }
  void Write(int fd, const std::string& text) {
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    Serve();
  }
  // Empty at end of file and on an error alike. The descriptor blocks, so call this only once an
  // answer or a close is due.
  std::string Read(int fd) {
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  }

  std::string folder, path;
  std::unique_ptr<SyncSocket> socket;
  std::vector<std::pair<uint32_t, uint32_t>> requests;
  std::vector<int> clients;
};

TEST_F(SyncSocketTest, EachLineIsARequestAnsweredWithItsCookie) {
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  const int fd = Connect();
  Write(fd, "7\n12\n");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].first, 7u);
  EXPECT_EQ(requests[1].first, 12u);
  EXPECT_EQ(requests[0].second, requests[1].second);
  socket->Answer(requests[0].second, 7, true);
  socket->Answer(requests[1].second, 12, false);
  EXPECT_EQ(Read(fd), "7 1\n12 0\n");
}

// Digits without their newline are kept and not yet a request; the next read completes them to
// 1234.
TEST_F(SyncSocketTest, ALineMayArriveInPieces) {
  const int fd = Connect();
  Write(fd, "12");
  EXPECT_TRUE(requests.empty());
  Write(fd, "34\n");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].first, 1234u);
}

TEST_F(SyncSocketTest, HostileLinesEndTheClientsConnection) {
  // In turn: no number, a negative one, one beyond the 4294967295 that a uint32_t holds, and 64
  // digits with no newline, which must not be buffered without end.
  for (const std::string& line : {std::string("sync\n"), std::string("-1\n"),
                                  std::string("99999999999\n"), std::string(64, '1')}) {
    const int fd = Connect();
    Write(fd, line);
    EXPECT_TRUE(requests.empty()) << line;
    EXPECT_EQ(Read(fd), "") << "still connected after " << line;
  }
  // Only the listening socket is left.
  EXPECT_EQ(socket->Descriptors().size(), 1u);
}

TEST_F(SyncSocketTest, AnAnswerToAClientThatWentIsDropped) {
  const int fd = Connect();
  Write(fd, "5\n");
  ASSERT_EQ(requests.size(), 1u);
  close(fd);
  // The descriptor is already closed; left in the list, TearDown would close its number again, by
  // then perhaps another connection's.
  clients.clear();
  Serve();  // end of file: the client goes
  EXPECT_EQ(socket->Descriptors().size(), 1u);
  socket->Answer(requests[0].second, 5, true);  // nothing to write to, nothing written
  // The system may hand out the closed descriptor's number again here, so a client number has to
  // be more than the descriptor, or a late answer could reach the wrong client.
  const int next = Connect();
  Write(next, "6\n");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].second, requests[0].second);  // client numbers are never reused
}

TEST_F(SyncSocketTest, ClientsBeyondTheLimitAreTurnedAway) {
  for (size_t i = 0; i < SyncSocket::MAX_CLIENTS; ++i) Connect();
  // One more than the clients, for the listening socket.
  EXPECT_EQ(socket->Descriptors().size(), SyncSocket::MAX_CLIENTS + 1);
  // connect still succeeds, as the connection is accepted and then closed; the count stays and the
  // client reads end of file.
  const int extra = Connect();
  EXPECT_EQ(socket->Descriptors().size(), SyncSocket::MAX_CLIENTS + 1);
  EXPECT_EQ(Read(extra), "");  // closed by the display
}

TEST(SyncSocket, APathThatCannotHoldASocketIsAnError) {
  // 200 characters do not fit in sun_path, 108 bytes on Linux; the second path fits, but its
  // folder does not exist. Both fail in the constructor.
  EXPECT_THROW(SyncSocket(std::string(200, 'x'), [](uint32_t, uint32_t) {}), std::exception);
  EXPECT_THROW(SyncSocket("/nonexistent-folder/sync", [](uint32_t, uint32_t) {}), std::exception);
}

}  // namespace
}  // namespace os::wayland
