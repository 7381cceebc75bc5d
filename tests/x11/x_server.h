// XServer: a private Xvfb on a free display number for one test, optionally with openbox as
// its EWMH window manager; everything it starts ends with it.
#pragma once

#include <memory>
#include <string>

#include "child_process.h"

namespace tarvo::test {

struct XServerOptions {
  int width = 1024;
  int height = 768;
  bool sharedMemory = true;  // false starts the server without MIT-SHM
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

  // Starts openbox with four desktops and waits, through X, until it announces EWMH support.
  // Throws std::runtime_error when it does not within the deadline.
  void StartWindowManager();
  // Kills the X server at once (SIGKILL).
  void Kill();

 private:
  void Launch(const XServerOptions& options);

  std::string m_directory;
  std::string m_name;
  std::unique_ptr<ChildProcess> m_server;
  std::unique_ptr<ChildProcess> m_windowManager;
};

}  // namespace tarvo::test
