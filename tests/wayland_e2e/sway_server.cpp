// A headless sway per test.
#include "sway_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "server_start.h"
#include "wayland_watchdog.h"

namespace tarvo::test {
namespace {

// The one output of a headless sway.
const std::string OUTPUT = "HEADLESS-1";

}  // namespace

// Builds a private folder with a config and a ready pipe, starts sway on it, and returns once sway
// has named its display and IPC socket.
SwayServer::SwayServer(const SwayOptions& options) : m_options(options) {
  char pattern[] = "/tmp/tarvo-sway-XXXXXX";
  // mkdtemp writes the chosen name into `pattern`, which therefore has to be a writable array.
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a folder for sway");
  m_work = pattern;
  m_runtime = m_work + "/runtime";
  std::filesystem::create_directory(m_runtime);
  chmod(m_runtime.c_str(), 0700);
  const bool root = geteuid() == 0;
  // The runtime folder has mode 0700, so when sway is to run as another user, that user must own
  // it to create sockets there.
  if (root) {
    const passwd* user = getpwnam(UNPRIVILEGED_USER);
    if (!user || chown(m_runtime.c_str(), user->pw_uid, user->pw_gid) != 0) {
      throw std::runtime_error("cannot give the runtime folder to the user sway runs as");
    }
  }
  // sway says it is ready by running its start-up command, which names its sockets.
  const std::string ready = m_work + "/ready";
  // The umask trims the mode given to mkfifo: with 022, 0666 becomes 0644, and an unprivileged
  // sway could not write its line. The chmod restores the full mode.
  if (mkfifo(ready.c_str(), 0666) != 0 || chmod(ready.c_str(), 0666) != 0) {
    throw std::runtime_error("cannot make the ready pipe");
  }
  const std::string config = m_work + "/config";
  {
    std::ofstream c(config);
    // The quoting hands the whole echo command to the inner sh as one argument, and that shell
    // fills in the two variables from the environment sway gives it.
    c << "output " << OUTPUT << " mode " << options.width << "x" << options.height << "\n"
      << "default_border none\n"
      << "focus_follows_mouse no\n"
      << "exec sh -c " << shell_quote("echo \"$WAYLAND_DISPLAY $SWAYSOCK\" >" + ready) << "\n";
  }
  chmod(config.c_str(), 0644);
  // mkdtemp makes the folder with mode 0700; the unprivileged user has to pass through it to reach
  // the config, the pipe and the runtime folder.
  chmod(m_work.c_str(), 0755);
  // Opened for reading and writing, which does not block, so that the watchdog holds even when
  // sway never gets as far as its command.
  const int readyFd = open(ready.c_str(), O_RDWR | O_CLOEXEC);
  if (readyFd < 0) throw std::runtime_error("cannot open the ready pipe");

  ChildOptions child;
  if (root) {
    // setpriv changes the user and group and drops the supplementary groups, then executes sway in
    // its own place, so the child process is sway itself.
    child.argv = {"setpriv",
                  "--reuid=" + std::string(UNPRIVILEGED_USER),
                  "--regid=nogroup",
                  "--clear-groups",
                  "sway",
                  "-c",
                  config};
  } else {
    child.argv = {"sway", "-c", config};
  }
  child.env = {"HOME=" + m_runtime,
               "XDG_RUNTIME_DIR=" + m_runtime,
               "XDG_CONFIG_HOME=" + m_runtime,
               "WLR_BACKENDS=headless",
               "WLR_RENDERER=pixman",
               "WLR_LIBINPUT_NO_DEVICES=1",
               "WLR_HEADLESS_OUTPUTS=1",
               "WAYLAND_DISPLAY=",
               "DISPLAY=",
               "SWAYSOCK="};
  child.outputPath = m_work + "/sway.log";
  m_sway = std::make_unique<ChildProcess>(child);
  const std::string line = read_ready_line(readyFd);
  close(readyFd);
  // The line is "<display> <socket path>", split at its first space. A timeout gives an empty
  // line, which has no space and so counts as a failed start.
  const size_t space = line.find(' ');
  if (space == std::string::npos) {
    throw std::runtime_error("sway did not start (see " + child.outputPath + ")");
  }
  m_display = line.substr(0, space);
  m_ipc = line.substr(space + 1);
}

SwayServer::~SwayServer() {
  // sway goes first, since its sockets and log are in the folder removed next. The error_code
  // overload keeps a failed removal from throwing out of the destructor.
  m_sway.reset();
  std::error_code ignored;
  std::filesystem::remove_all(m_work, ignored);
}

std::vector<std::string> SwayServer::ClientEnv() const {
  return {"XDG_RUNTIME_DIR=" + m_runtime, "WAYLAND_DISPLAY=" + m_display, "SWAYSOCK=" + m_ipc,
          "DISPLAY=", "OS_DISPLAY_BACKEND="};
}

// jq -c prints compact JSON and the trailing newlines are stripped, so callers can compare exact
// text: a 1024x768 output less a 31-row strip gives "[1024,737]" for width and height.
std::string SwayServer::Query(const std::string& type, const std::string& filter) const {
  const std::string command = "swaymsg -s " + shell_quote(m_ipc) + " -r -t " + shell_quote(type) +
                              " | jq -c " + shell_quote(filter);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run swaymsg");
  std::string out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  if (pclose(pipe) != 0) throw std::runtime_error("swaymsg -t " + type + " failed");
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The command is quoted as one shell word, so spaces and quotes in it reach swaymsg unchanged.
void SwayServer::Command(const std::string& command) const {
  const std::string line =
      "swaymsg -s " + shell_quote(m_ipc) + " -q " + shell_quote(command) + " >/dev/null";
  if (std::system(line.c_str()) != 0) throw std::runtime_error("swaymsg " + command + " failed");
}

void SwayServer::Resize(int width, int height) {
  Command("output " + OUTPUT + " mode " + std::to_string(width) + "x" + std::to_string(height));
  // Recorded only after Command has returned: if it throws, m_options keeps the old size.
  m_options.width = width;
  m_options.height = height;
}

// SIGKILL cannot be caught, so sway gets no chance to say goodbye to its clients. The wait lets
// callers go on once it has ended, or after the watchdog.
void SwayServer::Kill() {
  m_sway->Signal(SIGKILL);
  m_sway->WaitExit(WAYLAND_WATCHDOG);
}

}  // namespace tarvo::test
