// Tarvo end to end on a headless sway whose output takes scale 2: the strip's surface carries a
// buffer of scale 2 (as the protocol log shows), its exclusive zone stays 31 logical pixels, and
// every logical row of the strip is two crisp device rows of the output.
#include <gtest/gtest.h>

#include <string>

#include "dock_colours.h"
#include "screenshot.h"
#include "sway_session_test.h"

namespace tarvo::test {
namespace {

class WaylandScaleTest : public SwaySessionTest {
 protected:
  // The protocol log (WAYLAND_DEBUG) says what tarvo asked of the compositor.
  void SetUp() override {
    SessionOptions options;
    options.tarvoEnv = {"WAYLAND_DEBUG=1"};
    Start(options);
  }
};

TEST_F(WaylandScaleTest, StripFollowsItsOutputToScale2AndBack) {
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->Sync());
  EXPECT_EQ(session->Output().find("set_buffer_scale(2)"), std::string::npos);

  sway().Command("output HEADLESS-1 scale 2");
  ASSERT_TRUE(session->Sync());
  const int W = sway().Width(), H = sway().Height();
  // Sway tiles in logical pixels: the output is half as large, less the 31-row exclusive zone.
  EXPECT_EQ(sway().Query("get_workspaces", ".[0].rect | [.width, .height]"),
            "[" + std::to_string(W / 2) + "," + std::to_string(H / 2 - DOCK_HEIGHT) + "]");
  EXPECT_NE(session->Output().find("set_buffer_scale(2)"), std::string::npos)
      << "tarvo never gave its surface a buffer of scale 2";
  const std::optional<Pixels> shot = screenshot(sway(), sway().WorkDir() + "/2x.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->height, H);
  for (int y = 0; y < 2 * DOCK_HEIGHT; ++y) {
    const int row = y / 2;
    const uint32_t want = row < DOCK_HEIGHT - 1 ? gradient_row(row) : bottom_line();
    EXPECT_EQ(shot->At(W - 2, H - 2 * DOCK_HEIGHT + y), want) << "device row " << y;
  }

  sway().Command("output HEADLESS-1 scale 1");
  ASSERT_TRUE(session->Sync());
  EXPECT_EQ(sway().Query("get_workspaces", ".[0].rect | [.width, .height]"),
            "[" + std::to_string(W) + "," + std::to_string(H - DOCK_HEIGHT) + "]");
  EXPECT_NE(session->Output().find("set_buffer_scale(1)"), std::string::npos);
  EXPECT_TRUE(session->Process().Running());
}

}  // namespace
}  // namespace tarvo::test
