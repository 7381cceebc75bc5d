// X11Session: one run of the real tarvo program on a private Xvfb with openbox (unless the
// options leave the window manager out), reached only through X; everything it starts ends with
// it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "x_client.h"
#include "x_server.h"

namespace tarvo::test {

class X11Session {
 public:
  // Starts the server, the window manager and tarvo, then waits until tarvo's dock window is
  // mapped and tarvo has answered a sync request. Throws std::runtime_error when any of that
  // does not happen within the watchdog. `beforeTarvo`, when given, runs once the window
  // manager is up and before tarvo starts (Process() is not there yet), to set up a desktop
  // that tarvo finds. `tarvoEnv` adds to (or replaces in) tarvo's environment; `tarvoArgs` go on
  // its command line.
  explicit X11Session(const XServerOptions& options = {},
                      const std::function<void(X11Session&)>& beforeTarvo = {},
                      const std::vector<std::string>& tarvoEnv = {},
                      const std::vector<std::string>& tarvoArgs = {});
  ~X11Session();

  XServer& Server() { return *m_server; }
  XClient& X() { return *m_x; }
  ChildProcess& Process() { return *m_tarvo; }
  xcb_window_t Dock() const { return m_dock; }
  // A sync request answered once tarvo's loopers drained and its painting reached the server.
  bool Sync() { return m_x->Sync(m_dock); }
  // What tarvo wrote to standard output and standard error so far.
  std::string Output() const;

 private:
  std::unique_ptr<XServer> m_server;
  std::unique_ptr<XClient> m_x;
  std::unique_ptr<ChildProcess> m_tarvo;
  std::string m_outputPath;
  xcb_window_t m_dock = XCB_WINDOW_NONE;
};

}  // namespace tarvo::test
