// The headless display: screen state behind one lock, events out through the windows' ports.
#include "backends/headless/headless_display.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "core/ports.h"
#include "platform/remote_events.h"

namespace os::headless {
namespace {

// Simulates a screen in memory: desktops with their resolutions, a window stack, a registry of
// client windows, and the pointer and grab state. Calls from the toolkit and from the test meet at
// m_mutex; helpers such as ApplyScale, Broadcast, CheckDesktop and Known do not lock and expect
// the caller to hold it. Input and screen changes leave as messages to the windows' event ports,
// while creating or destroying a window also wakes the threads waiting in WaitForWindow and
// WaitUntilGone.
constexpr int kMaxDesktops = 1024;
constexpr IPoint kDefaultResolution{1024, 768};

uint32_t MaskOf(int desktop) {
  // The & 31 keeps the shift below the width of the mask, as a shift by 32 or more is undefined.
  // Desktop 2 gives 4; desktop 33 gives 2, the same bit as desktop 1.
  return 1u << (desktop & 31);
}

}  // namespace

HeadlessDisplay::HeadlessDisplay() : m_resolutions(4, kDefaultResolution) {
  // Gives one monitor a registration message for each window listed now. The lock is held through
  // Greet, so no change made through this class can be published between taking the list and
  // sending it.
  m_greeter = remote_events::SetGreeter(WINDOW_REGISTRY_EVENT, [this](int monitor) {
    std::lock_guard lock(m_mutex);
    std::vector<Message> registered;
    for (const RegistryEntry& entry : m_registry.Entries()) {
      registered.push_back(MakeRegisteredNotification(entry));
    }
    remote_events::Greet(monitor, registered);
  });
}

HeadlessDisplay::~HeadlessDisplay() {
  // The greeter captured `this`, so it must not outlive the display.
  remote_events::RemoveGreeter(m_greeter);
}

IPoint HeadlessDisplay::ScreenSize(int desktop) {
  std::lock_guard lock(m_mutex);
  const bool known = desktop >= 0 && desktop < static_cast<int>(m_resolutions.size());
  // An unknown desktop gets the current one's size: with 4 desktops, both -1 and 7 do.
  return m_resolutions[known ? desktop : m_current];
}

int HeadlessDisplay::CurrentDesktop() {
  std::lock_guard lock(m_mutex);
  return m_current;
}

int HeadlessDisplay::DesktopCount() {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(m_resolutions.size());
}

void HeadlessDisplay::MinimizeAll() {
  std::lock_guard lock(m_mutex);
  // Counts calls, even one that finds no window to minimize.
  ++m_minimizeAllCalls;
  m_registry.MinimizeOn(MaskOf(m_current));
}

bool HeadlessDisplay::HasRegistrar() {
  std::lock_guard lock(m_mutex);
  return m_registrar;
}

DockClaim HeadlessDisplay::ClaimDock(bool replace, std::function<void()> lost) {
  // Taken without m_mutex: DockRole has its own lock, and Claim may run the previous holder's
  // callback, which can then call the display.
  return m_dock.Claim(replace, std::move(lost));
}

std::vector<MonitorInfo> HeadlessDisplay::Monitors() {
  std::lock_guard lock(m_mutex);
  if (!m_monitors.empty()) return m_monitors;
  const IPoint size = m_resolutions[m_current];
  // Rect edges are inclusive here, so 1024 x 768 becomes 0, 0, 1023, 767.
  return {MonitorInfo{"screen", Rect(0, 0, float(size.x - 1), float(size.y - 1))}};
}

void HeadlessDisplay::SetMonitors(const std::vector<MonitorInfo>& monitors) {
  std::lock_guard lock(m_mutex);
  m_monitors = monitors;
  PostMonitorsChanged();
}

NativeWindowId HeadlessDisplay::CreateWindow(const NativeWindowSettings& settings) {
  NativeWindowId id;
  {
    std::lock_guard lock(m_mutex);
    DeviceScale scale = m_scale;
    // An unmanaged window, such as a menu, starts at the scale of the window holding the grab, or
    // else of the one under the pointer. With a screen scale of 1 and an opener at 2 it starts at
    // 2, with no M_SCALE_CHANGED sent.
    const NativeWindow* opener = m_stack.Find(m_grab ? m_grab : m_pointerIn);
    if (settings.Unmanaged() && opener) scale = opener->Scale();
    NativeWindow& window = m_stack.Create(settings);
    window.SetScale(scale);
    id = window.Id();
  }
  // Notified after the lock is released, so a woken waiter can take it at once.
  m_windowsChanged.notify_all();
  return id;
}

double HeadlessDisplay::WindowScale(NativeWindowId id) {
  std::lock_guard lock(m_mutex);
  const NativeWindow* w = m_stack.Find(id);
  return w ? w->Scale().Factor() : 1.0;
}

void HeadlessDisplay::SetScale(double scale) {
  std::lock_guard lock(m_mutex);
  // Kept for windows created later; the loop also overrides scales set one by one through
  // SetWindowScale.
  m_scale = DeviceScale(scale);
  for (const auto& w : m_stack.Windows()) ApplyScale(*w, m_scale);
}

void HeadlessDisplay::SetWindowScale(NativeWindowId id, double scale) {
  std::lock_guard lock(m_mutex);
  if (NativeWindow* w = m_stack.Find(id)) ApplyScale(*w, DeviceScale(scale));
}

void HeadlessDisplay::ApplyScale(NativeWindow& window, const DeviceScale& scale) const {
  // An unchanged scale sends nothing, so a window gets M_SCALE_CHANGED only for a real change.
  if (window.Scale() == scale) return;
  window.SetScale(scale);
  Message m(M_SCALE_CHANGED);
  m.AddDouble("scale", scale.Factor());
  ports::Send(window.Settings().eventPort, std::move(m));
}

void HeadlessDisplay::SetFrame(NativeWindowId id, const Rect& frame) {
  std::lock_guard lock(m_mutex);
  if (NativeWindow* w = m_stack.Find(id)) w->SetFrame(frame);
}

void HeadlessDisplay::SetVisible(NativeWindowId id, bool visible) {
  std::lock_guard lock(m_mutex);
  NativeWindow* w = m_stack.Find(id);
  if (!w) return;
  w->SetVisible(visible);
  if (visible) m_stack.Raise(id);
  // A program's own window shows once it monitors the registry: whatever was registered before
  // it did is announced again, as the real backends do.
  if (visible && !w->Settings().Unmanaged()) m_registry.Reannounce();
  // A popup takes the pointer as it shows, as under X: the rest of a press that opened it (moves
  // and the release) goes to the popup, no longer to the window that was pressed.
  if (w->Settings().popup) {
    if (visible) {
      m_grab = id;
    } else if (m_grab == id) {
      // Only this popup's own grab ends here; a grab that has since passed to another window
      // stays.
      m_grab = 0;
    }
  }
}

void HeadlessDisplay::DestroyWindow(NativeWindowId id) {
  {
    std::lock_guard lock(m_mutex);
    m_stack.Remove(id);
    // A grab must not outlast its window. m_pointerIn may still hold the id; Pointer looks it up
    // and skips M_MOUSE_LEFT when the window is gone.
    if (m_grab == id) m_grab = 0;
  }
  m_windowsChanged.notify_all();
}

void HeadlessDisplay::Present(NativeWindowId id, const Surface& surface, const Rect& area) {
  std::lock_guard lock(m_mutex);
  if (NativeWindow* w = m_stack.Find(id)) w->Present(surface, area);
}

void HeadlessDisplay::CheckDesktop(int desktop) const {
  if (desktop < 0 || desktop >= static_cast<int>(m_resolutions.size())) {
    throw std::out_of_range("desktop " + std::to_string(desktop) + " does not exist (there are " +
                            std::to_string(m_resolutions.size()) + ")");
  }
}

void HeadlessDisplay::SetDesktopCount(int count) {
  if (count < 1 || count > kMaxDesktops) {
    throw std::out_of_range("a screen has 1 to " + std::to_string(kMaxDesktops) +
                            " desktops, not " + std::to_string(count));
  }
  std::lock_guard lock(m_mutex);
  // Added desktops copy the resolution of desktop 0, and shrinking drops the highest ones. Since
  // `count` is at least 1, front() exists on each later call too.
  m_resolutions.resize(count, m_resolutions.front());
  // Keeps m_current a valid index into m_resolutions: with desktop 3 current and a count of 2 it
  // becomes 1.
  if (m_current >= count) m_current = count - 1;
}

void HeadlessDisplay::SetResolution(int desktop, const IPoint& size) {
  if (size.x < 0 || size.y < 0) throw std::out_of_range("a resolution cannot be negative");
  std::lock_guard lock(m_mutex);
  CheckDesktop(desktop);
  m_resolutions[desktop] = size;
}

void HeadlessDisplay::ChangeResolution(const IPoint& size) {
  if (size.x < 0 || size.y < 0) throw std::out_of_range("a resolution cannot be negative");
  std::lock_guard lock(m_mutex);
  m_resolutions[m_current] = size;
  Message m(M_SCREEN_CHANGED);
  m.AddIPoint("resolution", size);
  Broadcast(m);
  // As on a real display: a new size is the active desktop's re-activation too.
  PostDesktopActivated();
}

void HeadlessDisplay::SwitchDesktop(int desktop) {
  std::lock_guard lock(m_mutex);
  CheckDesktop(desktop);
  m_current = desktop;
  // Posted even when `desktop` was current already, so a test can repeat an activation.
  PostDesktopActivated();
}

void HeadlessDisplay::PostDesktopActivated() const {
  for (const auto& w : m_stack.Windows()) {
    Message m(M_DESKTOP_ACTIVATED);
    m.AddInt32("desktop", m_current);
    // Decided per window: with desktop 2 current, a desktop mask of 4 or 6 gives true and a mask
    // of 3 gives false.
    m.AddBool("active", (w->Settings().desktopMask & MaskOf(m_current)) != 0);
    ports::Send(w->Settings().eventPort, std::move(m));
  }
}

void HeadlessDisplay::SetRegistrar(bool available) {
  std::lock_guard lock(m_mutex);
  m_registrar = available;
}

int HeadlessDisplay::MinimizeAllCount() {
  std::lock_guard lock(m_mutex);
  return m_minimizeAllCalls;
}

void HeadlessDisplay::Broadcast(const Message& message) const {
  for (const auto& w : m_stack.Windows()) ports::Send(w->Settings().eventPort, message);
}

// Routes one pointer event in a fixed order: the leave message, then popup dismissal for a press,
// then the grab, then the window under the point. Returns the id of the window that was sent the
// event or the dismissal, not the one that was left.
NativeWindowId HeadlessDisplay::Pointer(int code, const Point& screen, int buttons) {
  std::lock_guard lock(m_mutex);
  // As an X server does, the window the pointer leaves hears of it first, grab or not.
  NativeWindow* under = m_stack.TopAt(screen);
  const NativeWindowId underId = under ? under->Id() : 0;
  if (m_pointerIn != underId) {
    if (NativeWindow* left = m_stack.Find(m_pointerIn)) {
      ports::Send(left->Settings().eventPort, Message(M_MOUSE_LEFT));
    }
    m_pointerIn = underId;
  }
  NativeWindow* target = nullptr;
  if (code == M_MOUSE_DOWN) {
    NativeWindow* popup = m_stack.TopVisible(true);
    // A press outside the top popup only dismisses it: the window beneath gets no press, and the
    // early return leaves the grab as it was.
    if (popup && !popup->Contains(screen)) {
      ports::Send(popup->Settings().eventPort, Message(M_POPUP_DISMISSED));
      return popup->Id();
    }
    target = under;
    // Later moves and the release follow the pressed window even when the pointer is off it. A
    // press on empty screen stores 0, which means no grab.
    m_grab = underId;
  } else {
    target = m_grab ? m_stack.Find(m_grab) : nullptr;
    // Reached without a grab, or when the grabbing window can no longer be found.
    if (!target) target = under;
    // The grab ends after the target is chosen, so the release itself still goes to the grabbing
    // window.
    if (code == M_MOUSE_UP) m_grab = 0;
  }
  if (!target) return 0;
  Message m(code);
  // Relative to the window's frame: screen point (110, 60) on a frame starting at (100, 50) gives
  // (10, 10). Under a grab the result can be negative or beyond the window.
  m.AddPoint("where", screen - target->Frame().LeftTop());
  m.AddInt32("buttons", buttons);
  ports::Send(target->Settings().eventPort, std::move(m));
  return target->Id();
}

NativeWindowId HeadlessDisplay::Key(int key) {
  std::lock_guard lock(m_mutex);
  // Escape closes the popup in place of a key message; other keys go to the popup as M_KEY_DOWN,
  // or without one to the window that TopVisible(false) finds.
  if (NativeWindow* popup = m_stack.TopVisible(true); popup && key == KEY_ESCAPE) {
    ports::Send(popup->Settings().eventPort, Message(M_POPUP_DISMISSED));
    return popup->Id();
  }
  NativeWindow* target = m_stack.TopVisible(true);
  if (!target) target = m_stack.TopVisible(false);
  if (!target) return 0;
  Message m(M_KEY_DOWN);
  m.AddInt32("key", key);
  ports::Send(target->Settings().eventPort, std::move(m));
  return target->Id();
}

status_t HeadlessDisplay::PostTo(NativeWindowId id, const Message& message) {
  std::lock_guard lock(m_mutex);
  NativeWindow* w = m_stack.Find(id);
  return w ? ports::Send(w->Settings().eventPort, message) : ERR_NOT_FOUND;
}

// The reference is good only while the caller holds m_mutex, since DestroyWindow may remove the
// window afterwards. The getters below therefore return copies, made before their lock is
// released.
NativeWindow& HeadlessDisplay::Known(NativeWindowId id) const {
  NativeWindow* w = m_stack.Find(id);
  if (!w) throw std::out_of_range("no headless window with id " + std::to_string(id));
  return *w;
}

NativeWindowId HeadlessDisplay::FindWindow(const String& name) {
  std::lock_guard lock(m_mutex);
  NativeWindow* w = m_stack.FindByName(name);
  return w ? w->Id() : 0;
}

NativeWindowId HeadlessDisplay::WaitForWindow(const String& name, int timeout_ms) {
  std::unique_lock lock(m_mutex);
  NativeWindowId id = 0;
  // The condition is tested under the lock, first before any waiting, so a window that exists
  // already returns at once. `id` keeps the result of the last test, which is 0 after a timeout.
  m_windowsChanged.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
    const NativeWindow* w = m_stack.FindByName(name);
    id = w ? w->Id() : 0;
    return id != 0;
  });
  return id;
}

