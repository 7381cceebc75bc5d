// The urgent window's button end to end, under openbox with the test's own client windows,
// observed only through X: a window that asks for attention (through the window manager or by
// the ICCCM urgency hint) shows amber until it is activated.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "capture.h"
#include "dock_colours.h"
#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

// WM_HINTS flags: the urgency hint (ICCCM).
constexpr uint32_t URGENCY_HINT = 1u << 8;
// _NET_WM_STATE client message: the action "add", and the source "a pager".
constexpr uint32_t NET_WM_STATE_ADD = 1, SOURCE_PAGER = 2;

using Faces = std::pair<uint32_t, uint32_t>;

class WindowStatesTest : public TarvoSessionTest {
 protected:
  void SetUp() override {
    TarvoSessionTest::SetUp();
    ASSERT_TRUE(session);
    // Two windows: their buttons split the row, the first one's on the left.
    left = x().CreateClient("left", {40, 40, 200, 100});
    right = x().CreateClient("right", {400, 40, 200, 100});
    x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    x().SelectInput(right, XCB_EVENT_MASK_PROPERTY_CHANGE);
    ASSERT_TRUE(x().WaitUntil([&] {
      const auto list = x().Property32(x().Root(), "_NET_CLIENT_LIST");
      const auto managed = [&](xcb_window_t w) {
        return list && std::find(list->begin(), list->end(), w) != list->end() &&
               x().Property32(w, "WM_STATE");
      };
      return managed(left) && managed(right);
    }));
  }

  // The faces of the two buttons once tarvo has caught up, read a little below the middle of
  // each half of the row, clear of icons and the short titles.
  Faces ButtonFaces() {
    EXPECT_TRUE(session->Sync());
    const int y = x().ScreenHeight() - DOCK_HEIGHT + 22;
    const int w = x().ScreenWidth();
    std::optional<Capture> l = capture(x().get(), x().Root(), w * 2 / 5, y, 1, 1);
    std::optional<Capture> r = capture(x().get(), x().Root(), w * 9 / 10, y, 1, 1);
    EXPECT_TRUE(l && r);
    if (!l || !r) return {0, 0};
    return {l->At(0, 0), r->At(0, 0)};
  }
  bool WaitActive(xcb_window_t window) {
    return x().WaitUntil([&] {
      const auto active = x().Property32(x().Root(), "_NET_ACTIVE_WINDOW");
      return active && !active->empty() && active->front() == window;
    });
  }
  // Waits until the window manager's state of `window` says that it demands attention, or not.
  bool DemandsAttention(xcb_window_t window, bool demands) {
    return x().WaitUntil([&] {
      const auto states = x().Property32(window, "_NET_WM_STATE");
      const xcb_atom_t attention = x().Atom("_NET_WM_STATE_DEMANDS_ATTENTION");
      return (states && std::find(states->begin(), states->end(), attention) != states->end()) ==
             demands;
    });
  }
  // Asks the window manager to mark `window` as demanding attention, as a pager may.
  void AskForAttention(xcb_window_t window) {
    x().SendClientMessage(
        x().Root(), window, "_NET_WM_STATE",
        {NET_WM_STATE_ADD, x().Atom("_NET_WM_STATE_DEMANDS_ATTENTION"), 0, SOURCE_PAGER, 0},
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  }
  void UrgencyHint(xcb_window_t window, bool urgent) {
    x().SetProperty32(window, "WM_HINTS", XCB_ATOM_WM_HINTS,
                      {urgent ? URGENCY_HINT : 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }

  xcb_window_t left = XCB_WINDOW_NONE, right = XCB_WINDOW_NONE;
};

TEST_F(WindowStatesTest, AWindowThatAsksForAttentionIsAmberUntilActivated) {
  ASSERT_TRUE(x().Activate(left));
  ASSERT_EQ(ButtonFaces(), Faces(ACTIVE_BUTTON_FACE, BUTTON_FACE));
  const std::vector<uint32_t> calm = Strip();

  // The right window asks for attention through the window manager ...
  AskForAttention(right);
  ASSERT_TRUE(DemandsAttention(right, true));
  EXPECT_EQ(ButtonFaces(), Faces(ACTIVE_BUTTON_FACE, URGENT_BUTTON_FACE));
  const std::vector<uint32_t> urgent = Strip();
  // ... and is done with it once activated.
  ASSERT_TRUE(x().Activate(right));
  EXPECT_EQ(ButtonFaces(), Faces(BUTTON_FACE, ACTIVE_BUTTON_FACE));
  ASSERT_TRUE(x().Activate(left));
  EXPECT_EQ(Strip(), calm) << "the activated window looks urgent again";

  // The ICCCM urgency hint, which openbox mirrors into the state in its own time: the test
  // waits for that, so that the strip is not looked at between the two. It looks the same.
  UrgencyHint(right, true);
  ASSERT_TRUE(DemandsAttention(right, true));
  EXPECT_EQ(Strip(), urgent) << "the urgency hint does not look like demanded attention";
  // Cleared by the client before anyone came: calm again.
  UrgencyHint(right, false);
  ASSERT_TRUE(DemandsAttention(right, false));
  EXPECT_EQ(Strip(), calm);

  // A hint that the client leaves set is answered by the activation all the same: the button
  // stays calm once the focus has gone elsewhere, until a new request comes.
  UrgencyHint(right, true);
  ASSERT_TRUE(DemandsAttention(right, true));
  ASSERT_TRUE(x().Activate(right));
  ASSERT_EQ(ButtonFaces(), Faces(BUTTON_FACE, ACTIVE_BUTTON_FACE));  // seen, as by the user
  ASSERT_TRUE(x().Activate(left));
  EXPECT_EQ(Strip(), calm) << "a hint already answered still shows";
  // One through the window manager shows again.
  AskForAttention(right);
  ASSERT_TRUE(DemandsAttention(right, true));
  EXPECT_EQ(Strip(), urgent) << "a new request for attention did not show";
}

}  // namespace
}  // namespace tarvo::test
