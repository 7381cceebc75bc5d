// Tarvo on a headless sway.
#include "sway_session.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tarvo::test {

SwaySession::SwaySession(const SwayOptions& options, const std::vector<std::string>& tarvoEnv)
    : m_sway(std::make_unique<SwayServer>(options)) {
  const std::string socket = m_sway->WorkDir() + "/tarvo-sync";
  m_outputPath = m_sway->WorkDir() + "/tarvo.log";
  ChildOptions child;
  child.argv = {TARVO_BINARY};
  child.env = m_sway->ClientEnv();
  child.env.push_back("OS_DISPLAY_SYNC_SOCKET=" + socket);
  child.env.insert(child.env.end(), tarvoEnv.begin(), tarvoEnv.end());
  child.outputPath = m_outputPath;
  m_tarvo = std::make_unique<ChildProcess>(child);
  m_sync = std::make_unique<SyncClient>(socket);
  if (!m_sync->Sync()) throw std::runtime_error("tarvo did not answer a sync request: " + Output());
}

SwaySession::~SwaySession() {
  m_sync.reset();
  m_tarvo.reset();
  m_sway.reset();
}

std::string SwaySession::Output() const {
  std::ifstream in(m_outputPath);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace tarvo::test
