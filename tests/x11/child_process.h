// ChildProcess: a program the tests start (an X server, a window manager, Tarvo), waited for
// through a pidfd so that every wait has a deadline and none polls.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {

struct ChildOptions {
  std::vector<std::string> argv;
  // NAME=VALUE entries that replace or extend the test's own environment; "NAME=" alone removes.
  std::vector<std::string> env;
  // Where standard output and standard error go; /dev/null when empty.
  std::string outputPath;
  // A descriptor the child keeps under the same number (for -displayfd); -1 for none.
  int passFd = -1;
};

class ChildProcess {
 public:
  // Throws std::runtime_error when the program cannot be started.
  explicit ChildProcess(const ChildOptions& options);
  // Ends a child that still runs: SIGTERM, then SIGKILL when it takes more than two seconds.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return m_pid; }
  // The wait status once the child has ended; nothing when it still runs after `timeout`.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  bool Running() { return !WaitExit(std::chrono::milliseconds(0)); }
  void Signal(int signal);
  // Waits until one of `children` that still ran has ended and gives its index; nothing when
  // none has after `timeout`.
  static std::optional<size_t> WaitAny(const std::vector<ChildProcess*>& children,
                                       std::chrono::milliseconds timeout);

 private:
  pid_t m_pid = -1;
  int m_pidfd = -1;
  std::optional<int> m_status;
};

// Exit code of a normally ended child, or -(signal number) of a killed one.
int exit_code(int waitStatus);

}  // namespace tarvo::test
