// Test tools driven through pipes.
#include "piped_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "exec_arguments.h"
#include "wayland_watchdog.h"

namespace tarvo::test {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Starts argv[0], looked up in PATH, with its standard input and output on two pipes whose other
// ends stay here as m_in and m_out.
PipedProcess::PipedProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, const std::string& logPath) {
  int in[2], out[2];
  // Close-on-exec keeps the parent's pipe ends out of the tool; one that inherited the write end
  // of its own input would never see that input end. The copies made by dup2 below do not carry
  // the flag, so descriptors 0 and 1 survive the exec.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make pipes");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  std::vector<std::string> args = argv, environment = merged_environment(env);
  std::vector<char*> argp = pointers(args), envp = pointers(environment);
  // posix_spawnp returns the error number itself, so the message is built from `error` and not
  // from errno.
  const int error = posix_spawnp(&m_pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // The parent must drop its copy of the write end, or ReadLine would never see the end of the
  // output.
  close(out[1]);
  m_in = in[1];
  m_out = out[0];
  // A constructor that throws gets no destructor call, so the two remaining ends are closed here.
  if (error != 0) {
    close(m_in);
    close(m_out);
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
  // A tool that has gone must not end the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
}

PipedProcess::~PipedProcess() {
  close(m_in);
  // A recorded status means that WaitExit has already reaped the process; its pid may belong to
  // another process by now and must not be signalled.
  if (!m_status) {
    kill(m_pid, SIGTERM);
    int status;
    waitpid(m_pid, &status, 0);
  }
  close(m_out);
}

void PipedProcess::Send(const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t n = write(m_in, text.data(), text.size());
}

// Takes the next line out of m_pending, reading more only when no whole line is there. If one read
// brings "ready 1\nti", this call returns "ready 1" and "ti" waits for the rest of its line.
std::optional<std::string> PipedProcess::ReadLine() {
  const auto deadline = Clock::now() + WAYLAND_WATCHDOG;
  for (;;) {
    const size_t end = m_pending.find('\n');
    if (end != std::string::npos) {
      std::string line = m_pending.substr(0, end);
      m_pending.erase(0, end + 1);
      m_seen.push_back(line);
      return line;
    }
    // Worked out anew on each pass, so output that trickles in without a newline cannot stretch
    // the wait past the one deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{m_out, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t n = read(m_out, buffer, sizeof(buffer));
    if (n <= 0) return std::nullopt;
    m_pending.append(buffer, static_cast<size_t>(n));
  }
}

bool PipedProcess::WaitFor(const std::string& line) {
  while (std::optional<std::string> next = ReadLine()) {
    if (*next == line) return true;
  }
  return false;
}

std::optional<int> PipedProcess::WaitExit() {
  if (m_status) return m_status;
  // The tools close their output as they end: its end (within the watchdog) says that the
  // status is about to be there.
  while (ReadLine()) {
  }
  if (poll(nullptr, 0, 0) < 0 || m_pending.size() > 0) return std::nullopt;
  pollfd p{m_out, POLLIN, 0};
  // Tells the end of the output from a mere timeout in ReadLine: POLLHUP comes once no write end
  // is open. Without this check waitpid, which has no deadline, could block on a tool that still
  // runs.
  if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLHUP)) return std::nullopt;
  int status;
  // Keeps the raw wait status, not the exit code; later calls return it without waiting again.
  if (waitpid(m_pid, &status, 0) == m_pid) m_status = status;
  return m_status;
}

}  // namespace tarvo::test
