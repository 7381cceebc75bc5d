// Window events: mouse routing and grabs, expose, close requests, desktop and screen changes,
// and views leaving a window.
#include <gtest/gtest.h>

#include "core/codes.h"
#include "core/message.h"
#include "gui_test_support.h"

namespace gui_test {
namespace {

using os::Point;
using os::Rect;

// The positions trace two nested frames. The inner view starts at (10, 5) + (5, 5) = (15, 10) in
// the window, so the press at (16, 12) arrives as (1, 2), the move to (2, 2) as (-13, -8) and the
// release at (12, 20) as (-3, 10). Negative values are right here, because a grabbed view gets
// events from outside its bounds.
TEST_F(GuiTest, PressGoesToTheDeepestViewAndHoldsItUntilRelease) {
  TestWindow window;
  auto* outer = new ProbeView(Rect(10, 5, 29, 24));
  auto* inner = new ProbeView(Rect(5, 5, 9, 9));
  outer->AddChild(inner);
  window.AddChild(outer);
  window.Show();
  PostMouse(window, os::M_MOUSE_DOWN, Point(16, 12), 1);
  PostMouse(window, os::M_MOUSE_MOVED, Point(2, 2), 1);    // over no view at all
  PostMouse(window, os::M_MOUSE_UP, Point(12, 20), 1);     // over `outer`
  // With the grab over, the same point is routed by position again: (12, 20) less the outer view's
  // origin (10, 5) gives the (2, 15) checked below.
  PostMouse(window, os::M_MOUSE_MOVED, Point(12, 20), 0);  // no grab any more
  Sync();
  ASSERT_EQ(inner->mouse.size(), 3u);
  EXPECT_EQ(inner->mouse[0].kind, 'd');
  EXPECT_EQ(inner->mouse[0].position, Point(1, 2));
  EXPECT_EQ(inner->mouse[1].kind, 'm');
  EXPECT_EQ(inner->mouse[1].detail, os::MOUSE_EXITED);
  EXPECT_EQ(inner->mouse[1].position, Point(-13, -8));
  EXPECT_EQ(inner->mouse[2].kind, 'u');
  EXPECT_EQ(inner->mouse[2].position, Point(-3, 10));
  // Once the grab has ended, moves go to the view under the pointer.
  ASSERT_EQ(outer->mouse.size(), 1u);
  EXPECT_EQ(outer->mouse[0].kind, 'm');
  EXPECT_EQ(outer->mouse[0].detail, os::MOUSE_ENTERED);
  EXPECT_EQ(outer->mouse[0].position, Point(2, 15));
}

TEST_F(GuiTest, DeletingAViewClearsGrabFocusAndDefaultButton) {
  TestWindow window;
  auto* below = new ProbeView(window.GetBounds());
  // The focus flag lets the press at (12, 12) give this view the focus as well as the grab, so
  // that one press sets up two of the three references the deletion has to clear.
  auto* view = new ProbeView(Rect(10, 10, 19, 19), {}, os::CF_FOLLOW_LEFT | os::CF_FOLLOW_TOP,
                             os::VF_FOCUS_ON_CLICK);
  below->AddChild(view);
  window.AddChild(below);
  window.Show();
  window.MakeFocus(true);
  window.RunOnLoop([&] { window.SetDefaultButton(view); });
  EXPECT_EQ(window.GetDefaultButton(), view);
  PostMouse(window, os::M_MOUSE_DOWN, Point(12, 12), 1);
  Sync();
  EXPECT_EQ(window.GetFocusChild(), view);
  EXPECT_TRUE(view->HasFocus());

  // The view is deleted on the loop between its press and its release, while it still holds the
  // grab.
  window.RunOnLoop([&] { delete view; });
  EXPECT_EQ(window.GetFocusChild(), nullptr);
  EXPECT_EQ(window.GetDefaultButton(), nullptr);
  EXPECT_TRUE(below->GetChildren().empty());
  // The release and moves that follow must not reach the deleted view; the sanitizer build
  // catches any that would.
  PostMouse(window, os::M_MOUSE_MOVED, Point(14, 14), 1);
  PostMouse(window, os::M_MOUSE_UP, Point(14, 14), 1);
  Sync();
  // Both events count for the view behind: with the grab gone, (14, 14) is routed by position, and
  // the release is delivered although its press went to another view.
  ASSERT_EQ(below->mouse.size(), 2u);
  EXPECT_EQ(below->mouse[0].kind, 'm');
  EXPECT_EQ(below->mouse[1].kind, 'u');
}

TEST_F(GuiTest, ExposePresentsAgainWithoutPainting) {
  TestWindow window;
  auto* view =
      new ProbeView(window.GetBounds(), [](ProbeView& v) { v.FillRect(v.GetBounds(), kRed); });
  window.AddChild(view);
  const os::NativeWindowId id = ShowSettled(window, view);

  os::Message expose(os::M_EXPOSE);
  expose.AddRect("area", Rect(30, 20, 99, 99));  // reaches beyond the window
  window.PostMessage(&expose);
  Sync();
  EXPECT_TRUE(view->updates.empty());
  // The exposed area is cut to the window, whose last pixel is (39, 29). Comparing with a
  // one-element list also rules out a second presentation.
  EXPECT_EQ(fake->Get(id).presented, std::vector<Rect>{Rect(30, 20, 39, 29)});
  EXPECT_TRUE(window.codes.empty()) << "display events never reach HandleMessage";
}

TEST_F(GuiTest, CloseRequestAsksOkToQuit) {
  for (const bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "agrees" : "refuses");
    TestWindow window;
    // The id is read before the window is shown, since the native window exists once the
    // constructor has run.
    const os::NativeWindowId id = fake->LastId();
    window.okToQuit = agree;
    window.Show();
    window.PostMessage(os::M_QUIT);
    if (agree) {
      EXPECT_TRUE(fake->WaitDestroyed(id)) << "the native window was not destroyed";
    } else {
      Sync();
      EXPECT_TRUE(window.IsRunning());
      EXPECT_FALSE(fake->Get(id).destroyed);
    }
    EXPECT_EQ(window.okToQuitCalls, 1);
    EXPECT_TRUE(window.allOnLoopThread);
  }
}

TEST_F(GuiTest, DesktopAndScreenChangesReachTheirHooks) {
  TestWindow window;
  window.Show();
  os::Message activated(os::M_DESKTOP_ACTIVATED);
  activated.AddInt32("desktop", 3);
  activated.AddBool("active", false);
  window.PostMessage(&activated);
  os::Message bare(os::M_DESKTOP_ACTIVATED);  // fields missing: the hook still runs
  window.PostMessage(&bare);
  os::Message screen(os::M_SCREEN_CHANGED);
  screen.AddIPoint("resolution", os::IPoint(800, 600));
  window.PostMessage(&screen);
  Sync();
  // The bare message shows the defaults for missing fields: desktop -1 and active true.
  EXPECT_EQ(window.desktopsActivated, (std::vector<std::pair<int, bool>>{{3, false}, {-1, true}}));
  EXPECT_EQ(window.screenModes, std::vector<os::IPoint>{os::IPoint(800, 600)});
  EXPECT_TRUE(window.allOnLoopThread);
  EXPECT_TRUE(window.codes.empty());
}

}  // namespace
}  // namespace gui_test
