// TarvoSessionTest: the fixture of the end-to-end tests on X. Each test gets a fresh session on
// the default screen; a fixture that wants another screen or setup starts its own in SetUp.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "capture.h"
#include "dock_colours.h"
#include "session_test.h"
#include "x11_session.h"

namespace tarvo::test {

class TarvoSessionTest : public SessionTest<X11Session> {
 protected:
  void SetUp() override { Start(); }
  // The test's own X client on the session's display.
  XClient& x() { return session->X(); }
  // The whole strip's pixels once tarvo has caught up; none when it cannot be captured.
  std::vector<uint32_t> Strip() {
    EXPECT_TRUE(session->Sync());
    const std::optional<Capture> strip = capture(
        x().get(), x().Root(), 0, x().ScreenHeight() - DOCK_HEIGHT, x().ScreenWidth(), DOCK_HEIGHT);
    EXPECT_TRUE(strip);
    return strip ? strip->pixels : std::vector<uint32_t>{};
  }
};

}  // namespace tarvo::test
