// The driver against real toolkit windows: presented pixels and frames, pointer events in window
// coordinates to the right window, desktop switches and screen changes on the window's thread, and
// close requests.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "backends/headless/driver.h"
#include "backends/headless/message_log.h"
#include "gui/view.h"
#include "gui/window.h"

namespace {

using os::Color32_s;
using os::Message;
using os::Point;
using os::Rect;
using os::headless::MessageLog;

constexpr int kMoveCode = 4711;  // asks a TestWindow to apply the frame in "frame" on its loop
constexpr int kDown = 1, kUp = 2;

// Packs a pointer event into a message so that a log can hold it: the code tells press from
// release, and the button is stored as a signed 32-bit value, which is how the pointer test reads
// it back.
Message Note(int code, const Point& where, uint32_t button) {
  Message m(code);
  m.AddPoint("where", where);
  m.AddInt32("button", static_cast<int32_t>(button));
  return m;
}

// Paints itself in one colour and notes the presses and releases it gets.
class PaintedView : public os::View {
 public:
  // Following all sides makes the view grow with its window. The resize check depends on this:
  // after the change from 50 x 30 to 60 x 40 the whole window must still have this one colour.
  PaintedView(const Rect& frame, Color32_s colour)
      : os::View(frame, "painted", os::CF_FOLLOW_ALL), m_colour(colour) {}
  void Paint(const Rect&) override { FillRect(GetBounds(), m_colour); }
  void MouseDown(const Point& p, uint32_t button) override { mouse.Add(Note(kDown, p, button)); }
  void MouseUp(const Point& p, uint32_t button) override { mouse.Add(Note(kUp, p, button)); }

  // Filled by the mouse hooks on the window's loop and read by the test body, so a test syncs the
  // driver before it looks.
  MessageLog mouse;

 private:
  Color32_s m_colour;
};

class TestWindow : public os::Window {
 public:
  // The view can take its size from GetBounds() in the initialiser list because the base window is
  // constructed first. The default mask has all 32 bits set, which puts the window on every
  // desktop.
  TestWindow(const char* name, const Rect& frame, Color32_s colour, uint32_t desktopMask = ~0u)
      : os::Window(frame, name, name, 0, desktopMask), view(new PaintedView(GetBounds(), colour)) {
    AddChild(view);
  }
  // The loop ends before this object does, so that no hook runs on a half-destroyed window.
  ~TestWindow() override { Terminate(); }

  // The desktop number travels as the message code. Whether the hook ran on the loop thread has to
  // be recorded here, as the test body cannot find out afterwards.
  void DesktopActivated(int desktop, bool active) override {
    Message m(desktop);
    m.AddBool("active", active);
    m.AddBool("on_loop", IsLoopThread());
    hooks.Add(m);
  }
  // Code -1 keeps this note apart from those of DesktopActivated, whose codes are desktop numbers
  // from 0 up.
  void ScreenModeChanged(const os::IPoint& resolution) override {
    Message m(-1);
    m.AddIPoint("resolution", resolution);
    hooks.Add(m);
  }
  bool OkToQuit() override {
    ++quitAsked;
    return agreeToQuit;
  }
  // Applies a new frame on the window's own loop. A move message without a "frame" field falls
  // through to the base class like other codes.
  void HandleMessage(Message* m) override {
    Rect frame;
    if (m->GetCode() == kMoveCode && m->FindRect("frame", &frame) == os::OK) {
      SetFrame(frame);
    } else {
      os::Window::HandleMessage(m);
    }
  }

  PaintedView* view;  // owned by the window's view tree
  MessageLog hooks;
  // Atomic, as are the answers below, because the loop thread and the test body both use them.
  std::atomic<int> quitAsked{0};
  std::atomic<bool> agreeToQuit{true};
};

class DriverWindowTest : public ::testing::Test {
 protected:
  // The driver must be in place before a window is created. Test windows are locals of the test
  // bodies, so they are gone before this member is destroyed.
  void SetUp() override { driver.Install(); }
  os::headless::Driver driver;
};

// Counts the wrong pixels and reports once, instead of failing for each pixel. The index becomes a
// position through the width: in an image 50 wide, index 120 is (20, 2). An empty image would
// pass, so callers check the width and height first.
void ExpectAllPixels(const os::headless::Pixmap& p, Color32_s colour) {
  int wrong = 0;
  size_t first = 0;
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    if (Color32_s::Unpack(p.pixels[i]) == colour) continue;
    if (wrong++ == 0) first = i;
  }
  EXPECT_EQ(wrong, 0) << "of " << p.pixels.size() << " pixels, the first at (" << first % p.width
                      << ", " << first / p.width << ")";
}

