// SwaySession: one run of the real tarvo program on a private headless sway, reached only as
// another Wayland client or a user would (sway's IPC, screenshots, a virtual pointer) and through
// the display's sync socket; everything it starts ends with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "sway_server.h"
#include "sync_client.h"

namespace tarvo::test {

class SwaySession {
 public:
  // Starts sway and tarvo, then waits until tarvo's sync socket answers. Throws
  // std::runtime_error when any of that does not happen within the watchdog.
  // `tarvoEnv` adds to (or replaces in) tarvo's environment.
  explicit SwaySession(const SwayOptions& options = {},
                       const std::vector<std::string>& tarvoEnv = {});
  ~SwaySession();

  SwayServer& Sway() { return *m_sway; }
  ChildProcess& Process() { return *m_tarvo; }
  // Answered once tarvo's loopers drained and the compositor handled what tarvo sent.
  bool Sync() { return m_sync->Sync(); }
  // What tarvo wrote to standard output and standard error so far.
  std::string Output() const;

 private:
  std::unique_ptr<SwayServer> m_sway;
  std::unique_ptr<ChildProcess> m_tarvo;
  std::unique_ptr<SyncClient> m_sync;
  std::string m_outputPath;
};

}  // namespace tarvo::test
