// Batching a foreign toplevel's events into registry notifications.
#include "backends/wayland/registry/foreign_toplevel.h"

#include <algorithm>

#include <cstring>

#include "backends/registry/window_text.h"

namespace os::wayland {

ForeignToplevel::ForeignToplevel(const String& id, std::shared_ptr<PortSink> requests,
                                 IconFinder icons)
    : m_id(id), m_icons(std::move(icons)), m_port(ports::Create(std::move(requests))) {}

ForeignToplevel::~ForeignToplevel() {
  ports::Delete(m_port);
}

void ForeignToplevel::Title(std::string_view bytes) {
  if (!m_closed) m_title = registry::utf8_text(bytes);
}

void ForeignToplevel::AppId(std::string_view bytes) {
  if (!m_closed) m_appId = registry::utf8_text(bytes);
}

// Builds a fresh set of flags, since each array is the whole state: an empty array clears both on
// the next done. States other than the two tested are ignored.
void ForeignToplevel::State(std::span<const uint8_t> bytes) {
  if (m_closed) return;
  States states;
  // Ten bytes give the words at 0 and 4; at 8 the test 8 + 4 <= 10 fails, and the last two bytes
  // are left.
  for (size_t at = 0; at + sizeof(uint32_t) <= bytes.size(); at += sizeof(uint32_t)) {
    uint32_t state;
    std::memcpy(&state, bytes.data() + at, sizeof(state));  // the array need not be aligned
    states.minimized = states.minimized || state == TOPLEVEL_STATE_MINIMIZED;
    states.active = states.active || state == TOPLEVEL_STATE_ACTIVATED;
  }
  m_states = states;
}

// Reads only what the last done applied, so an icon change that arrives between a title and its
// done does not publish the title early.
registry::WindowView ForeignToplevel::View() const {
  registry::WindowView view;
  view.title = m_shownTitle;
  view.application = m_shownAppId;
  view.desktopMask = ONE_DESKTOP_MASK;
  view.minimized = m_shownStates.minimized;
  view.active = m_shownStates.active;
  view.monitors = m_shownMonitors;
  view.icon = m_icon;
  return view;
}

void ForeignToplevel::FindIcon() {
  if (m_iconFound) return;
  m_icon = m_icons ? m_icons(m_shownAppId) : nullptr;
  m_iconFound = true;
}

void ForeignToplevel::Monitors(std::vector<std::string> names) {
  // Sorted so that the same outputs give the same list in whatever order the caller names them.
  std::sort(names.begin(), names.end());
  m_monitors = std::move(names);
}

void ForeignToplevel::Done() {
  if (m_closed) return;
  if (m_title) m_shownTitle = std::move(*m_title);
  // An app_id sent again unchanged keeps its icon. The first done looks one up even when no app_id
  // came, because m_iconFound starts false.
  if (m_appId && *m_appId != m_shownAppId) {
    m_shownAppId = std::move(*m_appId);
    m_iconFound = false;
  }
  if (m_states) m_shownStates = *m_states;
  if (m_monitors) m_shownMonitors = std::move(*m_monitors);
  // A moved-from optional still holds a value, so without these resets the next done would apply
  // leftovers over the shown fields.
  m_monitors.reset();
  m_title.reset();
  m_appId.reset();
  m_states.reset();
  FindIcon();
  if (m_window) {
    m_window->Show(View());
  } else {
    m_window = std::make_unique<registry::ListedWindow>(m_id, m_port, View());
  }
}

void ForeignToplevel::Closed() {
  if (m_closed) return;
  m_closed = true;
  // Unregistered explicitly before the object goes; with m_window null, IconsChanged, Reannounce
  // and Greeting then do nothing.
  if (m_window) m_window->Unregister();
  m_window.reset();
  // Requests to a toplevel that is gone go nowhere.
  ports::Delete(m_port);
}

void ForeignToplevel::IconsChanged() {
  // Before the first done this only marks the icon stale, and Done makes the lookup.
  m_iconFound = false;
  if (!m_window) return;
  FindIcon();
  m_window->Show(View());
}

void ForeignToplevel::Reannounce() {
  if (m_window) m_window->Reannounce();
}

std::optional<Message> ForeignToplevel::Greeting() {
  if (!m_window) return std::nullopt;
  return m_window->Greeting();
}

}  // namespace os::wayland
