// XServer: a private Xvfb on a free display number for one test, optionally with openbox (or
// icewm) as its EWMH window manager; everything it starts ends with it. Xvfb cannot change its
// screen's size, so a test that needs RandR size changes gets a resizable Xephyr nested in an
// Xvfb; so does a test of Xinerama heads, whose Xephyr joins several screens side by side.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace tarvo::test {

// The EWMH window managers a test can run: openbox, and icewm, which unlike openbox gives a
// window without an icon of its own none either.
enum class WindowManager { Openbox, IceWM };

struct XServerOptions {
  int width = 1024;
  int height = 768;
  bool sharedMemory = true;  // false starts the server without MIT-SHM
  bool resizable = false;    // true: Xephyr inside an Xvfb, so that Resize works
  bool randr = true;         // false starts the server without RandR
  // Two or more (width, height): Xephyr inside an Xvfb with a screen of each size, joined by
  // Xinerama into one screen, left to right; the size above then counts for nothing.
  std::vector<std::pair<int, int>> heads = {};
  // For sessions that start one (TarvoSession): false leaves the desktop without a window
  // manager, for tests that play one themselves.
  bool windowManager = true;
  WindowManager windowManagerKind = WindowManager::Openbox;
};

class XServer {
 public:
  // Starts Xvfb on the first free display from :90 up and waits until it accepts connections.
  // Throws std::runtime_error when no server comes up.
  explicit XServer(const XServerOptions& options = {});
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N"
  const std::string& Name() const { return m_name; }
  // A directory of this server's own, removed with it: logs and configuration go there.
  const std::string& Directory() const { return m_directory; }

  // Starts the window manager (openbox by default) with four desktops and waits, through X,
  // until it announces EWMH support and manages windows. Throws std::runtime_error when it does
  // not within the deadline.
  void StartWindowManager(WindowManager kind = WindowManager::Openbox);
  // Kills the X server at once (SIGKILL).
  void Kill();
  // Changes the screen's size with `xrandr -s`, as a user would; for a resizable server only.
  // Throws std::runtime_error when xrandr fails.
  void Resize(int width, int height);
  // Describes a RandR monitor with `xrandr --setmonitor` (Xvfb tells no client of it): `output`
  // is the output it shows ("screen" for Xvfb's one) or "none". Throws std::runtime_error when
  // xrandr fails.
  void SetMonitor(const std::string& name, int x, int y, int width, int height,
                  const std::string& output);
  // Deletes a RandR monitor with `xrandr --delmonitor`, which Xvfb tells no client of either.
  void DeleteMonitor(const std::string& name);
  // Has the server tell its clients that RandR's state changed, as it does not for monitors set
  // or deleted: making its output the primary one again sends RandR's screen, CRTC and output
  // notifications.
  void AnnounceMonitors();

 private:
  // Runs xrandr on this server with `args`; throws std::runtime_error when it fails.
  void Xrandr(const std::vector<std::string>& args);
  // Starts the server that `argv` gives (with -displayfd added) on the first free display and
  // gives its name; `env` as ChildOptions takes it.
  std::unique_ptr<ChildProcess> Launch(std::vector<std::string> argv,
                                       const std::vector<std::string>& env, const std::string& log,
                                       std::string& name);

  std::string m_directory;
  std::string m_name;
  std::unique_ptr<ChildProcess> m_host;  // the Xvfb that a resizable server runs in
  std::unique_ptr<ChildProcess> m_server;
  std::unique_ptr<ChildProcess> m_windowManager;
};

}  // namespace tarvo::test
