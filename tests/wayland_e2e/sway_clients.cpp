// Wayland test clients and other tarvos on a SwaySession's compositor.
#include "sway_clients.h"

#include <stdexcept>

namespace tarvo::test {

// Returns only when the client has reported itself ready and the watch lists its title, or when
// either wait fails; m_shown records which.
WaylandWindow::WaylandWindow(SwayServer& sway, ToplevelWatch& watch, const std::string& title,
                             const std::string& appId)
    : m_watch(watch),
      m_title(title),
      m_client({WL_TEST_CLIENT, "--title", title, "--app-id", appId}, sway.ClientEnv(),
               sway.WorkDir() + "/" + appId + ".log") {
  bool ready = false;
  while (std::optional<std::string> line = m_client.ReadLine()) {
    // Assigns and tests at once: `ready` becomes true only for a line that begins with "ready ",
    // and stays false if the output ends first.
    if ((ready = line->rfind("ready ", 0) == 0)) break;
  }
  m_shown = ready && m_watch.WaitUntil([&] { return m_watch.Listed(m_title); });
}

// m_title changes first because the wait below, and later WaitGone, look the window up by it.
bool WaylandWindow::SetTitle(const std::string& title) {
  m_title = title;
  return m_client.Command("title " + title) &&
         m_watch.WaitUntil([&] { return m_watch.Listed(m_title); });
}

bool WaylandWindow::End() {
  return m_client.Command("quit") && WaitGone();
}

bool WaylandWindow::WaitClosed() {
  return m_client.WaitFor("close-requested") && WaitGone();
}

// The process's exit alone is not enough: the watch learns of the closed window separately, so its
// list is awaited too.
bool WaylandWindow::WaitGone() {
  return m_client.WaitExit().has_value() &&
         m_watch.WaitUntil([&] { return !m_watch.Listed(m_title); });
}

OtherSwayTarvo::OtherSwayTarvo(const SwayServer& sway, const std::vector<std::string>& args,
                               const std::string& name)
    : m_outputPath(sway.WorkDir() + "/" + name + ".log"),
      m_socket(sway.WorkDir() + "/" + name + "-sync") {
  ChildOptions child;
  child.argv = {TARVO_BINARY};
  child.argv.insert(child.argv.end(), args.begin(), args.end());
  child.env = sway.ClientEnv();
  child.env.push_back("OS_DISPLAY_SYNC_SOCKET=" + m_socket);
  child.outputPath = m_outputPath;
  m_process = std::make_unique<ChildProcess>(child);
}

std::string OtherSwayTarvo::Output() const {
  return read_text(m_outputPath);
}

// The connection is made on the first call and kept. If connecting throws, m_sync stays empty, so
// a later call tries again.
bool OtherSwayTarvo::Sync() {
  try {
    if (!m_sync) m_sync = std::make_unique<SyncClient>(m_socket);
  } catch (const std::runtime_error&) {
    return false;
  }
  return m_sync->Sync();
}

}  // namespace tarvo::test