bool HeadlessDisplay::WaitUntilGone(NativeWindowId id, int timeout_ms) {
  std::unique_lock lock(m_mutex);
  // An id that is absent from the start, even one that never existed, gives true at once.
  return m_windowsChanged.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                   [&] { return m_stack.Find(id) == nullptr; });
}

std::vector<NativeWindowId> HeadlessDisplay::Windows() {
  std::lock_guard lock(m_mutex);
  std::vector<NativeWindowId> ids;
  for (const auto& w : m_stack.Windows()) ids.push_back(w->Id());
  return ids;
}

NativeWindowSettings HeadlessDisplay::Settings(NativeWindowId id) {
  std::lock_guard lock(m_mutex);
  return Known(id).Settings();
}

bool HeadlessDisplay::IsVisible(NativeWindowId id) {
  std::lock_guard lock(m_mutex);
  return Known(id).IsVisible();
}

Pixmap HeadlessDisplay::Pixels(NativeWindowId id) {
  std::lock_guard lock(m_mutex);
  return Known(id).Image();
}

std::vector<Rect> HeadlessDisplay::PresentedAreas(NativeWindowId id) {
  std::lock_guard lock(m_mutex);
  return Known(id).PresentedAreas();
}

void HeadlessDisplay::ClearPresentedAreas(NativeWindowId id) {
  std::lock_guard lock(m_mutex);
  Known(id).ClearPresentedAreas();
}

