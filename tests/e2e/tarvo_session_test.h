// TarvoSessionTest: the fixture of the end-to-end tests on X. Each test gets a fresh session on
// the default screen; a fixture that wants another screen or setup starts its own in SetUp.
#pragma once

#include "session_test.h"
#include "tarvo_session.h"

namespace tarvo::test {

class TarvoSessionTest : public SessionTest<TarvoSession> {
 protected:
  void SetUp() override { Start(); }
  // The test's own X client on the session's display.
  XClient& x() { return session->X(); }
};

}  // namespace tarvo::test
