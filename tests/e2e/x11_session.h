// X11Session: one run of the real tarvo program on a private Xvfb with openbox (or the window
// manager that the options name, or none), reached only through X; everything it starts ends with
// it. Its client windows are xterms.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "session.h"
#include "x_client.h"
#include "x_server.h"

namespace tarvo::test {

class X11Session : public Session {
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
  explicit X11Session(const SessionOptions& options);
  ~X11Session() override;

  XServer& Server() { return *m_server; }
  XClient& X() { return *m_x; }
  xcb_window_t Dock() const { return m_dock; }

  int Width() override;
  int Height() override;
  bool Sync() override { return m_x->Sync(m_dock); }
  std::unique_ptr<OtherTarvo> StartTarvo(const std::vector<std::string>& args,
                                         const std::string& name) override;
  std::string LostConnectionLine() override;
  bool Activate(ClientWindow& window) override;
  bool WaitActive(const ClientWindow& window) override;
  void MovePointer(int x, int y) override { m_x->MovePointer(x, y); }
  void Click(int x, int y, MouseButton button) override;
  std::optional<Rect> OpenMenu(int column) override;
  bool WaitMenuGone() override;
  std::optional<Pixels> Screen() override;
  bool WaitStripPlaced() override;
  bool WaitReserved(int rows) override;
  int Strips() override;
  void KillDisplayServer() override { m_server->Kill(); }

  // Waits until the window manager lists `window` among its clients, or no longer does.
  bool WaitListed(xcb_window_t window, bool listed);
  // The dock's popup menu while it is on the screen, else none.
  xcb_window_t Menu();

 protected:
  std::unique_ptr<ClientWindow> NewClient(const std::string& title) override;
  void SetScreenSize(int width, int height) override;

 private:
  std::unique_ptr<XServer> m_server;
  std::unique_ptr<XClient> m_x;
  xcb_window_t m_dock = XCB_WINDOW_NONE;
  int m_clients = 0;  // client windows opened, for their instance names
};

}  // namespace tarvo::test
