// WaylandSession: what every Wayland kind of session does the same way, whatever the compositor:
// the toplevels it announces (ToplevelWatch), tarvo's sync socket, the Wayland test client's
// windows, and the test's pointer with the menu it opens, found as what a right click changed.
// A compositor's kind derives from it and gives the rest of Session.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "piped_process.h"
#include "session.h"
#include "sync_client.h"
#include "toplevel_watch.h"

namespace tarvo::test {

class WaylandSession : public Session {
 public:
  ~WaylandSession() override;

  ToplevelWatch& Watch() { return *m_watch; }
  // Answered once tarvo's loopers drained and the compositor handled what tarvo sent.
  bool Sync() override { return m_sync->Sync(); }
  bool WaitActive(const ClientWindow& window) override;
  void MovePointer(int x, int y) override;
  void Click(int x, int y, MouseButton button) override;
  std::optional<Rect> OpenMenu(int column) override;
  bool WaitMenuGone() override;

 protected:
  // The compositor's clients' environment, and a folder for the logs of what the session starts.
  virtual std::vector<std::string> ClientEnv() const = 0;
  virtual std::string WorkDir() const = 0;
  // The test's pointer as the compositor lets it run.
  virtual std::vector<std::string> PointerCommand() const = 0;

  // Follows the compositor's toplevels with the watcher `watcher` (its command line).
  void FollowToplevels(const std::vector<std::string>& watcher);
  // Starts tarvo (`argv`, with `env` besides the clients') with its sync socket at `socket`, and
  // waits until it answers; throws std::runtime_error when it does not.
  void StartOwnTarvo(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const std::string& socket);
  // Ends what this class started, before the compositor goes.
  void End();
  std::unique_ptr<ClientWindow> NewClient(const std::string& title) override;

  int clients = 0;  // client windows opened, for their app_ids

 private:
  PipedProcess& Pointer();

  std::unique_ptr<ToplevelWatch> m_watch;
  std::unique_ptr<SyncClient> m_sync;
  std::unique_ptr<PipedProcess> m_pointer;
  // The menu opened last, and the screen as it was before.
  Rect m_menu;
  std::optional<Pixels> m_beforeMenu;
};

}  // namespace tarvo::test
