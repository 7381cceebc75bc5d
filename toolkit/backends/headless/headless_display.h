// os::headless::HeadlessDisplay: an in-memory display server for tests — desktops, native windows
// that keep what was presented to them, a pointer, and a window registry of client windows.
//
// Every method is thread-safe. Events are posted to windows' event ports, and registry
// notifications published, while the display's lock is held, so that they arrive in the order of
// the changes they report. Lock order: display, then remote event broker, then the core's tables
// and queues; nothing calls back into the display from there.
//
// Methods that take a window id ignore ids they do not know, as a display server ignores requests
// for windows that are gone. Tests normally use it through os::headless::Driver.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "backends/headless/client_registry.h"
#include "backends/headless/dock_role.h"
#include "backends/headless/pixmap.h"
#include "backends/headless/window_stack.h"
#include "core/message.h"
#include "display/display.h"

namespace os::headless {

class HeadlessDisplay : public Display {
 public:
  // 4 desktops of 1024 x 768, desktop 0 current, with a registry, which greets a late monitor of
  // its event with the windows registered so far (remote_events::SetGreeter).
  HeadlessDisplay();
  ~HeadlessDisplay() override;
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

  // Display.
  IPoint ScreenSize(int desktop) override;
  int CurrentDesktop() override;
  int DesktopCount() override;
  // Minimizes the registry's windows on the current desktop (an update notification for each
  // window it changes) and counts the call.
  void MinimizeAll() override;
  bool HasRegistrar() override;
  DockClaim ClaimDock(bool replace, std::function<void()> lost) override;
  // The monitors last set, or else one named "screen" as large as the current desktop.
  std::vector<MonitorInfo> Monitors() override;
  NativeWindowId CreateWindow(const NativeWindowSettings& settings) override;
  void SetFrame(NativeWindowId id, const Rect& frame) override;
  // Showing a window raises it above the others.
  void SetVisible(NativeWindowId id, bool visible) override;
  void DestroyWindow(NativeWindowId id) override;
  void Present(NativeWindowId id, const Surface& surface, const Rect& area) override;
  // A new window takes the screen's scale; a popup or tooltip the scale of the window the pointer
  // was last in (the one whose press or hover opens it), as long as that window is there.
  double WindowScale(NativeWindowId id) override;

  // Desktops. A desktop number outside 0 .. count-1 throws std::out_of_range; so does a count
  // outside 1 .. 1024 or a negative resolution.
  void SetDesktopCount(int count);
  void SetResolution(int desktop, const IPoint& size);
  // Changes the current desktop's resolution and posts M_SCREEN_CHANGED, then the current
  // desktop's M_DESKTOP_ACTIVATED, to every window: for a window laid out on the screen, a new
  // size is as good as a new desktop.
  void ChangeResolution(const IPoint& size);
  // Makes `desktop` current and posts M_DESKTOP_ACTIVATED to every window, "active" telling whether
  // the window's desktop mask holds bit desktop & 31.
  void SwitchDesktop(int desktop);
  void SetRegistrar(bool available);
  // Replaces the monitors and tells the watchers (an empty list goes back to the one screen), as
  // monitors plugged in, unplugged or resized do.
  void SetMonitors(const std::vector<MonitorInfo>& monitors);
  int MinimizeAllCount();
  // Device scale: SetScale gives every window and every later one that scale, SetWindowScale
  // one window (as an output of another scale would); each window changed is told with
  // M_SCALE_CHANGED. Scales are taken as DeviceScale takes them.
  void SetScale(double scale);
  void SetWindowScale(NativeWindowId id, double scale);

  // Input. A press goes to the topmost visible window under the screen point and grabs the pointer
  // for it: moves and the release go to the same window until the release, or until a popup
  // shows, which takes the grab over (as a menu opened by a press does under X). While a popup is
  // visible, a press outside it posts M_POPUP_DISMISSED to the popup instead. Positions arrive in
  // the receiving window's coordinates. Returns the receiving window, 0 for none.
  NativeWindowId Pointer(int code, const Point& screen, int buttons);
  // Escape with a popup visible dismisses the popup; any other key goes to the topmost visible
  // popup, or else the topmost visible window, as M_KEY_DOWN.
  NativeWindowId Key(int key);
  // Posts any message to a window's event port; ERR_NOT_FOUND for an unknown window.
  status_t PostTo(NativeWindowId id, const Message& message);

  // What the windows hold. Unknown ids throw std::out_of_range.
  NativeWindowId FindWindow(const String& name);
  // Waits until a window named `name` exists; 0 when `timeout_ms` passed first.
  NativeWindowId WaitForWindow(const String& name, int timeout_ms);
  // Waits until the window has been destroyed; false when `timeout_ms` passed first.
  bool WaitUntilGone(NativeWindowId id, int timeout_ms);
  std::vector<NativeWindowId> Windows();             // bottom to top
  NativeWindowSettings Settings(NativeWindowId id);  // frame as it stands now
  bool IsVisible(NativeWindowId id);
  Pixmap Pixels(NativeWindowId id);
  std::vector<Rect> PresentedAreas(NativeWindowId id);
  void ClearPresentedAreas(NativeWindowId id);

  // The dock role, with the other programs that tests play (see DockRole).
  DockRole& Dock() { return m_dock; }

  // The registry (see ClientRegistry).
  status_t RegisterWindow(const RegistryEntry& window);
  status_t UpdateWindow(const RegistryEntry& window);
  status_t UnregisterWindow(const String& id);
  status_t ActivateWindow(const String& id);
  void DeactivateWindows();
  std::optional<RegistryEntry> Client(const String& id);
  std::vector<RegistryEntry> Clients();
  // Publishes a notification as it is, whatever it holds.
  void PublishRaw(const Message& notification);

 private:
  void CheckDesktop(int desktop) const;
  NativeWindow& Known(NativeWindowId id) const;
  void Broadcast(const Message& message) const;
  // M_DESKTOP_ACTIVATED for the current desktop to every window; the mutex is held.
  void PostDesktopActivated() const;
  void ApplyScale(NativeWindow& window, const DeviceScale& scale) const;

  std::mutex m_mutex;
  std::condition_variable m_windowsChanged;  // a window was made or destroyed
  std::vector<IPoint> m_resolutions;
  std::vector<MonitorInfo> m_monitors;  // empty: the screen is one
  int m_current = 0;
  bool m_registrar = true;
  int m_minimizeAllCalls = 0;
  DeviceScale m_scale;
  NativeWindowId m_grab = 0;
  NativeWindowId m_pointerIn = 0;  // the window the pointer was last over, told when it leaves
  WindowStack m_stack;
  ClientRegistry m_registry;
  int m_greeter = 0;
  DockRole m_dock;  // its own lock: a holder told of its loss may call back into the display
};

}  // namespace os::headless
