// Tarvo's window row end to end in what X alone has, under openbox with the test's own client
// windows, observed only through X: without a window manager the row stays empty and fills once
// one starts, a click on an iconified window's button brings it back to the front, and a window
// that moves to another desktop leaves the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "capture.h"
#include "dock_colours.h"
#include "tarvo_session_test.h"

namespace tarvo::test {
namespace {

constexpr uint32_t NORMAL_STATE = 1, ICONIC_STATE = 3;

bool contains(const std::optional<std::vector<uint32_t>>& items, uint32_t item) {
  return items && std::find(items->begin(), items->end(), item) != items->end();
}

class WindowRowTest : public TarvoSessionTest {
 protected:
  // Each test starts its session itself, some with a desktop set up before tarvo.
  void SetUp() override {}
  int Middle() { return x().ScreenWidth() / 2; }

  // Once tarvo has caught up: whether the row shows only the strip's gradient in `column`. A
  // single window's button stretches along the whole row, so the middle column tells whether
  // the row has a button.
  bool RowEmptyAt(int column) {
    EXPECT_TRUE(session->Sync());
    std::optional<Capture> strip =
        capture(x().get(), x().Root(), column, x().ScreenHeight() - DOCK_HEIGHT, 1, 30);
    EXPECT_TRUE(strip);
    for (int y = 0; strip && y < 30; ++y) {
      if (strip->At(0, y) != gradient_row(y)) return false;
    }
    return true;
  }
  uint32_t First(xcb_window_t window, const std::string& property) {
    const auto items = x().Property32(window, property);
    return items && !items->empty() ? items->front() : 0xdeadbeef;
  }
  // Waits until the window manager lists the window, or no longer does.
  bool WaitListed(xcb_window_t window, bool listed) {
    x().SelectInput(x().Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    return x().WaitUntil(
        [&] { return contains(x().Property32(x().Root(), "_NET_CLIENT_LIST"), window) == listed; });
  }
  // Waits until the window manager has taken the window over, in `state`.
  bool WaitState(xcb_window_t window, uint32_t state) {
    return x().WaitUntil([&] { return First(window, "WM_STATE") == state; });
  }
};

TEST_F(WindowRowTest, WithoutAWindowManagerOneLineSaysSoAndTheRowFillsWhenOneStarts) {
  XServerOptions options;
  options.windowManager = false;
  // A real program's window, there before any window manager.
  std::unique_ptr<ChildProcess> xterm;
  Start(options, [&](X11Session& s) {
    ChildOptions child;
    child.argv = {"xterm", "-T", "before the window manager"};
    child.env = {"DISPLAY=" + s.Server().Name()};
    xterm = std::make_unique<ChildProcess>(child);
  });
  ASSERT_TRUE(session);
  const xcb_window_t early = x().WaitForClass("xterm");
  ASSERT_NE(early, XCB_WINDOW_NONE);
  EXPECT_TRUE(RowEmptyAt(Middle())) << "a row without a window manager";
  const std::string output = session->Output();
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_NE(output.find("no EWMH window manager is running"), std::string::npos) << output;

  session->Server().StartWindowManager();
  ASSERT_TRUE(WaitListed(early, true));
  EXPECT_FALSE(RowEmptyAt(Middle())) << "the window has no button once openbox lists it";
  EXPECT_EQ(session->Output(), output) << "more said once the window manager came";
}

TEST_F(WindowRowTest, ClickOnAButtonBringsItsWindowToTheFront) {
  Start();
  ASSERT_TRUE(session);
  const xcb_window_t target = x().CreateClient("target", {100, 100, 300, 200});
  ASSERT_TRUE(WaitListed(target, true));
  ASSERT_TRUE(WaitState(target, NORMAL_STATE));
  // Iconified as a pager asks for it, then another window (not on taskbars) takes the focus.
  x().SendClientMessage(x().Root(), target, "WM_CHANGE_STATE", {ICONIC_STATE, 0, 0, 0, 0},
                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  ASSERT_TRUE(WaitState(target, ICONIC_STATE));
  const xcb_window_t other =
      x().CreateClient("other", {450, 100, 200, 200}, {"_NET_WM_STATE_SKIP_TASKBAR"});
  ASSERT_TRUE(WaitState(other, NORMAL_STATE));
  x().SendClientMessage(x().Root(), other, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0},
                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  ASSERT_TRUE(x().WaitUntil([&] { return First(x().Root(), "_NET_ACTIVE_WINDOW") == other; }))
      << "active window " << First(x().Root(), "_NET_ACTIVE_WINDOW");
  ASSERT_FALSE(RowEmptyAt(Middle())) << "the iconified window has no button";

  x().MovePointer(Middle(), x().ScreenHeight() - DOCK_HEIGHT / 2);
  x().Button(1, true);
  x().Button(1, false);
  EXPECT_TRUE(x().WaitUntil([&] {
    return First(x().Root(), "_NET_ACTIVE_WINDOW") == target &&
           First(target, "WM_STATE") == NORMAL_STATE;
  })) << "active window "
      << First(x().Root(), "_NET_ACTIVE_WINDOW") << ", WM_STATE " << First(target, "WM_STATE");
}

TEST_F(WindowRowTest, WindowMovedToAnotherDesktopLeavesTheRow) {
  Start();
  ASSERT_TRUE(session);
  const uint32_t here = First(x().Root(), "_NET_CURRENT_DESKTOP");
  ASSERT_LT(here, 3u);
  const xcb_window_t mover = x().CreateClient("mover", {100, 100, 200, 100});
  ASSERT_TRUE(WaitListed(mover, true));
  ASSERT_TRUE(x().WaitUntil([&] { return First(mover, "_NET_WM_DESKTOP") == here; }));
  EXPECT_FALSE(RowEmptyAt(Middle())) << "the window has no button";

  // Moved as a pager asks the window manager to.
  x().SendClientMessage(x().Root(), mover, "_NET_WM_DESKTOP", {here + 1, 2, 0, 0, 0},
                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  ASSERT_TRUE(x().WaitUntil([&] { return First(mover, "_NET_WM_DESKTOP") == here + 1; }));
  EXPECT_TRUE(RowEmptyAt(Middle())) << "the window that went elsewhere keeps its button";

  // On the desktop it went to, the row shows it.
  x().SendClientMessage(x().Root(), x().Root(), "_NET_CURRENT_DESKTOP",
                        {here + 1, XCB_CURRENT_TIME, 0, 0, 0},
                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  ASSERT_TRUE(x().WaitUntil([&] { return First(x().Root(), "_NET_CURRENT_DESKTOP") == here + 1; }));
  EXPECT_FALSE(RowEmptyAt(Middle())) << "the window has no button on its new desktop";
}

}  // namespace
}  // namespace tarvo::test
