// DockRole: the dock role of one output of one compositor, held by at most one program of this
// toolkit at a time, so that two strips never stack. Wayland has nothing for it, so the role is
// an abstract Unix socket named after the compositor's socket and the output: binding it claims
// the role, and the kernel gives it back when the holder ends, however it ends (no stale file).
//
// A claim with `replace` connects to the holder and asks it to leave ("leave"); the holder runs
// its `lost` once. The claim then waits, at most HOLDER_LEAVE_WAIT, until the holder's process
// has gone (its end of the connection closes with it), and takes the role. A holder greets each
// connection with its process id ("pid N"), so that a claim that finds the role held again
// once its holder went can tell another claimant that won the race (TAKEN_MEANWHILE) from the
// old holder whose socket is still closing.
//
// Threads: Claim runs on the asking thread; Descriptors and Ready on the reader, under the
// connection's lock, like the rest of the backend's state.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "backends/wayland/display/polled_source.h"
#include "display/display.h"

namespace os::wayland {

inline constexpr std::chrono::seconds HOLDER_LEAVE_WAIT{10};
inline constexpr std::chrono::seconds HOLDER_GREETING_WAIT{2};

// The abstract socket name of the role of `name`: "os-dock:" and a 64-bit digest of the name in
// hex, so that the address stays far below the 107 bytes an abstract name may have, however long
// the runtime folder and the output's name are, and two names never share a role by being cut.
std::string dock_role_address(const std::string& name);

class DockRole : public PolledSource {
 public:
  // `name`: what tells compositors and outputs apart (runtime folder, socket, output).
  explicit DockRole(std::string name);
  ~DockRole() override;
  DockRole(const DockRole&) = delete;
  DockRole& operator=(const DockRole&) = delete;

  DockClaim Claim(bool replace, std::function<void()> lost);
  bool Held() const { return m_listen >= 0; }

  std::vector<int> Descriptors() const override;
  void Ready(int fd) override;

 private:
  bool Bind();
  // Connects to the role's holder; -1 when none listens.
  int Connect() const;
  // The process id the holder greets `fd` with; 0 when none comes within HOLDER_GREETING_WAIT.
  static pid_t Greeting(int fd);

  const std::string m_name;
  int m_listen = -1;
  // Programs that asked this one to leave; kept open until this one ends, which they wait for.
  std::vector<int> m_askers;
  std::function<void()> m_lost;
};

}  // namespace os::wayland
