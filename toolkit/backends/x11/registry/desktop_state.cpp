// Root-window properties of desktops and the window manager, with the sanity rules for them.
#include "backends/x11/registry/desktop_state.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "backends/x11/protocol/properties.h"
#include "backends/x11/protocol/x_connection.h"

namespace os::x11 {

// Remembers what the root window says about desktops and the window manager, plus the screen size,
// behind one mutex, and bounds the numbers when they are asked for, not when they are stored. Each
// value read goes through Apply, which takes the lock and calls the entry's member function from
// this table. Those functions, EffectiveCurrent and DesktopCountLocked rely on the caller holding
// m_lock, which is not recursive, so they must not call the public getters.
const DesktopState::RootProperty DesktopState::TABLE[PROPERTY_COUNT] = {
    {&Atoms::_NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, false, &DesktopState::ApplyCurrent},
    {&Atoms::_NET_NUMBER_OF_DESKTOPS, XCB_ATOM_CARDINAL, false, &DesktopState::ApplyCount},
    {&Atoms::_NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, true, &DesktopState::ApplyCheck},
};

DesktopState::DesktopState(XConnection& x, const Atoms& atoms)
    : m_x(x), m_atoms(atoms), m_screen(x.Screen()->width_in_pixels, x.Screen()->height_in_pixels) {}

const DesktopState::RootProperty* DesktopState::Find(xcb_atom_t property) const {
  // Without this test, a table atom that is itself XCB_ATOM_NONE would match.
  if (property == XCB_ATOM_NONE) return nullptr;
  for (const RootProperty& p : TABLE) {
    if (m_atoms.*p.atom == property) return &p;
  }
  return nullptr;
}

void DesktopState::ReadAll(const ReplySteps& afterReplies) {
  // Every root property asked at once, then every window that names itself.
  auto reads = std::make_shared<std::vector<PropertyRead>>();
  reads->reserve(PROPERTY_COUNT);
  for (const RootProperty& p : TABLE) {
    reads->emplace_back(m_x.get(), m_x.Root(), m_atoms.*p.atom, p.type, 1);
  }
  // The shared pointers keep the reads and values alive for steps that run after ReadAll has
  // returned.
  afterReplies([this, reads, afterReplies] {
    auto values = std::make_shared<std::array<std::optional<uint32_t>, PROPERTY_COUNT>>();
    auto checks = std::make_shared<std::vector<std::pair<size_t, PropertyRead>>>();
    for (size_t i = 0; i < PROPERTY_COUNT; ++i) {
      (*values)[i] = (*reads)[i].First();
      if (TABLE[i].namesItself && (*values)[i]) {
        checks->emplace_back(
            i, PropertyRead(m_x.get(), *(*values)[i], m_atoms.*TABLE[i].atom, TABLE[i].type, 1));
      }
    }
    // Queued even when there is nothing to check, since the values are applied only here.
    afterReplies([this, values, checks] {
      for (auto& [i, check] : *checks) {
        // An unanswered or differing check clears the value, so ApplyCheck then stores no window.
        if (check.First() != (*values)[i]) (*values)[i].reset();
      }
      for (size_t i = 0; i < PROPERTY_COUNT; ++i) Apply(TABLE[i], (*values)[i]);
    });
  });
}

bool DesktopState::Apply(const RootProperty& p, std::optional<uint32_t> value) {
  std::lock_guard<std::mutex> hold(m_lock);
  // Compared around the call because a new count can move the current desktop too: with 5 stored,
  // a count of 4 gives 3, and a later count of 8 gives 5 again.
  const int before = EffectiveCurrent();
  (this->*p.apply)(value);
  return EffectiveCurrent() != before;
}

void DesktopState::WindowDestroyed(xcb_window_t window) {
  std::lock_guard<std::mutex> hold(m_lock);
  // A window manager that starts later sets the root property again, and that is read anew.
  if (window != XCB_WINDOW_NONE && window == m_checkWindow) m_checkWindow = XCB_WINDOW_NONE;
}

bool DesktopState::SetScreenSize(IPoint size) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (size == m_screen) return false;
  m_screen = size;
  return true;
}

void DesktopState::ApplyCurrent(std::optional<uint32_t> value) {
  m_current = value;
}

void DesktopState::ApplyCount(std::optional<uint32_t> value) {
  m_count = value;
}

void DesktopState::ApplyCheck(std::optional<uint32_t> value) {
  m_checkWindow = value.value_or(XCB_WINDOW_NONE);
  // Its destruction tells that the window manager has gone.
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // XCB_WINDOW_NONE names no window to select events on.
  if (m_checkWindow != XCB_WINDOW_NONE) {
    xcb_change_window_attributes(m_x.get(), m_checkWindow, XCB_CW_EVENT_MASK, &mask);
  }
}

int DesktopState::EffectiveCurrent() const {
  const uint32_t current = m_current.value_or(0);
  // The count is at least 1, so the subtraction cannot wrap. Comparing unsigned before the cast
  // turns 0xFFFFFFFF into the last desktop, not -1.
  return static_cast<int>(std::min(current, static_cast<uint32_t>(DesktopCountLocked() - 1)));
}

int DesktopState::DesktopCountLocked() const {
  // An absent count or 0 gives 1, and 5000 gives 1024.
  return static_cast<int>(std::clamp<uint32_t>(m_count.value_or(1), 1, MAX_DESKTOPS));
}

int DesktopState::CurrentDesktop() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return EffectiveCurrent();
}

int DesktopState::DesktopCount() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return DesktopCountLocked();
}

IPoint DesktopState::ScreenSize() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_screen;
}

bool DesktopState::HasWindowManager() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_checkWindow != XCB_WINDOW_NONE;
}

}  // namespace os::x11
