// Tarvo end to end on a headless KWin with two outputs side by side: a strip along the bottom of
// each; the second output switched off as KWin's display settings would takes its strip along
// (its layer surface destroyed, its wl_output released) while tarvo keeps running and the first
// strip stays the surface it was; switched on again, it gets a strip of its own back, and no
// other strip is made anew. What tarvo asked of KWin is read from its protocol log
// (WAYLAND_DEBUG), what it shows from KWin's screenshots.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dock_colours.h"
#include "kwin_session.h"
#include "row_buttons.h"
#include "session_test.h"

namespace tarvo::test {
namespace {

const std::string SECOND = "Virtual-1";

class KWinOutputsTest : public SessionTest<KWinSession> {
 protected:
  void SetUp() override {
    SessionOptions options;
    options.tarvoEnv = {"WAYLAND_DEBUG=1"};
    KWinOptions kwin;
    kwin.outputs = 2;
    Start(options, kwin);
  }

  // The strip along the bottom of output `index` (0 the left one) as KWin shows it now; nullopt
  // when KWin's workspace does not reach that output or its bottom rows are not a strip.
  std::optional<Pixels> StripOn(int index) {
    const std::optional<Pixels> shot = session->Screen();
    EXPECT_TRUE(shot) << "no screenshot";
    const int W = session->Width(), H = session->Height();
    if (!shot || shot->width < (index + 1) * W || shot->height != H) return std::nullopt;
    Pixels strip = shot->Crop({index * W, H - DOCK_HEIGHT, W, DOCK_HEIGHT});
    // The strip's last column, clear of the row: its gradient from the top, its bottom line.
    for (int row = 0; row < DOCK_HEIGHT; ++row) {
      const uint32_t want = row < DOCK_HEIGHT - 1 ? gradient_row(row) : bottom_line();
      if (strip.At(W - 1, row) != want) return std::nullopt;
    }
    return strip;
  }
  // The columns of the buttons on a strip.
  static std::vector<std::pair<int, int>> Places(const Pixels& strip) {
    std::vector<std::pair<int, int>> places;
    for (const RowButton& button : row_buttons(strip))
      places.push_back({button.left, button.right});
    return places;
  }
  // How often tarvo's protocol log has it ask `request` of an object of `interface`, once tarvo
  // has caught up.
  size_t Asked(const std::string& interface, const std::string& request) {
    EXPECT_TRUE(session->Sync());
    const std::string log = session->Output();
    const std::string call = " -> " + interface + "@";
    size_t count = 0;
    for (size_t at = log.find(call); at != std::string::npos; at = log.find(call, at + 1)) {
      const size_t dot = log.find('.', at + call.size());
      if (dot != std::string::npos && log.compare(dot + 1, request.size() + 1, request + "(") == 0)
        ++count;
    }
    return count;
  }
};

TEST_F(KWinOutputsTest, AnOutputSwitchedOffTakesItsStripAlongAndSwitchedOnBringsItBack) {
  ASSERT_TRUE(session);
  const std::unique_ptr<ClientWindow> left = session->OpenClient("on the left");
  const std::unique_ptr<ClientWindow> right = session->OpenClient("on the right");
  ASSERT_TRUE(left && right);
  session->KWin().RunOnWindow("on the right", "workspace.sendClientToScreen(c, 1);");
  // KWin tells a taskbar no window's output: each strip lists both windows.
  const std::optional<Pixels> first = StripOn(0), second = StripOn(1);
  ASSERT_TRUE(first && second) << "a strip on each output";
  ASSERT_EQ(row_buttons(*first).size(), 2u);
  ASSERT_EQ(row_buttons(*second).size(), 2u);
  ASSERT_EQ(Asked("zwlr_layer_shell_v1", "get_layer_surface"), 2u);
  ASSERT_EQ(Asked("zwlr_layer_surface_v1", "destroy"), 0u);

  session->KWin().SwitchOutput(SECOND, false);
  EXPECT_FALSE(StripOn(1)) << "KWin's workspace still shows the second output";
  const std::optional<Pixels> alone = StripOn(0);
  ASSERT_TRUE(alone) << "the first output lost its strip";
  EXPECT_EQ(Places(*alone), Places(*first)) << "the first strip's buttons moved";
  EXPECT_EQ(Asked("zwlr_layer_shell_v1", "get_layer_surface"), 2u) << "a strip was made anew";
  EXPECT_EQ(Asked("zwlr_layer_surface_v1", "destroy"), 1u)
      << "the second strip's surface alone, once";
  EXPECT_EQ(Asked("wl_output", "release"), 1u) << "the withdrawn output's wl_output stays";
  EXPECT_TRUE(session->Process().Running()) << session->Output().substr(0, 2000);

  session->KWin().SwitchOutput(SECOND, true);
  const std::optional<Pixels> back = StripOn(1);
  ASSERT_TRUE(back) << "the second output has no strip again";
  EXPECT_EQ(row_buttons(*back).size(), 2u);
  const std::optional<Pixels> still = StripOn(0);
  ASSERT_TRUE(still);
  EXPECT_EQ(Places(*still), Places(*first));
  EXPECT_EQ(Asked("zwlr_layer_shell_v1", "get_layer_surface"), 3u)
      << "only the second output's strip is new";
  EXPECT_EQ(Asked("zwlr_layer_surface_v1", "destroy"), 1u);
  // Both windows are still there, each the program's own.
  EXPECT_TRUE(left->SetTitle("still on the left"));
  EXPECT_TRUE(right->SetTitle("still on the right"));
  EXPECT_TRUE(session->Process().Running());
}

}  // namespace
}  // namespace tarvo::test
