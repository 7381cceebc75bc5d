// Tarvo end to end with the window manager's word on the active window and on windows that ask
// for attention: the held-down look moves with the focus and comes back unchanged, and an urgent
// window's button changes until the window is activated. Under openbox, observed only through X.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "capture.h"
#include "tarvo_session.h"

namespace tarvo::test {
namespace {

constexpr int DOCK_HEIGHT = 31;
constexpr uint32_t NET_WM_STATE_ADD = 1;
constexpr uint32_t URGENCY_HINT = 1u << 8;

class ActiveWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      session = std::make_unique<TarvoSession>();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
  }
  XClient& x() { return session->X(); }

  std::vector<uint32_t> Strip() {
    EXPECT_TRUE(session->Sync());
    const std::optional<Capture> strip = capture(
        x().get(), x().Root(), 0, x().ScreenHeight() - DOCK_HEIGHT, x().ScreenWidth(), DOCK_HEIGHT);
    EXPECT_TRUE(strip);
    return strip ? strip->pixels : std::vector<uint32_t>{};
  }
  // Waits until the window manager's state of `window` says so.
  bool DemandsAttention(xcb_window_t window, bool demands) {
    return x().WaitUntil([&] {
      const auto states = x().Property32(window, "_NET_WM_STATE");
      const xcb_atom_t attention = x().Atom("_NET_WM_STATE_DEMANDS_ATTENTION");
      return (states && std::find(states->begin(), states->end(), attention) != states->end()) ==
             demands;
    });
  }
  bool Listed(xcb_window_t window) {
    return x().WaitUntil([&] {
      const auto list = x().Property32(x().Root(), "_NET_CLIENT_LIST");
      return list && std::find(list->begin(), list->end(), window) != list->end() &&
             x().Property32(window, "WM_STATE").has_value();
    });
  }

  std::unique_ptr<TarvoSession> session;
};

TEST_F(ActiveWindowTest, HeldDownLookFollowsTheFocusAndUrgencyLastsUntilActivation) {
  ASSERT_TRUE(session);
  const xcb_window_t a = x().CreateClient("alpha", {50, 50, 300, 200});
  const xcb_window_t b = x().CreateClient("beta", {400, 50, 300, 200});
  ASSERT_TRUE(Listed(a) && Listed(b));

  ASSERT_TRUE(x().Activate(a));
  const std::vector<uint32_t> alphaActive = Strip();
  ASSERT_TRUE(x().Activate(b));
  const std::vector<uint32_t> betaActive = Strip();
  EXPECT_NE(betaActive, alphaActive) << "the active look did not move";
  ASSERT_TRUE(x().Activate(a));
  EXPECT_EQ(Strip(), alphaActive) << "the look did not come back as it was";

  // Beta asks for attention through the window manager ...
  x().SelectInput(b, XCB_EVENT_MASK_PROPERTY_CHANGE);
  x().SendClientMessage(x().Root(), b, "_NET_WM_STATE",
                        {NET_WM_STATE_ADD, x().Atom("_NET_WM_STATE_DEMANDS_ATTENTION"), 0, 2, 0},
                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  ASSERT_TRUE(DemandsAttention(b, true));
  const std::vector<uint32_t> betaUrgent = Strip();
  EXPECT_NE(betaUrgent, alphaActive) << "the urgent window's button did not change";
  // ... and is done with it once activated.
  ASSERT_TRUE(x().Activate(b));
  EXPECT_EQ(Strip(), betaActive) << "the activated window still looks urgent";
  ASSERT_TRUE(x().Activate(a));
  EXPECT_EQ(Strip(), alphaActive);

  // The ICCCM urgency hint, set and cleared by the client itself. Openbox mirrors it into the
  // state, in its own time: the test waits for that, so that the strip is not looked at between
  // the two.
  x().SetProperty32(b, "WM_HINTS", XCB_ATOM_WM_HINTS, {URGENCY_HINT, 0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(DemandsAttention(b, true));
  EXPECT_EQ(Strip(), betaUrgent) << "the urgency hint does not look like demanded attention";
  x().SetProperty32(b, "WM_HINTS", XCB_ATOM_WM_HINTS, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(DemandsAttention(b, false));
  EXPECT_EQ(Strip(), alphaActive);
}

}  // namespace
}  // namespace tarvo::test