TEST_F(DriverWindowTest, PresentedPixelsAndFramesReadBack) {
  const Color32_s red(200, 30, 40);
  TestWindow window("painted", Rect(100, 200, 149, 229), red);
  const os::NativeWindowId id = driver.FindWindow("painted");
  ASSERT_NE(id, 0u);
  EXPECT_FALSE(driver.IsVisible(id));
  window.Show();
  driver.Sync();

  EXPECT_TRUE(driver.IsVisible(id));
  EXPECT_EQ(driver.Frame(id), Rect(100, 200, 149, 229));
  // Frames include their last row and column: 100 to 149 is 50 pixels wide and 200 to 229 is 30
  // high, so (49, 29) is the last valid pixel.
  os::headless::Pixmap pixels = driver.Pixels(id);
  EXPECT_EQ(pixels.width, 50);
  EXPECT_EQ(pixels.height, 30);
  ExpectAllPixels(pixels, red);
  EXPECT_EQ(driver.Pixel(id, 49, 29), red);
  EXPECT_THROW(driver.Pixel(id, 50, 0), std::out_of_range);
  // The window may present in several pieces; what counts is that together they cover it.
  Rect covered;
  for (const Rect& r : driver.PresentedAreas(id)) covered = covered | r;
  EXPECT_EQ(covered, Rect(0, 0, 49, 29));

  // Emptied so that areas found after the move can come only from the resize.
  driver.ClearPresentedAreas(id);
  EXPECT_TRUE(driver.PresentedAreas(id).empty());
  Message move(kMoveCode);
  move.AddRect("frame", Rect(10, 20, 69, 59));
  window.PostMessage(&move);
  driver.Sync();
  EXPECT_EQ(driver.Frame(id), Rect(10, 20, 69, 59));
  pixels = driver.Pixels(id);
  EXPECT_EQ(pixels.width, 60);
  EXPECT_EQ(pixels.height, 40);
  ExpectAllPixels(pixels, red);
  EXPECT_FALSE(driver.PresentedAreas(id).empty());
}

TEST_F(DriverWindowTest, PointerEventsReachTheTopmostWindowInItsCoordinates) {
  TestWindow lower("lower", Rect(0, 0, 99, 99), Color32_s(0, 0, 255));
  // The windows overlap from (50, 50) to (99, 99), and this one, shown last, is on top there.
  TestWindow upper("upper", Rect(50, 50, 149, 149), Color32_s(0, 255, 0));
  lower.Show();
  upper.Show();
  driver.Sync();
  const os::NativeWindowId lowerId = driver.FindWindow("lower");
  const os::NativeWindowId upperId = driver.FindWindow("upper");

  struct Case {
    Point press;
    Point release;
    int button;
    TestWindow* window;  // null: nothing there
    Point down, up;      // positions the view gets
  };
  // Expected positions are the screen point less the window's origin: a release at (61, 62) over
  // the upper window is (11, 12), and one at (5, 5) under its grab is (-45, -45). The point (149,
  // 149) tests the last pixel, and (120, 20) lies right of the lower window and above the upper
  // one.
  const Case cases[] = {
      {{10, 10}, {10, 10}, os::MOUSE_BUTTON_LEFT, &lower, {10, 10}, {10, 10}},
      {{60, 60}, {61, 62}, os::MOUSE_BUTTON_RIGHT, &upper, {10, 10}, {11, 12}},
      {{149, 149}, {149, 149}, os::MOUSE_BUTTON_MIDDLE, &upper, {99, 99}, {99, 99}},
      // The press grabs the pointer: the release goes to the pressed window, even over another.
      {{60, 60}, {5, 5}, os::MOUSE_BUTTON_LEFT, &upper, {10, 10}, {-45, -45}},
      {{120, 20}, {120, 20}, os::MOUSE_BUTTON_LEFT, nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "press at " << c.press.x << ", " << c.press.y);
    lower.view->mouse.Clear();
    upper.view->mouse.Clear();
    const os::NativeWindowId expected = c.window == &lower ? lowerId : c.window ? upperId : 0;
    EXPECT_EQ(driver.Press(c.press, c.button), expected);
    EXPECT_EQ(driver.Release(c.release, c.button), expected);
    driver.Sync();
    TestWindow* other = c.window == &lower ? &upper : &lower;
    EXPECT_TRUE(other->view->mouse.Messages().empty());
    if (!c.window) {
      EXPECT_TRUE(lower.view->mouse.Messages().empty());
      continue;
    }
    const std::vector<Message> got = c.window->view->mouse.Messages();
    ASSERT_EQ(got.size(), 2u);
    const Point want[] = {c.down, c.up};
    for (int i = 0; i < 2; ++i) {
      Point where;
      int32_t button = 0;
      EXPECT_EQ(got[i].GetCode(), i == 0 ? kDown : kUp);
      EXPECT_EQ(got[i].FindPoint("where", &where), os::OK);
      EXPECT_EQ(got[i].FindInt32("button", &button), os::OK);
      EXPECT_EQ(where, want[i]) << where.x << ", " << where.y;
      EXPECT_EQ(button, c.button);
    }
  }
}

