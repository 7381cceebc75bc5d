// A headless KWin per test.
#include "kwin_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "server_start.h"
#include "session.h"
#include "wayland_watchdog.h"

namespace tarvo::test {
namespace {

// The packaged program carries a file capability that an unprivileged user cannot take up in
// every sandbox; a plain copy carries none.
constexpr const char* KWIN_PROGRAM = "/usr/bin/kwin_wayland";

// A JavaScript string literal of `text`, for KWin's scripts.
std::string js_string(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// A KWin script that runs `action` on the client window captioned `title` (as `c`).
std::string for_window(const std::string& title, const std::string& action) {
  return "var all = workspace.clientList();\n"
         "for (var i = 0; i < all.length; ++i) {\n"
         "  var c = all[i];\n"
         "  if (c.caption == " +
         js_string(title) + ") { " + action + " }\n}\n";
}

// The end of the file at `path`, for a message.
std::string last_lines(const std::string& path) {
  constexpr size_t TAIL_BYTES = 600;
  const std::string text = read_text(path);
  return text.size() > TAIL_BYTES ? text.substr(text.size() - TAIL_BYTES) : text;
}

void copy_program(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(std::filesystem::canonical(from), to);
  chmod(to.c_str(), 0755);
}

// A desktop entry that names `program` and asks KWin for `interfaces`.
void write_entry(const std::string& path, const std::string& program,
                 const std::string& interfaces) {
  std::ofstream entry(path);
  entry << "[Desktop Entry]\nType=Application\nName=" << std::filesystem::path(program).filename()
        << "\nExec=" << program << "\nX-KDE-Wayland-Interfaces=" << interfaces << "\n";
}

}  // namespace

KWinServer::KWinServer(const KWinOptions& options) : m_options(options) {
  char pattern[] = "/tmp/tarvo-kwin-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a folder for KWin");
  m_work = pattern;
  try {
    Start(options);
  } catch (...) {
    // The destructor does not run for a server that never came up.
    m_kwin.reset();
    m_dbus.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_work, ignored);
    throw;
  }
}

void KWinServer::Start(const KWinOptions& options) {
  m_runtime = m_work + "/runtime";
  m_bin = m_work + "/bin";
  const std::string data = m_work + "/data", applications = data + "/applications";
  std::filesystem::create_directories(applications);
  std::filesystem::create_directories(m_bin);
  std::filesystem::create_directories(m_runtime + "/.config");
  copy_program(KWIN_PROGRAM, m_bin + "/kwin_wayland");
  copy_program(TARVO_BINARY, Tarvo());
  // Tarvo opens its display backend's module from its own folder: the copy finds the build's
  // modules where an installed program finds its own.
  const std::filesystem::path modules =
      std::filesystem::path(m_bin) / TARVO_BACKEND_MODULES_FROM_PROGRAM;
  std::filesystem::create_directories(modules);
  std::filesystem::copy(TARVO_BACKEND_MODULES, modules);
  copy_program(WL_VIRTUAL_POINTER, Pointer());
  copy_program(WL_TOPLEVEL_WATCH, Watcher());
  if (options.grantTarvo)
    write_entry(applications + "/tarvo.desktop", Tarvo(), "org_kde_plasma_window_management");
  write_entry(applications + "/watch.desktop", Watcher(), "org_kde_plasma_window_management");
  write_entry(applications + "/pointer.desktop", Pointer(), "org_kde_kwin_fake_input");
  {
    std::ofstream rc(m_runtime + "/.config/kwinrc");
    rc << "[Desktops]\nNumber=" << options.desktops << "\nRows=1\n";
  }
  chmod(m_runtime.c_str(), 0700);
  const bool root = geteuid() == 0;
  if (root) {
    const passwd* user = getpwnam(UNPRIVILEGED_USER);
    if (!user) throw std::runtime_error("no user to run KWin as");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_runtime)) {
      if (chown(entry.path().c_str(), user->pw_uid, user->pw_gid) != 0)
        throw std::runtime_error("cannot give the runtime folder to the user KWin runs as");
    }
    if (chown(m_runtime.c_str(), user->pw_uid, user->pw_gid) != 0)
      throw std::runtime_error("cannot give the runtime folder to the user KWin runs as");
  }
  // KWin says it is ready by starting its start-up program, which names its sockets.
  const std::string ready = m_work + "/ready";
  if (mkfifo(ready.c_str(), 0666) != 0 || chmod(ready.c_str(), 0666) != 0)
    throw std::runtime_error("cannot make the ready pipe");
  chmod(m_work.c_str(), 0755);
  // Opened for reading and writing, which does not block, so that the watchdog holds even when
  // KWin never gets as far as its start-up program.
  const int readyFd = open(ready.c_str(), O_RDWR | O_CLOEXEC);
  if (readyFd < 0) throw std::runtime_error("cannot open the ready pipe");
  // KWin runs a program it is given by its path alone, with no arguments of its own.
  const std::string started = m_work + "/started";
  {
    std::ofstream script(started);
    script << "#!/bin/sh\necho \"$WAYLAND_DISPLAY\" >" << shell_quote(ready) << "\n";
  }
  chmod(started.c_str(), 0755);

  StartBus();
  ChildOptions child;
  child.argv =
      AsUser({m_bin + "/kwin_wayland", "--virtual", "--width", std::to_string(options.width),
              "--height", std::to_string(options.height), "--scale", options.scale,
              "--output-count", std::to_string(options.outputs), "--no-lockscreen",
              "--no-global-shortcuts", "--no-kactivities", "--socket", "wayland-kwin", started});
  child.env = {"HOME=" + m_runtime, "XDG_RUNTIME_DIR=" + m_runtime,
               "XDG_CONFIG_HOME=" + m_runtime + "/.config", "XDG_DATA_DIRS=" + data + ":/usr/share",
               // The tests read pixels through KWin's screenshot interface.
               "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1", "QT_QPA_PLATFORM=", "WAYLAND_DISPLAY=",
               "DISPLAY=", "DBUS_SESSION_BUS_ADDRESS=" + m_bus};
  child.outputPath = m_work + "/kwin.log";
  m_kwin = std::make_unique<ChildProcess>(child);
  const std::string line = read_ready_line(readyFd);
  close(readyFd);
  // The folder goes with a server that did not come up: the message carries KWin's last words.
  if (line.empty()) throw std::runtime_error("KWin did not start: " + last_lines(child.outputPath));
  m_display = line;
}

