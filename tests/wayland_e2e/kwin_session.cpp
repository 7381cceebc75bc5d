// Tarvo on a headless KWin, and looking at it as another Wayland client would.
#include "kwin_session.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "dock_colours.h"
#include "screenshot.h"
#include "wayland_clients.h"

namespace tarvo::test {
KWinSession::KWinSession(const SessionOptions& options, const KWinOptions& kwin) {
  KWinOptions o = kwin;
  o.width = options.width;
  o.height = options.height;
  m_kwin = std::make_unique<KWinServer>(o);
  FollowToplevels(m_kwin->AsUser({m_kwin->Watcher()}));
  if (options.beforeTarvo) options.beforeTarvo(*this);
  // Tarvo runs as KWin's user, so that KWin may read which program it is; so its socket lies in
  // that user's runtime folder.
  StartOwnTarvo(m_kwin->AsUser({m_kwin->Tarvo()}), options.tarvoEnv,
                m_kwin->RuntimeDir() + "/tarvo-sync");
}

KWinSession::~KWinSession() {
  End();
  m_kwin.reset();
}

std::unique_ptr<OtherTarvo> KWinSession::StartTarvo(const std::vector<std::string>& args,
                                                    const std::string& name) {
  std::vector<std::string> argv = {m_kwin->Tarvo()};
  argv.insert(argv.end(), args.begin(), args.end());
  return std::make_unique<OtherWaylandTarvo>(m_kwin->AsUser(argv), m_kwin->ClientEnv(),
                                             m_kwin->RuntimeDir(), name);
}

std::string KWinSession::LostConnectionLine() {
  return "tarvo: lost the connection to Wayland display '" + m_kwin->Display() + "' (";
}

bool KWinSession::Activate(ClientWindow& window) {
  // As a script of the user's would.
  m_kwin->RunOnWindow(window.Title(), "workspace.activeClient = c;");
  return WaitActive(window);
}

std::optional<Pixels> KWinSession::Screen() {
  if (!Sync()) return std::nullopt;
  // Written by a program that runs as KWin's user, into that user's folder.
  const std::string path = m_kwin->RuntimeDir() + "/shot.png";
  return capture_png(m_kwin->AsUser({KWIN_SCREENSHOT, path}), m_kwin->ClientEnv(), path);
}

void KWinSession::SetScreenSize(int, int) {
  throw std::runtime_error("KWin's virtual output keeps its size");
}

int KWinSession::Reserved() {
  if (tarvo->Running()) Sync();
  const std::string title = "maximized " + std::to_string(++clients);
  PipedProcess probe({WL_TEST_CLIENT, "--title", title, "--app-id", "e2e.probe"},
                     m_kwin->ClientEnv(), m_kwin->WorkDir() + "/probe.log");
  std::optional<std::string> line;
  while ((line = probe.ReadLine()) && line->rfind("ready ", 0) != 0) {
  }
  // KWin's scripts see a window once KWin lists it, as it tells its taskbars.
  if (!line || !Watch().WaitUntil([&] { return Watch().Listed(title); }))
    throw std::runtime_error("the probe window never showed");
  m_kwin->RunOnWindow(title, "c.setMaximize(true, true);");
  while ((line = probe.ReadLine()) && line->rfind("configure ", 0) != 0) {
  }
  if (!line) throw std::runtime_error("KWin did not maximize the probe window");
  const int height = std::stoi(line->substr(line->rfind(' ') + 1));
  probe.Command("quit");
  probe.WaitExit();
  Watch().WaitUntil([&] { return !Watch().Listed(title); });
  return Height() - height;
}

bool KWinSession::WaitReserved(int rows) {
  return Reserved() == rows;
}

int KWinSession::Strips() {
  return Reserved() / DOCK_HEIGHT;
}

}  // namespace tarvo::test