TEST_F(DriverWindowTest, DesktopSwitchesAndScreenChangesRunOnTheWindowsThread) {
  driver.SetDesktopCount(40);
  // The mask 0b0101 puts the window on desktops 0 and 2. With 40 desktops the numbers outrun its
  // 32 bits, and the cases expect them to wrap: 34 counts as 2 and is active, 33 counts as 1 and
  // is not.
  TestWindow window("switching", Rect(0, 0, 9, 9), Color32_s(1, 2, 3), 0b0101);
  window.Show();
  driver.Sync();

  const struct {
    int desktop;
    bool active;
  } cases[] = {{2, true}, {1, false}, {3, false}, {0, true}, {34, true}, {33, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    window.hooks.Clear();
    driver.SwitchDesktop(c.desktop);
    driver.Sync();
    const std::vector<Message> got = window.hooks.Messages();
    // One note is due for each switch, even from 1 to 3, where the window is inactive before and
    // after.
    ASSERT_EQ(got.size(), 1u);
    // Both start as the opposite of what is expected, so a lookup that leaves them unset cannot
    // pass.
    bool active = !c.active, onLoop = false;
    EXPECT_EQ(got[0].GetCode(), c.desktop);
    EXPECT_EQ(got[0].FindBool("active", &active), os::OK);
    EXPECT_EQ(active, c.active);
    EXPECT_EQ(got[0].FindBool("on_loop", &onLoop), os::OK);
    EXPECT_TRUE(onLoop);
  }

  // A new size reaches the window as such, then as the current desktop's re-activation.
  window.hooks.Clear();
  driver.ChangeResolution({800, 600});
  driver.Sync();
  const std::vector<Message> got = window.hooks.Messages();
  ASSERT_EQ(got.size(), 2u);
  os::IPoint resolution;
  EXPECT_EQ(got[0].FindIPoint("resolution", &resolution), os::OK);
  EXPECT_EQ(resolution, os::IPoint(800, 600));
  bool active = false;
  // The last case left the driver on desktop 33, where the window is inactive.
  EXPECT_EQ(got[1].GetCode(), 33);
  EXPECT_EQ(got[1].FindBool("active", &active), os::OK);
  EXPECT_FALSE(active);
}

TEST_F(DriverWindowTest, CloseRequestAsksTheWindow) {
  for (bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "agrees" : "refuses");
    TestWindow window("closing", Rect(0, 0, 9, 9), Color32_s(1, 2, 3));
    window.agreeToQuit = agree;
    window.Show();
    driver.Sync();
    const os::NativeWindowId id = driver.FindWindow("closing");
    ASSERT_NE(id, 0u);
    // The result tells that the request was delivered, not that the window agreed: it is OK in
    // both rounds.
    EXPECT_EQ(driver.RequestClose(id), os::OK);
    if (agree) {
      // A window that closed gives its native window back.
      EXPECT_TRUE(driver.WaitUntilGone(id, 5000));
    } else {
      // A refusal leaves nothing to wait for, so a sync lets the loop handle the request before
      // the window is checked.
      driver.Sync();
      EXPECT_EQ(driver.FindWindow("closing"), id);
      EXPECT_TRUE(window.IsRunning());
    }
    EXPECT_EQ(window.quitAsked, 1);
  }
}

}  // namespace
