// Shared pieces of the gui tests: a fixture with a recording display, a window and a view that
// record what the toolkit does with them, and helpers that post display events.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <set>
#include <utility>
#include <vector>

#include "fake_display.h"
#include "gui/view.h"
#include "gui/window.h"

namespace gui_test {

class ProbeView;

// Installs a fresh FakeDisplay for each test and removes it afterwards.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Shows the window, waits until it has painted, then forgets what was presented and what the
  // view was asked to paint, so that a test sees only what follows. Returns the native window.
  os::NativeWindowId ShowSettled(os::Window& window, ProbeView* view);
  FakeDisplay* fake = nullptr;
};

// Waits, with a watchdog, until every looper has worked off its queue and painted.
void Sync();

// Posts a display event as a backend would.
void PostMouse(os::Window& window, int code, os::Point where, int buttons);
// Press and release of one button at one point (window coordinates).
void Click(os::Window& window, os::Point where, int button);

class TestWindow : public os::Window {
 public:
  explicit TestWindow(const os::Rect& frame = os::Rect(0.0f, 0.0f, 39.0f, 29.0f));
  ~TestWindow() override;

  // Runs `fn` on the window's loop and waits until it (and what it queued) is done.
  void RunOnLoop(const std::function<void()>& fn);
  // Keeps the window's loop busy until ReleaseLoop(), so that a test can queue several messages
  // before the loop handles any of them.
  void HoldLoop();
  void ReleaseLoop();

  // What the hooks saw; read after Sync().
  std::vector<int> codes;       // codes that reached HandleMessage, in order
  bool allOnLoopThread = true;  // every hook ran on the window's loop
  bool okToQuit = true;         // OkToQuit's answer
  int okToQuitCalls = 0;
  std::vector<std::pair<int, bool>> desktopsActivated;
  std::vector<os::IPoint> screenModes;

 protected:
  void HandleMessage(os::Message* message) override;
  bool OkToQuit() override;
  void DesktopActivated(int desktop, bool active) override;
  void ScreenModeChanged(const os::IPoint& resolution) override;

 private:
  std::promise<void> release_;
  std::function<void()> hold_;
};

// A view whose Paint runs a given function and that records its paints and mouse events.
class ProbeView : public os::View {
 public:
  struct MouseEvent {
    char kind;  // 'd' down, 'u' up, 'm' move
    os::Point position;
    int detail;  // the button, or the transit for moves
  };

  ProbeView(const os::Rect& frame, std::function<void(ProbeView&)> paint = {},
            uint32_t resizeMask = os::CF_FOLLOW_LEFT | os::CF_FOLLOW_TOP, uint32_t flags = 0);

  void Paint(const os::Rect& update) override;
  void MouseDown(const os::Point& position, uint32_t button) override;
  void MouseUp(const os::Point& position, uint32_t button) override;
  void MouseMove(const os::Point& position, int transit, uint32_t buttons) override;

  std::function<void(ProbeView&)> paint;
  std::vector<os::Rect> updates;  // the update areas of the paints, in order
  std::vector<MouseEvent> mouse;
};

// The pixels (x, y) of a presented window whose colour is `color`, within (0, 0) .. (w-1, h-1).
std::set<std::pair<int, int>> PixelsOf(const FakeDisplay& display, os::NativeWindowId id,
                                       os::Color32_s color, int w, int h);
// The pixels of the inclusive rectangle (x0, y0) .. (x1, y1).
std::set<std::pair<int, int>> Block(int x0, int y0, int x1, int y1);

inline constexpr os::Color32_s kRed{255, 0, 0, 255};
inline constexpr os::Color32_s kGreen{0, 255, 0, 255};
inline constexpr os::Color32_s kBlue{0, 0, 255, 255};

}  // namespace gui_test
