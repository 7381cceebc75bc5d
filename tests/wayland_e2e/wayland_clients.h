// The programs a Wayland session starts for a test besides its own tarvo: Wayland test clients as
// client windows, and other tarvos.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "piped_process.h"
#include "session.h"
#include "sync_client.h"
#include "toplevel_watch.h"

namespace tarvo::test {

// A wl_test_client window titled `title`, with the app_id `appId`.
class WaylandWindow : public ClientWindow {
 public:
  // Returns once the compositor announced it to its taskbars; Shown() is false when it did not.
  // `env`: a client's of the compositor; its log goes to `logDir`.
  WaylandWindow(const std::vector<std::string>& env, const std::string& logDir,
                ToplevelWatch& watch, const std::string& title, const std::string& appId);
  const std::string& Title() const override { return m_title; }
  bool SetTitle(const std::string& title) override;
  bool End() override;
  bool WaitClosed() override;
  bool Shown() const { return m_shown; }

 private:
  // Waits until the client has ended and the compositor no longer lists its window.
  bool WaitGone();

  ToplevelWatch& m_watch;
  std::string m_title;
  PipedProcess m_client;
  bool m_shown = false;
};

class OtherWaylandTarvo : public OtherTarvo {
 public:
  // Runs `argv` (tarvo and its arguments) with `env`; its log and sync socket, named after
  // `name`, go to `dir`, which it must be able to write.
  OtherWaylandTarvo(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    const std::string& dir, const std::string& name);
  ChildProcess& Process() override { return *m_process; }
  std::string Output() const override;
  // Waits for its sync socket and syncs through it.
  bool Sync() override;

 private:
  std::string m_outputPath;
  std::string m_socket;
  std::unique_ptr<ChildProcess> m_process;
  std::unique_ptr<SyncClient> m_sync;
};

}  // namespace tarvo::test
