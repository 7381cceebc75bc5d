// SwaySession: one run of the real tarvo program on a private headless sway, reached only as
// another Wayland client or a user would (sway's IPC, screenshots, a virtual pointer, the
// toplevels the compositor announces) and through the display's sync socket; everything it
// starts ends with it. Its client windows are the Wayland test client's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "sway_server.h"
#include "wayland_session.h"

namespace tarvo::test {

class SwaySession : public WaylandSession {
 public:
  // Starts sway and tarvo, then waits until tarvo's sync socket answers. Throws
  // std::runtime_error when any of that does not happen within the watchdog.
  explicit SwaySession(const SessionOptions& options = {});
  ~SwaySession() override;

  SwayServer& Sway() { return *m_sway; }

  int Width() override { return m_sway->Width(); }
  int Height() override { return m_sway->Height(); }
  std::unique_ptr<OtherTarvo> StartTarvo(const std::vector<std::string>& args,
                                         const std::string& name) override;
  std::string LostConnectionLine() override;
  bool Activate(ClientWindow& window) override;
  std::optional<Pixels> Screen() override;
  bool WaitStripPlaced() override { return Sync(); }
  bool WaitReserved(int rows) override;
  int Strips() override;
  void KillDisplayServer() override { m_sway->Kill(); }

 protected:
  std::vector<std::string> ClientEnv() const override { return m_sway->ClientEnv(); }
  std::string WorkDir() const override { return m_sway->WorkDir(); }
  std::vector<std::string> PointerCommand() const override;
  void SetScreenSize(int width, int height) override;

 private:
  // The rows at the bottom that sway keeps free of tiled windows, once it has caught up.
  int Reserved();

  std::unique_ptr<SwayServer> m_sway;
};

}  // namespace tarvo::test