void KWinServer::StartBus() {
  // The bus prints its address once it listens, on a pipe of ours.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make the bus's pipe");
  ChildOptions child;
  child.argv = AsUser({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                       "--address=unix:path=" + m_runtime + "/bus",
                       "--print-address=" + std::to_string(fds[1])});
  child.passFd = fds[1];
  child.outputPath = m_work + "/dbus.log";
  m_dbus = std::make_unique<ChildProcess>(child);
  close(fds[1]);
  m_bus = read_ready_line(fds[0]);
  close(fds[0]);
  if (m_bus.empty()) throw std::runtime_error("the session bus did not start");
}

KWinServer::~KWinServer() {
  m_kwin.reset();
  m_dbus.reset();
  std::error_code ignored;
  std::filesystem::remove_all(m_work, ignored);
}

std::vector<std::string> KWinServer::AsUser(std::vector<std::string> argv) const {
  if (geteuid() != 0) return argv;
  std::vector<std::string> line = {"setpriv", "--reuid=" + std::string(UNPRIVILEGED_USER),
                                   "--regid=nogroup", "--clear-groups"};
  line.insert(line.end(), argv.begin(), argv.end());
  return line;
}

std::vector<std::string> KWinServer::ClientEnv() const {
  return {"XDG_RUNTIME_DIR=" + m_runtime, "WAYLAND_DISPLAY=" + m_display,
          "DBUS_SESSION_BUS_ADDRESS=" + m_bus, "DISPLAY=", "OS_DISPLAY_BACKEND="};
}

std::string KWinServer::Call(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"dbus-send", "--session", "--print-reply",
                                   "--dest=org.kde.KWin"};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildOptions child;
  child.argv = AsUser(argv);
  child.env = ClientEnv();
  child.outputPath = m_work + "/dbus-send.log";
  ChildProcess send(child);
  const std::optional<int> status = send.WaitExit(WAYLAND_WATCHDOG);
  if (!status || exit_code(*status) != 0)
    throw std::runtime_error("KWin refused " + args.at(1) + " (see " + child.outputPath + ")");
  return read_text(child.outputPath);
}

void KWinServer::SwitchDesktop(int position) const {
  Call({"/KWin", "org.kde.KWin.setCurrentDesktop", "int32:" + std::to_string(position)});
}

void KWinServer::SwitchOutput(const std::string& name, bool on) const {
  ChildOptions child;
  child.argv = {WL_OUTPUT_SWITCH, name, on ? "on" : "off"};
  child.env = ClientEnv();
  child.outputPath = m_work + "/output-switch.log";
  ChildProcess tool(child);
  const std::optional<int> status = tool.WaitExit(WAYLAND_WATCHDOG);
  if (!status || exit_code(*status) != 0)
    throw std::runtime_error("KWin did not switch " + name + ": " + read_text(child.outputPath));
}

void KWinServer::RunScript(const std::string& script) {
  // Each script under a name of its own: one that KWin still holds never stands in for the next.
  const std::string name = "tarvo-e2e-" + std::to_string(++m_scripts);
  // KWin reads the script as its user.
  const std::string path = m_runtime + "/" + name + ".js";
  {
    std::ofstream file(path);
    file << script;
  }
  chmod(path.c_str(), 0644);
  const std::string loaded =
      Call({"/Scripting", "org.kde.kwin.Scripting.loadScript", "string:" + path, "string:" + name});
  const size_t at = loaded.rfind("int32 ");
  const int id = at == std::string::npos ? -1 : std::atoi(loaded.c_str() + at + 6);
  if (id < 0) throw std::runtime_error("KWin did not load the script " + name + ": " + loaded);
  // Scripting.start would only begin reading the file and answer at once, and an unload that
  // followed could drop the script before it ran: the script's own run answers once KWin has
  // evaluated it.
  Call({"/" + std::to_string(id), "org.kde.kwin.Script.run"});
  Call({"/Scripting", "org.kde.kwin.Scripting.unloadScript", "string:" + name});
}

void KWinServer::RunOnWindow(const std::string& title, const std::string& action) {
  RunScript(for_window(title, action));
}

void KWinServer::Kill() {
  m_kwin->Signal(SIGKILL);
  m_kwin->WaitExit(WAYLAND_WATCHDOG);
}

}  // namespace tarvo::test
