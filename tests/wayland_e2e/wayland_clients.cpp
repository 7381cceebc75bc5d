// Wayland test clients and other tarvos on a Wayland session's compositor.
#include "wayland_clients.h"

#include <stdexcept>

namespace tarvo::test {

WaylandWindow::WaylandWindow(const std::vector<std::string>& env, const std::string& logDir,
                             ToplevelWatch& watch, const std::string& title,
                             const std::string& appId)
    : m_watch(watch),
      m_title(title),
      m_client({WL_TEST_CLIENT, "--title", title, "--app-id", appId}, env,
               logDir + "/" + appId + ".log") {
  // Two waits in order: the client's own "ready " line, then the watcher's listing. If the
  // client's output ends first, `ready` is false and the watcher is not asked at all.
  bool ready = false;
  while (std::optional<std::string> line = m_client.ReadLine()) {
    if ((ready = line->rfind("ready ", 0) == 0)) break;
  }
  m_shown = ready && m_watch.WaitUntil([&] { return m_watch.Listed(m_title); });
}

bool WaylandWindow::SetTitle(const std::string& title) {
  // Set before the command goes out, because the wait below and later WaitGone() calls look for
  // the window under its new title.
  m_title = title;
  return m_client.Command("title " + title) &&
         m_watch.WaitUntil([&] { return m_watch.Listed(m_title); });
}

bool WaylandWindow::End() {
  return m_client.Command("quit") && WaitGone();
}

bool WaylandWindow::WaitClosed() {
  // Nothing is sent here: the close request has to come from elsewhere, such as tarvo's menu, and
  // the client must then exit by itself.
  return m_client.WaitFor("close-requested") && WaitGone();
}

bool WaylandWindow::WaitGone() {
  // Any exit status will do; only a missing one fails.
  return m_client.WaitExit().has_value() &&
         m_watch.WaitUntil([&] { return !m_watch.Listed(m_title); });
}

OtherWaylandTarvo::OtherWaylandTarvo(const std::vector<std::string>& argv,
                                     const std::vector<std::string>& env, const std::string& dir,
                                     const std::string& name)
    : m_outputPath(dir + "/" + name + ".log"), m_socket(dir + "/" + name + "-sync") {
  ChildOptions child;
  child.argv = argv;
  child.env = env;
  child.env.push_back("OS_DISPLAY_SYNC_SOCKET=" + m_socket);
  child.outputPath = m_outputPath;
  m_process = std::make_unique<ChildProcess>(child);
}

std::string OtherWaylandTarvo::Output() const {
  return read_text(m_outputPath);
}

bool OtherWaylandTarvo::Sync() {
  try {
    // Connecting is left to the first call, so the constructor does not wait for tarvo's socket. A
    // failed attempt leaves `m_sync` null, and the next call tries again.
    if (!m_sync) m_sync = std::make_unique<SyncClient>(m_socket);
  } catch (const std::runtime_error&) {
    return false;
  }
  return m_sync->Sync();
}

}  // namespace tarvo::test
