// Tarvo end to end when the screen changes its size (RandR, as `xrandr -s` does it): the strip
// moves to the new bottom edge with the new width, and its strut follows, so that the window
// manager keeps no band free for a strip that is no longer there. Xephyr nested in an Xvfb
// plays the screen, under openbox.
#include <gtest/gtest.h>

#include <memory>

#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

class ScreenChangeTest : public TarvoSessionTest {
 protected:
  void SetUp() override { Start(XServerOptions{1280, 800, true, true}); }

  // Waits until the dock has the frame of the bottom rule for a W x H screen and reserves its
  // rows, and a maximized window ends right above it.
  bool FollowsTheScreen(int W, int H, xcb_window_t maximized) {
    const Geometry frame{0, H - DOCK_HEIGHT, W, DOCK_HEIGHT};
    const std::vector<uint32_t> strut{0, 0, 0, uint32_t(DOCK_HEIGHT), 0, 0, 0, 0,
                                      0, 0, 0, uint32_t(W - 1)};
    int frameBottom = -1;
    const bool followed = x().WaitUntil([&] {
      const auto g = x().RootGeometry(maximized);
      const auto extents = x().Property32(maximized, "_NET_FRAME_EXTENTS");
      if (g && extents && extents->size() == 4) frameBottom = g->y + g->height + int((*extents)[3]);
      return x().RootGeometry(session->Dock()) == frame &&
             x().Property32(session->Dock(), "_NET_WM_STRUT_PARTIAL") == strut &&
             frameBottom == H - DOCK_HEIGHT;
    });
    const auto dock = x().RootGeometry(session->Dock());
    EXPECT_TRUE(followed) << W << "x" << H << ": the dock at " << (dock ? dock->y : -1) << ", "
                          << (dock ? dock->width : -1) << " wide; the maximized frame ends at "
                          << frameBottom;
    return followed;
  }
};

TEST_F(ScreenChangeTest, StripAndStrutFollowEverySizeChange) {
  ASSERT_TRUE(session);
  const xcb_window_t dock = session->Dock();
  x().SelectInput(dock, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
  x().SelectInput(x().Root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
  const xcb_window_t maximized =
      x().CreateClient("maximized", {100, 100, 200, 150},
                       {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
  x().SelectInput(maximized, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
  ASSERT_TRUE(FollowsTheScreen(1280, 800, maximized));
  const std::pair<int, int> sizes[] = {{1024, 768}, {800, 600}, {1280, 1024}, {1280, 800}};
  for (const auto& [W, H] : sizes) {
    session->Server().Resize(W, H);
    EXPECT_TRUE(FollowsTheScreen(W, H, maximized));
    EXPECT_TRUE(session->Sync());
  }
  EXPECT_TRUE(session->Process().Running()) << session->Output();
}

}  // namespace
}  // namespace tarvo::test
