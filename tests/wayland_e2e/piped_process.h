// PipedProcess: a test tool (a Wayland test client, the virtual pointer) that takes commands on
// standard input and answers or logs on standard output, one line each; every wait has the
// watchdog as its deadline.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {

class PipedProcess {
 public:
  // `env`: NAME=VALUE entries added to or replacing the test's environment; standard error goes
  // to `logPath`. Throws std::runtime_error when the program cannot be started.
  PipedProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& logPath);
  // Closes its input and ends it (SIGTERM) if it still runs.
  ~PipedProcess();
  PipedProcess(const PipedProcess&) = delete;
  PipedProcess& operator=(const PipedProcess&) = delete;

  void Send(const std::string& line);
  // The next line of output; nothing at the end of output or after the watchdog.
  std::optional<std::string> ReadLine();
  // Reads lines until one equals `line`; false when none did. The lines read on the way are
  // kept in Seen().
  bool WaitFor(const std::string& line);
  // Sends a command and waits for its answer (the command itself, as the tools answer).
  bool Command(const std::string& line) {
    Send(line);
    return WaitFor(line);
  }
  const std::vector<std::string>& Seen() const { return m_seen; }
  // Waits for the process to end; its exit status, or nothing after the watchdog.
  std::optional<int> WaitExit();

 private:
  pid_t m_pid = -1;
  int m_in = -1;
  int m_out = -1;
  std::string m_pending;
  std::vector<std::string> m_seen;
  std::optional<int> m_status;
};

}  // namespace tarvo::test
