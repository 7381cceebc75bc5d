// The programs an X11Session starts for a test besides its own tarvo: xterms as client windows,
// and other tarvos.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session.h"
#include "x_client.h"
#include "x_server.h"

namespace tarvo::test {

class X11Session;

// An xterm whose WM_CLASS instance is `instance`, titled `title`.
class XtermWindow : public ClientWindow {
 public:
  // Returns once the window manager lists its window; Window() is none when it did not.
  XtermWindow(X11Session& session, const std::string& title, const std::string& instance);
  const std::string& Title() const override { return m_title; }
  bool SetTitle(const std::string& title) override;
  bool End() override;
  bool WaitClosed() override;
  xcb_window_t Window() const { return m_window; }

 private:
  X11Session& m_session;
  std::string m_title;
  std::unique_ptr<ChildProcess> m_xterm;
  xcb_window_t m_window = XCB_WINDOW_NONE;
};

class OtherX11Tarvo : public OtherTarvo {
 public:
  OtherX11Tarvo(XClient& x, XServer& server, const std::vector<std::string>& args,
                const std::string& name);
  ChildProcess& Process() override { return *m_process; }
  std::string Output() const override;
  // Finds its dock window by its process id and syncs with it.
  bool Sync() override;

 private:
  XClient& m_x;
  std::string m_outputPath;
  std::unique_ptr<ChildProcess> m_process;
};

}  // namespace tarvo::test
