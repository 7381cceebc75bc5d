// SwayServer: a private headless sway (pixman rendering, no input devices) for one test, run as an
// unprivileged user when the test runs as root (sway refuses root), with a runtime folder of its
// own that clients of the test reach through ClientEnv(). Everything it starts ends with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace tarvo::test {

struct SwayOptions {
  int width = 1024;
  int height = 768;
};

class SwayServer {
 public:
  // Starts sway and waits (within the watchdog) until it runs its start-up command, which it does
  // once it serves clients. Throws std::runtime_error when that does not happen.
  explicit SwayServer(const SwayOptions& options = {});
  ~SwayServer();
  SwayServer(const SwayServer&) = delete;
  SwayServer& operator=(const SwayServer&) = delete;

  int Width() const { return m_options.width; }
  int Height() const { return m_options.height; }
  // The Wayland socket's name ("wayland-1") and the runtime folder that holds it.
  const std::string& Display() const { return m_display; }
  const std::string& RuntimeDir() const { return m_runtime; }
  // A folder of the test's own for files the test and its clients write (logs, sockets).
  const std::string& WorkDir() const { return m_work; }
  // Environment entries for a client of this compositor (X11 variables removed).
  std::vector<std::string> ClientEnv() const;
  // What `swaymsg -t <type>` answers, filtered through `jq -c <filter>`; throws on failure.
  std::string Query(const std::string& type, const std::string& filter) const;
  // Runs a sway command (`swaymsg <command>`), which sway has carried out when this returns;
  // throws on failure.
  void Command(const std::string& command) const;
  // Gives the output a new mode, which sway has set when this returns; throws on failure.
  void Resize(int width, int height);
  // Kills the compositor (SIGKILL) and waits for it.
  void Kill();
  ChildProcess& Process() { return *m_sway; }

 private:
  SwayOptions m_options;
  std::string m_work;
  std::string m_runtime;
  std::string m_display;
  std::string m_ipc;
  std::unique_ptr<ChildProcess> m_sway;
};

}  // namespace tarvo::test
