// ToplevelWatch: what the compositor announces to its taskbars, as wl_toplevel_watch reports it:
// the titles listed and the activated one. Once it has seen an announcement, a sync of tarvo's
// covers the same announcement.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "piped_process.h"

namespace tarvo::test {

class ToplevelWatch {
 public:
  // Starts the watcher (`argv`: wl_toplevel_watch, as the compositor lets it run) as a client with
  // `env`, logging to `logPath`, and waits until it watches. Throws std::runtime_error when it
  // does not.
  ToplevelWatch(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                const std::string& logPath);

  // Reads announcements until `done` holds (asked before the first and after each); false when
  // the watcher's output ends or stays silent for the watchdog first.
  bool WaitUntil(const std::function<bool()>& done);
  bool Listed(const std::string& title) const { return m_listed.count(title) > 0; }
  const std::string& Active() const { return m_active; }

 private:
  PipedProcess m_process;
  std::set<std::string> m_listed;
  std::string m_active;
};

}  // namespace tarvo::test
