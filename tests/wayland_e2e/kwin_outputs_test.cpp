// Tarvo end to end on a headless KWin with two outputs side by side: a strip along the bottom of
// each, listing the windows on its output (the one holding the larger part of the window, as
// KWin's window geometry says), followed as a window moves; the second output switched off as
// KWin's display settings would takes its strip along (its layer surface destroyed, its wl_output
// released) while tarvo keeps running and the first strip stays the surface it was; switched on
// again, it gets a strip of its own back, and no other strip is made anew. What tarvo asked of KWin
// is read from its protocol log (WAYLAND_DEBUG), what it shows from KWin's screenshots.
#include <gtest/gtest.h>

#include <memory>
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

  // Opens "on the left", which KWin places on the first output, and "on the right", sent to the
  // second; false when the session or either window is missing.
  bool OpenOnEachOutput() {
    if (!session) return false;
    left = session->OpenClient("on the left");
    right = session->OpenClient("on the right");
    if (!left || !right) return false;
    session->KWin().RunOnWindow("on the right", "workspace.sendClientToScreen(c, 1);");
    return true;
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

  std::unique_ptr<ClientWindow> left, right;
};

TEST_F(KWinOutputsTest, AnOutputSwitchedOffTakesItsStripAlongAndSwitchedOnBringsItBack) {
  ASSERT_TRUE(OpenOnEachOutput());
  const std::optional<Pixels> first = StripOn(0), second = StripOn(1);
  ASSERT_TRUE(first && second) << "a strip on each output";
  ASSERT_EQ(row_buttons(*first).size(), 1u);
  ASSERT_EQ(row_buttons(*second).size(), 1u);
  ASSERT_EQ(Asked("zwlr_layer_shell_v1", "get_layer_surface"), 2u);
  ASSERT_EQ(Asked("zwlr_layer_surface_v1", "destroy"), 0u);

  session->KWin().SwitchOutput(SECOND, false);
  EXPECT_FALSE(StripOn(1)) << "KWin's workspace still shows the second output";
  const std::optional<Pixels> alone = StripOn(0);
  ASSERT_TRUE(alone) << "the first output lost its strip";
  // KWin moved the second output's window onto the first, whose strip lists it after its own:
  // the two share the row, from where the one button began.
  const std::vector<std::pair<int, int>> both = Places(*alone);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].first, Places(*first)[0].first) << "the first strip's button moved";
  EXPECT_EQ(Asked("zwlr_layer_shell_v1", "get_layer_surface"), 2u) << "a strip was made anew";
  EXPECT_EQ(Asked("zwlr_layer_surface_v1", "destroy"), 1u)
      << "the second strip's surface alone, once";
  EXPECT_EQ(Asked("wl_output", "release"), 1u) << "the withdrawn output's wl_output stays";
  EXPECT_TRUE(session->Process().Running()) << session->Output().substr(0, 2000);

  session->KWin().SwitchOutput(SECOND, true);
  const std::optional<Pixels> back = StripOn(1);
  ASSERT_TRUE(back) << "the second output has no strip again";
  const std::optional<Pixels> still = StripOn(0);
  ASSERT_TRUE(still);
  // Whether KWin puts the window back on the output it left is KWin's choice: each window is on
  // one strip either way, and the first one's row begins where it did.
  EXPECT_EQ(row_buttons(*back).size() + row_buttons(*still).size(), 2u);
  ASSERT_FALSE(Places(*still).empty());
  EXPECT_EQ(Places(*still)[0].first, Places(*first)[0].first);
  EXPECT_EQ(Asked("zwlr_layer_shell_v1", "get_layer_surface"), 3u)
      << "only the second output's strip is new";
  EXPECT_EQ(Asked("zwlr_layer_surface_v1", "destroy"), 1u);
  // Both windows are still there, each the program's own.
  EXPECT_TRUE(left->SetTitle("still on the left"));
  EXPECT_TRUE(right->SetTitle("still on the right"));
  EXPECT_TRUE(session->Process().Running());
}

// A window moved to the other output leaves its strip for that output's, whether KWin sends it
// there or a script sets its frame; one across the boundary goes with the larger part of it.
TEST_F(KWinOutputsTest, AWindowMovedToTheOtherOutputChangesStrips) {
  ASSERT_TRUE(OpenOnEachOutput());
  const int W = session->Width();
  struct Step {
    const char* what;
    const char* title;
    std::string action;
    size_t onFirst, onSecond;
  };
  // The window's frame moved, its size kept, so that `x` (JavaScript of the frame's width `w`)
  // is its left edge.
  const auto frameAt = [](const std::string& x) {
    return "const w = c.frameGeometry.width; c.frameGeometry = {x: " + x +
           ", y: 100, width: w, height: c.frameGeometry.height};";
  };
  const Step steps[] = {
      {"each on its own output", "on the right", "", 1, 1},
      {"the left one's frame set on the second output", "on the left",
       frameAt(std::to_string(W + 100)), 0, 2},
      {"the right one sent to the first output", "on the right",
       "workspace.sendClientToScreen(c, 0);", 1, 1},
      {"the left one across the boundary, two thirds on the first", "on the left",
       frameAt(std::to_string(W) + " - 2 * w / 3"), 2, 0},
      {"the left one across the boundary, two thirds on the second", "on the left",
       frameAt(std::to_string(W) + " - w / 3"), 1, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (!step.action.empty()) session->KWin().RunOnWindow(step.title, step.action);
    const std::optional<Pixels> first = StripOn(0), second = StripOn(1);
    ASSERT_TRUE(first && second) << "a strip on each output";
    EXPECT_EQ(row_buttons(*first).size(), step.onFirst);
    EXPECT_EQ(row_buttons(*second).size(), step.onSecond);
  }
}

}  // namespace
}  // namespace tarvo::test
