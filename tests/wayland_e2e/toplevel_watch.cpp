// Following wl_toplevel_watch's report.
#include "toplevel_watch.h"

#include <stdexcept>

namespace tarvo::test {
namespace {

// The rest of `line` after `prefix` and a space into `rest`, when it starts so.
bool starts(const std::string& line, const std::string& prefix, std::string& rest) {
  // The trailing space belongs to the match, so a longer word that merely begins with `prefix`
  // does not count. "done first" with prefix "done" leaves "first"; without a match `rest` stays
  // as it was.
  if (line.rfind(prefix + " ", 0) != 0) return false;
  rest = line.substr(prefix.size() + 1);
  return true;
}

}  // namespace

ToplevelWatch::ToplevelWatch(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env, const std::string& logPath)
    : m_process(argv, env, logPath) {
  if (!m_process.WaitFor("watching")) throw std::runtime_error("wl_toplevel_watch did not start");
}

bool ToplevelWatch::WaitUntil(const std::function<bool()>& done) {
  while (!done()) {
    const std::optional<std::string> line = m_process.ReadLine();
    if (!line) return false;
    std::string title;
    if (starts(*line, "done", title)) {
      // Titles are the only key here, so windows open at once need different titles to be told
      // apart.
      m_listed.insert(title);
    } else if (starts(*line, "retitled", title)) {
      m_listed.erase(title);
    } else if (starts(*line, "closed", title)) {
      m_listed.erase(title);
      if (m_active == title) m_active.clear();
    } else if (starts(*line, "activated", title)) {
      m_active = title;
    } else if (starts(*line, "deactivated", title) && m_active == title) {
      // Only the active title's own deactivation clears it: when "activated B" arrives before
      // "deactivated A", B stays active.
      m_active.clear();
    }
  }
  return true;
}

}  // namespace tarvo::test
