// The rules that turn a client's properties into what a taskbar shows of it.
#include "backends/x11/registry/client_view.h"

#include <initializer_list>

#include "backends/x11/protocol/window_kind.h"
#include "backends/x11/protocol/wm_values.h"
#include "display/window_flags.h"

namespace os::x11 {
namespace {

constexpr uint32_t MASK_BITS = 32;

// Desktop 3 gives 8. Desktop 31 gives 0x80000000, which stays positive because the shift is
// unsigned and only then widened.
int64_t desktop_mask(uint32_t desktop) {
  if (desktop == EVERY_DESKTOP) return int64_t(ALL_DESKTOPS);
  // Must follow the EVERY_DESKTOP test, whose value is also above 31; shifting 32 bits by 32 or
  // more is undefined.
  if (desktop >= MASK_BITS) return 0;
  return int64_t(uint32_t(1) << desktop);
}

// The window manager's word on what the window takes; without one, everything.
int64_t allowed_actions(const Atoms& a, const std::optional<std::vector<uint32_t>>& allowed) {
  // An absent list allows everything, while a list that is present but empty allows nothing.
  if (!allowed) return WINDOW_ACTIONS_ALL;
  int64_t actions = 0;
  if (has_atom(allowed, a._NET_WM_ACTION_MINIMIZE)) actions |= WINDOW_ACTION_MINIMIZE;
  if (has_atom(allowed, a._NET_WM_ACTION_CLOSE)) actions |= WINDOW_ACTION_CLOSE;
  return actions;
}

// The result refers to one of the caller's strings or to the static empty one, so use it while
// those strings live.
const std::string& first_named(std::initializer_list<const std::optional<std::string>*> names) {
  static const std::string none;
  for (const std::optional<std::string>* name : names) {
    if (*name && !(*name)->empty()) return **name;
  }
  return none;
}

}  // namespace

ClientView describe_client(const Atoms& a, const ClientProperties& p, const ClientSurroundings& s) {
  ClientView view;
  view.listed = is_taskbar_window(a, {p.types, p.states, p.transientFor}, s.window, s.root);
  view.title = first_named({&p.visibleName, &p.netName, &p.wmName});
  view.application = p.application;
  view.desktopMask = desktop_mask(p.desktop.value_or(s.currentDesktop));
  // A WM_STATE that is present wins even when it is not iconic, so a stale hint cannot keep a
  // restored window minimized.
  const bool iconic = p.wmState ? *p.wmState == ICONIC_STATE : p.hintsIconic;
  view.minimized = has_atom(p.states, a._NET_WM_STATE_HIDDEN) || iconic;
  // Without the first test, no window would equal no active window and count as active.
  view.active = s.window != XCB_WINDOW_NONE && s.window == s.activeWindow;
  const bool demands = has_atom(p.states, a._NET_WM_STATE_DEMANDS_ATTENTION);
  // Each request is paired with its own answer, so an answered hint does not silence a new state
  // request.
  view.urgent =
      !view.active && ((demands && !s.answered.state) || (p.hintsUrgent && !s.answered.hint));
  view.icon = p.icon.best ? p.icon.best : p.pixmapIcon;
  view.allowedActions = allowed_actions(a, p.allowed);
  return view;
}

void answer_attention(const Atoms& a, const ClientProperties& p, bool active,
                      AnsweredAttention& answered) {
  // A request seen while active sets `done`, which survives deactivation; once the request is gone
  // `done` falls back to false, so the next one shows as urgent.
  const auto answer = [active](bool asks, bool& done) { done = asks && (done || active); };
  answer(has_atom(p.states, a._NET_WM_STATE_DEMANDS_ATTENTION), answered.state);
  answer(p.hintsUrgent, answered.hint);
}

}  // namespace os::x11
