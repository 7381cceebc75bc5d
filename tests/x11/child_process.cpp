// Starting, waiting for and ending the programs of a test.
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "exec_arguments.h"

namespace tarvo::test {

// Runs one program per object: the constructor forks and execs it with its output sent to a file,
// then opens a pidfd for it. WaitExit and WaitAny poll that descriptor, which turns readable when
// the child ends. Once waitpid has succeeded, the wait status stays in m_status: later WaitExit
// calls answer from it, Signal does nothing and the destructor has no child left to end.
ChildProcess::ChildProcess(const ChildOptions& options) {
  // Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
  std::vector<std::string> args = options.argv;
  std::vector<std::string> env = merged_environment(options.env);
  std::vector<char*> argv = pointers(args), envp = pointers(env);
  const std::string output = options.outputPath.empty() ? "/dev/null" : options.outputPath;
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) throw std::runtime_error("cannot open " + output + ": " + std::strerror(errno));
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  m_pid = fork();
  if (m_pid == 0) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    // Setting the descriptor flags to 0 clears FD_CLOEXEC, so passFd survives the exec.
    if (options.passFd >= 0) fcntl(options.passFd, F_SETFD, 0);
    setpgid(0, 0);  // its own group, so a ^C meant for the test does not hit it first
    execvpe(argv[0], argv.data(), envp.data());
    // Reached only when execvpe fails. _exit skips the atexit handlers and the stdio buffers that
    // the fork copied from the test.
    _exit(127);
  }
  close(out);
  close(in);
  if (m_pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
  if (m_pidfd < 0) throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(errno));
}

ChildProcess::~ChildProcess() {
  if (!m_status) {
    Signal(SIGTERM);
    if (!WaitExit(std::chrono::seconds(2))) {
      Signal(SIGKILL);
      WaitExit(std::chrono::seconds(10));
    }
  }
  if (m_pidfd >= 0) close(m_pidfd);
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
  if (m_status) return m_status;
  pollfd p{m_pidfd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&p, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return std::nullopt;
  int status = 0;
  // The pidfd was readable, so the child has ended and waitpid reaps it without blocking.
  if (waitpid(m_pid, &status, 0) == m_pid) m_status = status;
  return m_status;
}

std::optional<size_t> ChildProcess::WaitAny(const std::vector<ChildProcess*>& children,
                                            std::chrono::milliseconds timeout) {
  std::vector<pollfd> fds;
  for (ChildProcess* child : children) fds.push_back({child->m_pidfd, POLLIN, 0});
  int ready;
  do {
    ready = poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  for (size_t i = 0; ready > 0 && i < fds.size(); ++i) {
    // A zero timeout is enough after poll has seen the end. WaitExit also stores the status, and
    // the lowest ready index is returned.
    if (fds[i].revents && children[i]->WaitExit(std::chrono::milliseconds(0))) return i;
  }
  return std::nullopt;
}

void ChildProcess::Signal(int signal) {
  if (!m_status) syscall(SYS_pidfd_send_signal, m_pidfd, signal, nullptr, 0);
}

int exit_code(int waitStatus) {
  // A child that exits with 3 gives 3; one killed by SIGKILL (9) gives -9.
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -WTERMSIG(waitStatus);
}

}  // namespace tarvo::test
