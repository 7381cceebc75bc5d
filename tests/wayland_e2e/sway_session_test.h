// SwaySessionTest: the fixture of the end-to-end tests of Wayland alone, on sway. Each test gets a
// fresh session on the default output; a fixture that wants another output or environment starts
// its own in SetUp.
#pragma once

#include "session_test.h"
#include "sway_session.h"

namespace tarvo::test {

class SwaySessionTest : public SessionTest<SwaySession> {
 protected:
  void SetUp() override { Start(); }
  // The session's compositor, for its IPC and its clients' environment.
  SwayServer& sway() { return session->Sway(); }
};

}  // namespace tarvo::test
