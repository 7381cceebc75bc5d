// The active and the urgent window's buttons end to end, under openbox with the test's own
// client windows: the held-down look follows the window manager's active window, whether a
// pager or a click on a button moves it, and a window that asks for attention shows amber until
// it is activated.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "capture.h"
#include "tarvo_session.h"

namespace tarvo::test {
namespace {

constexpr int DOCK_HEIGHT = 31;
// Button faces (0xRRGGBB): the palette's control face, its lit face for the active window, and
// the amber of a window that asks for attention.
constexpr uint32_t NORMAL_FACE = 0xDCDFE4, ACTIVE_FACE = 0xF0F2F5, URGENT_FACE = 0xFAC450;
// WM_HINTS flags: the urgency hint (ICCCM).
constexpr uint32_t URGENCY_HINT = 256;

class WindowStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      session = std::make_unique<TarvoSession>();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    ASSERT_TRUE(session);
    // Two windows: their buttons split the row, the first one's on the left.
    left = x().CreateClient("left", {40, 40, 200, 100});
    right = x().CreateClient("right", {400, 40, 200, 100});
    x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    ASSERT_TRUE(x().WaitUntil([&] {
      const auto list = x().Property32(x().Root(), "_NET_CLIENT_LIST");
      return list && list->size() == 2;
    }));
  }
  XClient& x() { return session->X(); }

  // The faces of the two buttons once tarvo has caught up, read a little below the middle of
  // each half of the row, clear of icons and the short titles.
  std::pair<uint32_t, uint32_t> Faces() {
    EXPECT_TRUE(session->Sync());
    const int y = x().ScreenHeight() - DOCK_HEIGHT + 22;
    const int w = x().ScreenWidth();
    std::optional<Capture> l = capture(x().get(), x().Root(), w * 2 / 5, y, 1, 1);
    std::optional<Capture> r = capture(x().get(), x().Root(), w * 9 / 10, y, 1, 1);
    EXPECT_TRUE(l && r);
    if (!l || !r) return {0, 0};
    return {l->At(0, 0), r->At(0, 0)};
  }
  // Asks the window manager to activate a window, as a pager does, and waits until it has.
  void Activate(xcb_window_t window) {
    x().SendClientMessage(
        x().Root(), window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0},
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    WaitActive(window);
  }
  void WaitActive(xcb_window_t window) {
    EXPECT_TRUE(x().WaitUntil([&] {
      const auto active = x().Property32(x().Root(), "_NET_ACTIVE_WINDOW");
      return active && !active->empty() && active->front() == window;
    })) << "the window manager did not activate "
        << window;
  }

  std::unique_ptr<TarvoSession> session;
  xcb_window_t left = XCB_WINDOW_NONE, right = XCB_WINDOW_NONE;
};

TEST_F(WindowStatesTest, TheHeldDownLookFollowsTheActiveWindow) {
  Activate(left);
  EXPECT_EQ(Faces(), std::make_pair(ACTIVE_FACE, NORMAL_FACE));
  Activate(right);
  EXPECT_EQ(Faces(), std::make_pair(NORMAL_FACE, ACTIVE_FACE));
  // A click on the left button brings its window to the front, and the look follows.
  x().MovePointer(x().ScreenWidth() / 4, x().ScreenHeight() - DOCK_HEIGHT / 2);
  x().Button(1, true);
  x().Button(1, false);
  WaitActive(left);
  EXPECT_EQ(Faces(), std::make_pair(ACTIVE_FACE, NORMAL_FACE));
}

TEST_F(WindowStatesTest, AWindowThatAsksForAttentionIsAmberUntilActivated) {
  Activate(left);
  ASSERT_EQ(Faces(), std::make_pair(ACTIVE_FACE, NORMAL_FACE));
  x().SetProperty32(right, "WM_HINTS", x().Atom("WM_HINTS"),
                    {URGENCY_HINT, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(x().WaitUntil([&] { return Faces().second == URGENT_FACE; }))
      << "the urgent window's button did not change";
  EXPECT_EQ(Faces().first, ACTIVE_FACE);
  Activate(right);
  EXPECT_EQ(Faces(), std::make_pair(NORMAL_FACE, ACTIVE_FACE));
}

}  // namespace
}  // namespace tarvo::test
