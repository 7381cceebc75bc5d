// A KWin window's events turned into registry notifications.
#include "backends/wayland/registry/plasma_window.h"

#include <unistd.h>

#include "backends/registry/window_text.h"

namespace os::wayland {

// The desktops and monitors are kept by reference and read anew in each View, which is why
// DesktopsChanged and MonitorsChanged need only call Apply.
PlasmaWindow::PlasmaWindow(const String& id, std::shared_ptr<PortSink> requests, IconFinder icons,
                           const VirtualDesktops& desktops,
                           const std::vector<MonitorInfo>& monitors)
    : m_id(id),
      m_icons(std::move(icons)),
      m_desktops(desktops),
      m_monitors(monitors),
      m_port(ports::Create(std::move(requests))) {}

PlasmaWindow::~PlasmaWindow() {
  ports::Delete(m_port);
}

void PlasmaWindow::Title(std::string_view bytes) {
  if (m_unmapped) return;
  m_title = registry::utf8_text(bytes);
  Apply();
}

void PlasmaWindow::AppId(std::string_view bytes) {
  if (m_unmapped) return;
  std::string appId = registry::utf8_text(bytes);
  // A repeated app_id stops here, which saves the icon lookup as well as the update.
  if (appId == m_appId) return;
  m_appId = std::move(appId);
  LookUpIcon();
  Apply();
}

void PlasmaWindow::ThemedIconName(std::string_view bytes) {
  if (m_unmapped) return;
  std::string name = registry::utf8_text(bytes);
  if (name == m_themedIcon) return;
  m_themedIcon = std::move(name);
  LookUpIcon();
  Apply();
}

void PlasmaWindow::LookUpIcon() {
  // Looked up once per name, not with every change of the window: the icon theme's icon that
  // KWin names, else the app_id's. An empty app_id too: the finder then gives a generic icon, so
  // that every window shows one.
  m_icon = m_icons ? m_icons(m_themedIcon.empty() ? m_appId : m_themedIcon) : nullptr;
}

void PlasmaWindow::State(uint32_t flags) {
  if (m_unmapped) return;
  m_flags = flags;
  Apply();
}

// The ids form a set, so entering the same desktop twice counts once, and one LeftDesktop undoes
// it.
void PlasmaWindow::EnteredDesktop(std::string_view id) {
  if (m_unmapped) return;
  m_desktopIds.emplace(id);
  Apply();
}

void PlasmaWindow::LeftDesktop(std::string_view id) {
  if (m_unmapped) return;
  // The set's transparent comparison lets find take the string_view without building a string;
  // leaving a desktop that was never entered changes nothing.
  if (const auto it = m_desktopIds.find(id); it != m_desktopIds.end()) m_desktopIds.erase(it);
  Apply();
}

void PlasmaWindow::Geometry(int32_t x, int32_t y, uint32_t width, uint32_t height) {
  if (m_unmapped) return;
  // A window without an area has no frame, so View names no monitor for it and an earlier frame
  // does not linger.
  if (width == 0 || height == 0) {
    m_frame.reset();
  } else {
    // In 64 bits: a far edge past the 32-bit range still makes a rectangle of the size sent.
    const int64_t right = int64_t(x) + int64_t(width) - 1;
    // Edges are inclusive, hence the -1: y 20 with height 30 covers rows 20 to 49.
    const int64_t bottom = int64_t(y) + int64_t(height) - 1;
    m_frame = Rect(float(x), float(y), float(right), float(bottom));
  }
  Apply();
}

void PlasmaWindow::MonitorsChanged() {
  Apply();
}

void PlasmaWindow::InitialState() {
  // Only the first initial state counts; from then on Apply publishes.
  if (m_unmapped || m_complete) return;
  m_complete = true;
  Apply();
}

void PlasmaWindow::DesktopsChanged() {
  Apply();
}

int64_t PlasmaWindow::DesktopMask() const {
  return m_desktops.MaskOf(m_desktopIds, (m_flags & PLASMA_STATE_ON_ALL_DESKTOPS) != 0);
}

registry::WindowView PlasmaWindow::View() const {
  registry::WindowView view;
  view.title = m_title;
  view.application = m_appId;
  view.desktopMask = DesktopMask();
  view.minimized = (m_flags & PLASMA_STATE_MINIMIZED) != 0;
  view.active = (m_flags & PLASMA_STATE_ACTIVE) != 0;
  view.urgent = (m_flags & PLASMA_STATE_DEMANDS_ATTENTION) != 0;
  view.icon = m_icon;
  // Starts from no actions, so each one is offered only while its flag is set: a window with just
  // the closeable flag allows closing and not minimizing.
  view.allowedActions = 0;
  if (m_flags & PLASMA_STATE_MINIMIZABLE) view.allowedActions |= WINDOW_ACTION_MINIMIZE;
  if (m_flags & PLASMA_STATE_CLOSEABLE) view.allowedActions |= WINDOW_ACTION_CLOSE;
  // The monitor list is also left as it was made when monitor_holding finds no holder for the
  // frame.
  if (m_frame) {
    if (const MonitorInfo* holder = monitor_holding(m_monitors, *m_frame))
      view.monitors = {holder->name.str()};
  }
  return view;
}

void PlasmaWindow::Pid(uint32_t pid) {
  m_ours = pid == static_cast<uint32_t>(getpid());
  Apply();
}

// Every event ends here after storing its value, so the order of events before the initial state
// does not matter: they only fill fields, and the first View shows them together.
void PlasmaWindow::Apply() {
  if (!m_complete || m_unmapped) return;
  if ((m_flags & PLASMA_STATE_SKIP_TASKBAR) || m_ours) {
    // Resetting m_window is what makes the window unlisted. When the flag is dropped, the last
    // branch registers it afresh under the same id and port, with whatever changed while it was
    // hidden.
    if (m_window) m_window->Unregister();
    m_window.reset();
  } else if (m_window) {
    m_window->Show(View());
  } else {
    m_window = std::make_unique<registry::ListedWindow>(m_id, m_port, View());
  }
}

void PlasmaWindow::Unmapped() {
  if (m_unmapped) return;
  // Set before anything else, since the methods that lack their own test, such as MonitorsChanged
  // and IconsChanged, rely on Apply seeing it; otherwise they would register the ended window
  // again.
  m_unmapped = true;
  if (m_window) m_window->Unregister();
  m_window.reset();
  // Requests to a window that is gone go nowhere.
  ports::Delete(m_port);
}

void PlasmaWindow::IconsChanged() {
  // Looked up even while the window is unlisted, so the icon is current when Apply next lists it.
  LookUpIcon();
  Apply();
}

void PlasmaWindow::Reannounce() {
  if (m_window) m_window->Reannounce();
}

std::optional<Message> PlasmaWindow::Greeting() {
  if (!m_window) return std::nullopt;
  return m_window->Greeting();
}

}  // namespace os::wayland