status_t HeadlessDisplay::RegisterWindow(const RegistryEntry& window) {
  // ClientRegistry has no lock of its own. Holding this one while it publishes keeps the
  // notifications in the order of the changes; the registry calls below do the same.
  std::lock_guard lock(m_mutex);
  return m_registry.Register(window);
}

status_t HeadlessDisplay::UpdateWindow(const RegistryEntry& window) {
  std::lock_guard lock(m_mutex);
  return m_registry.Update(window);
}

status_t HeadlessDisplay::UnregisterWindow(const String& id) {
  std::lock_guard lock(m_mutex);
  return m_registry.Unregister(id);
}

status_t HeadlessDisplay::ActivateWindow(const String& id) {
  std::lock_guard lock(m_mutex);
  return m_registry.Activate(id);
}

void HeadlessDisplay::DeactivateWindows() {
  std::lock_guard lock(m_mutex);
  m_registry.Deactivate();
}

std::optional<RegistryEntry> HeadlessDisplay::Client(const String& id) {
  std::lock_guard lock(m_mutex);
  return m_registry.Find(id);
}

std::vector<RegistryEntry> HeadlessDisplay::Clients() {
  std::lock_guard lock(m_mutex);
  return m_registry.Entries();
}

void HeadlessDisplay::PublishRaw(const Message& notification) {
  std::lock_guard lock(m_mutex);
  // Goes straight to the monitors and leaves m_registry untouched, so Client and Clients do not
  // reflect it.
  remote_events::Publish(WINDOW_REGISTRY_EVENT, notification);
}

}  // namespace os::headless
