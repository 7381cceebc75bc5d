// os::headless::Driver: the tests' way into the headless display — they install it, set up
// desktops, click, switch desktops, feed the window registry and read back what windows presented.
//
// Used from the test's thread. Misuse that a test should notice (no headless display installed, a
// window or desktop that does not exist, loopers that never settle) throws.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "backends/headless/headless_display.h"
#include "core/color.h"
#include "core/geometry.h"

namespace os {
class Bitmap;
}

namespace os::headless {

class Driver {
 public:
  Driver();
  // Forgets the icons it made.
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Installs a fresh HeadlessDisplay as the process's display, replacing any other: 4 desktops of
  // 1024 x 768, desktop 0 current, a registry.
  HeadlessDisplay& Install();
  // The installed headless display; throws std::logic_error when the display is another one.
  HeadlessDisplay& Screen() const;

  // Waits until every looper has worked off its queue and painted. Throws std::runtime_error when
  // they have not settled within `timeout_ms`.
  void Sync(int timeout_ms = 10000) const;

  // Desktops (see HeadlessDisplay).
  void SetDesktopCount(int count) const { Screen().SetDesktopCount(count); }
  void SetResolution(int desktop, const IPoint& size) const {
    Screen().SetResolution(desktop, size);
  }
  void ChangeResolution(const IPoint& size) const { Screen().ChangeResolution(size); }
  void SwitchDesktop(int desktop) const { Screen().SwitchDesktop(desktop); }
  void SetRegistrar(bool available) const { Screen().SetRegistrar(available); }
  int MinimizeAllCount() const { return Screen().MinimizeAllCount(); }
  // Device scale of every window, or of one (see HeadlessDisplay::SetScale).
  void SetScale(double scale) const { Screen().SetScale(scale); }
  void SetWindowScale(NativeWindowId window, double scale) const {
    Screen().SetWindowScale(window, scale);
  }
  void SetMonitors(const std::vector<MonitorInfo>& monitors) const {
    Screen().SetMonitors(monitors);
  }

  // Pointer and keyboard, at screen points; each returns the window that received the event
  // (0 for none). Move's `buttons` is passed on as the buttons held.
  NativeWindowId Press(const Point& screen, int button = MOUSE_BUTTON_LEFT) const;
  NativeWindowId Release(const Point& screen, int button = MOUSE_BUTTON_LEFT) const;
  NativeWindowId Move(const Point& screen, int buttons = 0) const;
  NativeWindowId Click(const Point& screen, int button = MOUSE_BUTTON_LEFT) const;
  NativeWindowId Key(int key) const { return Screen().Key(key); }
  // Asks the window to close, as a window manager's close button does (M_QUIT to its port).
  status_t RequestClose(NativeWindowId window) const;

  // The screen's dock role (see DockRole): other programs that hold it or take it away.
  DockRole& Dock() const { return Screen().Dock(); }

  // Windows. Unknown ids throw std::out_of_range; FindWindow gives 0 when there is no such window.
  NativeWindowId FindWindow(const String& name) const { return Screen().FindWindow(name); }
  // Waits until a window named `name` exists; 0 on timeout.
  NativeWindowId WaitForWindow(const String& name, int timeout_ms) const {
    return Screen().WaitForWindow(name, timeout_ms);
  }
  // Waits until the window has been destroyed (a window that agreed to close); false on timeout.
  bool WaitUntilGone(NativeWindowId window, int timeout_ms = 5000) const {
    return Screen().WaitUntilGone(window, timeout_ms);
  }
  Rect Frame(NativeWindowId window) const { return Screen().Settings(window).frame; }
  bool IsVisible(NativeWindowId window) const { return Screen().IsVisible(window); }
  NativeWindowSettings Settings(NativeWindowId window) const { return Screen().Settings(window); }
  // What was presented, in device pixels of the window (window coordinates at scale 1);
  // never-presented pixels are transparent black.
  Color32_s Pixel(NativeWindowId window, int x, int y) const;
  Pixmap Pixels(NativeWindowId window) const { return Screen().Pixels(window); }
  std::vector<Rect> PresentedAreas(NativeWindowId window) const {
    return Screen().PresentedAreas(window);
  }
  void ClearPresentedAreas(NativeWindowId window) const { Screen().ClearPresentedAreas(window); }

  // The window registry: each call publishes its "os/Window/" notification.
  status_t RegisterWindow(const RegistryEntry& window) const {
    return Screen().RegisterWindow(window);
  }
  status_t UpdateWindow(const RegistryEntry& window) const { return Screen().UpdateWindow(window); }
  status_t UnregisterWindow(const String& id) const { return Screen().UnregisterWindow(id); }
  // The focus moves to the window (see ClientRegistry::Activate), or away from every window.
  // Urgency is set through UpdateWindow with the entry's `urgent`.
  status_t ActivateWindow(const String& id) const { return Screen().ActivateWindow(id); }
  void DeactivateWindows() const { Screen().DeactivateWindows(); }
  std::optional<RegistryEntry> Client(const String& id) const { return Screen().Client(id); }
  // Publishes any notification as it is, for unusual or hostile input.
  void PublishRaw(const Message& notification) const { Screen().PublishRaw(notification); }

  // A shared bitmap of `width` x `height` pixels of one colour; returns its handle, which
  // os::Bitmap(handle) resolves until ForgetIcon or the driver's end. ForgetIcon ignores
  // handles the driver did not make.
  int MakeIcon(int width, int height, Color32_s colour);
  // The same with finer pictures (Bitmap::SetFiner): squares of the sides given, each of its
  // own colour, so that a test sees which one a window drew.
  struct Finer {
    int side;
    Color32_s colour;
  };
  int MakeIcon(int width, int height, Color32_s colour, const std::vector<Finer>& finer);
  void ForgetIcon(int handle);

 private:
  std::map<int, std::unique_ptr<Bitmap>> m_icons;
};

}  // namespace os::headless
