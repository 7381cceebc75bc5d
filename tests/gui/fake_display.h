// A Display for the gui tests: records what windows ask of it and keeps what they present.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

#include "core/color.h"
#include "display/display.h"

namespace gui_test {

class FakeDisplay : public os::Display {
 public:
  struct NativeWindow {
    os::NativeWindowSettings settings;
    os::Rect frame;
    int setFrameCalls = 0;
    bool visible = false;
    bool destroyed = false;
    int width = 0;  // of the surface at the last Present
    int height = 0;
    std::vector<uint32_t> pixels;     // what was presented, width * height
    std::vector<os::Rect> presented;  // areas of the Present calls since the last clear
  };

  os::IPoint ScreenSize(int) override { return {1024, 768}; }
  int CurrentDesktop() override { return 0; }
  int DesktopCount() override { return 4; }
  void MinimizeAll() override {}
  bool HasRegistrar() override { return false; }
  // The gui tests run one program on the fake screen: the role is always free.
  os::DockClaim ClaimDock(bool, std::function<void()>) override { return os::DockClaim::GRANTED; }
  std::vector<os::MonitorInfo> Monitors() override { return {{"screen", {0, 0, 1023, 767}}}; }

  os::NativeWindowId CreateWindow(const os::NativeWindowSettings& settings) override;
  void SetFrame(os::NativeWindowId id, const os::Rect& frame) override;
  void SetVisible(os::NativeWindowId id, bool visible) override;
  void DestroyWindow(os::NativeWindowId id) override;
  void Present(os::NativeWindowId id, const os::Surface& surface, const os::Rect& area) override;
  double WindowScale(os::NativeWindowId) override { return 1.0; }

  // A copy of a window's record (an empty one for an unknown id).
  NativeWindow Get(os::NativeWindowId id) const;
  // The id of the window created last, 0 before the first.
  os::NativeWindowId LastId() const;
  // A presented pixel, or transparent black outside what was presented.
  os::Color32_s Pixel(os::NativeWindowId id, int x, int y) const;
  void ClearPresented(os::NativeWindowId id);
  // Waits until the window is destroyed; false after `timeout_ms`.
  bool WaitDestroyed(os::NativeWindowId id, int timeout_ms = 5000);

 private:
  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  std::map<os::NativeWindowId, NativeWindow> m_windows;
  os::NativeWindowId m_next = 1;
};

}  // namespace gui_test
