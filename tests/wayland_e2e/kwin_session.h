// KWinSession: one run of the real tarvo program on a private headless KWin, reached only as
// another Wayland client or a user would (KWin's D-Bus and scripting interfaces, screenshots, fake
// input, the windows its window management announces) and through the display's sync socket;
// everything it starts ends with it. Its client windows are the Wayland test client's.
//
// KWin's virtual output keeps the size it started with, so this kind cannot resize its screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "kwin_server.h"
#include "wayland_session.h"

namespace tarvo::test {

class KWinSession : public WaylandSession {
 public:
  // Starts KWin and tarvo, then waits until tarvo's sync socket answers. Throws
  // std::runtime_error when any of that does not happen within the watchdog.
  explicit KWinSession(const SessionOptions& options = {}, const KWinOptions& kwin = {});
  ~KWinSession() override;

  KWinServer& KWin() { return *m_kwin; }

  int Width() override { return m_kwin->Width(); }
  int Height() override { return m_kwin->Height(); }
  std::unique_ptr<OtherTarvo> StartTarvo(const std::vector<std::string>& args,
                                         const std::string& name) override;
  std::string LostConnectionLine() override;
  bool Activate(ClientWindow& window) override;
  std::optional<Pixels> Screen() override;
  bool CanResize() const override { return false; }
  bool WaitStripPlaced() override { return Sync(); }
  bool WaitReserved(int rows) override;
  int Strips() override;
  void KillDisplayServer() override { m_kwin->Kill(); }

 protected:
  std::vector<std::string> ClientEnv() const override { return m_kwin->ClientEnv(); }
  std::string WorkDir() const override { return m_kwin->WorkDir(); }
  std::vector<std::string> PointerCommand() const override {
    return m_kwin->AsUser({m_kwin->Pointer()});
  }
  void SetScreenSize(int width, int height) override;

 private:
  // The rows at the bottom that KWin keeps free of maximized windows: a window of the test's own
  // is maximized, and its height tells.
  int Reserved();

  std::unique_ptr<KWinServer> m_kwin;
};

}  // namespace tarvo::test
