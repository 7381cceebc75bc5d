// SwaySession: one run of the real tarvo program on a private headless sway, reached only as
// another Wayland client or a user would (sway's IPC, screenshots, a virtual pointer, the
// toplevels the compositor announces) and through the display's sync socket; everything it
// starts ends with it. Its client windows are the Wayland test client's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "piped_process.h"
#include "session.h"
#include "sway_server.h"
#include "sync_client.h"
#include "toplevel_watch.h"

namespace tarvo::test {

class SwaySession : public Session {
 public:
  // Starts sway and tarvo, then waits until tarvo's sync socket answers. Throws
  // std::runtime_error when any of that does not happen within the watchdog.
  explicit SwaySession(const SessionOptions& options = {});
  ~SwaySession() override;

  SwayServer& Sway() { return *m_sway; }
  ToplevelWatch& Watch() { return *m_watch; }

  int Width() override { return m_sway->Width(); }
  int Height() override { return m_sway->Height(); }
  // Answered once tarvo's loopers drained and the compositor handled what tarvo sent.
  bool Sync() override { return m_sync->Sync(); }
  std::unique_ptr<OtherTarvo> StartTarvo(const std::vector<std::string>& args,
                                         const std::string& name) override;
  std::string LostConnectionLine() override;
  bool Activate(ClientWindow& window) override;
  bool WaitActive(const ClientWindow& window) override;
  void MovePointer(int x, int y) override;
  void Click(int x, int y, MouseButton button) override;
  std::optional<Rect> OpenMenu(int column) override;
  bool WaitMenuGone() override;
  std::optional<Pixels> Screen() override;
  bool WaitStripPlaced() override { return Sync(); }
  bool WaitReserved(int rows) override;
  int Strips() override;
  void KillDisplayServer() override { m_sway->Kill(); }

 protected:
  std::unique_ptr<ClientWindow> NewClient(const std::string& title) override;
  void SetScreenSize(int width, int height) override;

 private:
  // The rows at the bottom that sway keeps free of tiled windows, once it has caught up.
  int Reserved();
  PipedProcess& Pointer();

  std::unique_ptr<SwayServer> m_sway;
  std::unique_ptr<ToplevelWatch> m_watch;
  std::unique_ptr<SyncClient> m_sync;
  std::unique_ptr<PipedProcess> m_pointer;
  int m_clients = 0;  // client windows opened, for their app_ids
  // The menu opened last, and the screen as it was before.
  Rect m_menu;
  std::optional<Pixels> m_beforeMenu;
};

}  // namespace tarvo::test
