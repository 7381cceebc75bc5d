// The gui tests' fixture, recording window and view, and event helpers.
#include "gui_test_support.h"

#include <memory>

#include "core/looper.h"
#include "core/message.h"

namespace gui_test {
namespace {

// Marks a message that carries a function to run. A test must not post this code for anything
// else: HandleMessage would call whatever its "fn" points to.
constexpr int kRunCode = 424242;

}  // namespace

void GuiTest::SetUp() {
  auto display = std::make_unique<FakeDisplay>();
  // Borrowed, and fetched before the move empties the unique_ptr. Objects local to a test body are
  // gone before TearDown replaces the display.
  fake = display.get();
  os::set_display(std::move(display));
}

void GuiTest::TearDown() {
  os::set_display(nullptr);
}

void Sync() {
  // A fatal assertion leaves only this function: the test is marked failed, but its caller carries
  // on.
  ASSERT_TRUE(os::Looper::SyncAll(5000)) << "the loopers did not catch up";
}

// Only queues the event, so call Sync() before looking at what it caused.
void PostMouse(os::Window& window, int code, os::Point where, int buttons) {
  os::Message event(code);
  event.AddPoint("where", where);
  event.AddInt32("buttons", buttons);
  window.PostMessage(&event);
}

void Click(os::Window& window, os::Point where, int button) {
  PostMouse(window, os::M_MOUSE_DOWN, where, button);
  PostMouse(window, os::M_MOUSE_UP, where, button);
}

TestWindow::TestWindow(const os::Rect& frame) : os::Window(frame, "test_window", "Test") {}

// The loop calls this class's hooks, so it has to stop before they go.
TestWindow::~TestWindow() {
  if (IsRunning()) Terminate();
}

// The message holds just the address of `fn`, so the Sync() before returning is what keeps the
// caller's function alive until the loop has run it.
void TestWindow::RunOnLoop(const std::function<void()>& fn) {
  os::Message run(kRunCode);
  run.AddPointer("fn", &fn);
  PostMessage(&run);
  Sync();
}

// Returns without waiting, so the function lives in hold_ rather than in a local. Each hold gets a
// new promise, as one can be fulfilled only once. Do not call Sync() or RunOnLoop() before
// ReleaseLoop(): they would wait for the blocked loop. Let the loop get past one hold before
// starting the next, which overwrites hold_.
void TestWindow::HoldLoop() {
  release_ = std::promise<void>();
  // Shared because std::function needs a copyable callable and a plain std::future can only be
  // moved.
  hold_ = [released = release_.get_future().share()] { released.wait(); };
  os::Message run(kRunCode);
  run.AddPointer("fn", &hold_);
  PostMessage(&run);
}

void TestWindow::ReleaseLoop() {
  // Throws std::future_error if called twice for one hold.
  release_.set_value();
}

void TestWindow::HandleMessage(os::Message* message) {
  // Once false it stays false, so a single call on a wrong thread is still visible at the end of
  // the test.
  allOnLoopThread = allOnLoopThread && IsLoopThread();
  if (message->GetCode() == kRunCode) {
    void* fn = nullptr;
    message->FindPointer("fn", &fn);
    (*static_cast<const std::function<void()>*>(fn))();
    // Leaves before the recording below, so the helpers' own messages do not turn up in `codes`.
    return;
  }
  codes.push_back(message->GetCode());
}

bool TestWindow::OkToQuit() {
  allOnLoopThread = allOnLoopThread && IsLoopThread();
  ++okToQuitCalls;
  return okToQuit;
}

void TestWindow::DesktopActivated(int desktop, bool active) {
  allOnLoopThread = allOnLoopThread && IsLoopThread();
  desktopsActivated.emplace_back(desktop, active);
}

void TestWindow::ScreenModeChanged(const os::IPoint& resolution) {
  allOnLoopThread = allOnLoopThread && IsLoopThread();
  screenModes.push_back(resolution);
}

ProbeView::ProbeView(const os::Rect& frame, std::function<void(ProbeView&)> paintFn,
                     uint32_t resizeMask, uint32_t flags)
    : os::View(frame, "probe", resizeMask, flags), paint(std::move(paintFn)) {}

void ProbeView::Paint(const os::Rect& update) {
  updates.push_back(update);
  // Calling an empty std::function throws, and a probe made without a paint function has one.
  if (paint) paint(*this);
}

void ProbeView::MouseDown(const os::Point& position, uint32_t button) {
  mouse.push_back({'d', position, int(button)});
}

void ProbeView::MouseUp(const os::Point& position, uint32_t button) {
  mouse.push_back({'u', position, int(button)});
}

// The buttons are dropped; `detail` holds the transit here.
void ProbeView::MouseMove(const os::Point& position, int transit, uint32_t) {
  mouse.push_back({'m', position, transit});
}

// Pixel gives transparent black outside what was presented, so an opaque colour is not found
// there, whereas a search for transparent black would also count those points.
std::set<std::pair<int, int>> PixelsOf(const FakeDisplay& display, os::NativeWindowId id,
                                       os::Color32_s color, int w, int h) {
  std::set<std::pair<int, int>> found;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (display.Pixel(id, x, y) == color) found.emplace(x, y);
    }
  }
  return found;
}

// Both ends count: Block(2, 3, 4, 4) is 3 x 2 = 6 pixels. An end before its start gives an empty
// set. Compare it with PixelsOf to check a shape exactly.
std::set<std::pair<int, int>> Block(int x0, int y0, int x1, int y1) {
  std::set<std::pair<int, int>> pixels;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) pixels.emplace(x, y);
  }
  return pixels;
}

// The Sync() must come before the clearing, or the first paint could still arrive afterwards and
// be taken for the test's own. The id is that of the window created last, so show a window this
// way before creating another. `view` must not be null.
os::NativeWindowId GuiTest::ShowSettled(os::Window& window, ProbeView* view) {
  window.Show();
  Sync();
  const os::NativeWindowId id = fake->LastId();
  fake->ClearPresented(id);
  view->updates.clear();
  return id;
}

}  // namespace gui_test
