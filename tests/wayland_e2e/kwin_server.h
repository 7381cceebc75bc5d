// KWinServer: a private headless KWin (its virtual backend) for one test, with a D-Bus session
// bus of its own, run as an unprivileged user when the test runs as root. KWin grants its window
// management and fake input only to programs that installed desktop entries name, read as it
// starts: the server keeps copies of those programs in its folder and writes their entries
// there first. Everything it starts ends with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace tarvo::test {

struct KWinOptions {
  int width = 1024;
  int height = 768;
  int desktops = 2;
  // The virtual output's scale (KWin's --scale): 1.5 makes KWin prefer a fractional scale.
  std::string scale = "1";
  // Whether an installed desktop entry grants tarvo KWin's window management.
  bool grantTarvo = true;
  // Virtual outputs of width x height each, side by side from the left in the order of their
  // names, "Virtual-0", "Virtual-1", ...
  int outputs = 1;
};

class KWinServer {
 public:
  // Starts KWin and waits (within the watchdog) until it runs its start-up program, which it does
  // once it serves clients. Throws std::runtime_error when that does not happen.
  explicit KWinServer(const KWinOptions& options = {});
  ~KWinServer();
  KWinServer(const KWinServer&) = delete;
  KWinServer& operator=(const KWinServer&) = delete;

  int Width() const { return m_options.width; }
  int Height() const { return m_options.height; }
  const std::string& WorkDir() const { return m_work; }
  // A folder the unprivileged user may write (sockets of programs that run as that user).
  const std::string& RuntimeDir() const { return m_runtime; }
  // Environment entries for a client of this compositor and its session bus.
  std::vector<std::string> ClientEnv() const;
  // The command line that runs `program` as the user KWin runs as (the program itself when the
  // test is not root). KWin checks a privileged client's program file, which it must be able to
  // read.
  std::vector<std::string> AsUser(std::vector<std::string> argv) const;
  // The copies of the programs KWin grants its privileged interfaces to: tarvo and the tests'
  // window watcher (window management), and the tests' pointer (fake input).
  std::string Tarvo() const { return m_bin + "/tarvo"; }
  std::string Watcher() const { return m_bin + "/wl_toplevel_watch"; }
  std::string Pointer() const { return m_bin + "/wl_virtual_pointer"; }
  // The Wayland socket's name.
  const std::string& Display() const { return m_display; }
  // Runs `script` (JavaScript of KWin's scripting API) in KWin, which has run it when this
  // returns; throws on failure.
  void RunScript(const std::string& script);
  // Runs `action` (JavaScript) on the client window captioned `title`, as `c`.
  void RunOnWindow(const std::string& title, const std::string& action);
  // Makes the desktop at `position` (from 1) current, through KWin's D-Bus interface; throws on
  // failure.
  void SwitchDesktop(int position) const;
  // Switches the output `name` off or on as KWin's display settings would; once this returns,
  // KWin has withdrawn or announced its wl_output. Throws when KWin refuses.
  void SwitchOutput(const std::string& name, bool on) const;
  // Kills the compositor (SIGKILL) and waits for it.
  void Kill();

 private:
  // The constructor's work once the folder is there.
  void Start(const KWinOptions& options);
  void StartBus();
  // Runs a D-Bus call to KWin (dbus-send's arguments after the destination) and gives its reply
  // as dbus-send prints it; throws on failure.
  std::string Call(const std::vector<std::string>& args) const;

  KWinOptions m_options;
  std::string m_work, m_runtime, m_bin;
  std::string m_display, m_bus;
  std::unique_ptr<ChildProcess> m_dbus;
  std::unique_ptr<ChildProcess> m_kwin;
  int m_scripts = 0;  // scripts run, for their names
};

}  // namespace tarvo::test
