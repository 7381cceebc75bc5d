// The dock role's manager selection: claiming it, handing it over, refusing conversions.
#include "backends/x11/display/dock_selection.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "backends/x11/protocol/atoms.h"
#include "backends/x11/protocol/properties.h"
#include "backends/x11/protocol/root_request.h"
#include "backends/x11/protocol/x_connection.h"
#include "core/status.h"
#include "core/translation.h"

namespace os::x11 {
namespace {

// The server answers an empty property append at once; only a broken reader makes this pass.
constexpr std::chrono::seconds TIMESTAMP_WAIT{10};
// More hints than any window manager lists.
constexpr uint32_t MAX_SUPPORTED = 1024;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_intern_atom_cookie_t ask_name(XConnection& x, const std::string& monitor) {
  const std::string name =
      "_OS_DOCK_S" + std::to_string(x.ScreenNumber()) + (monitor.empty() ? "" : "_" + monitor);
  return xcb_intern_atom(x.get(), 0, name.size(), name.c_str());
}

xcb_window_t selection_owner(xcb_connection_t* c, xcb_get_selection_owner_cookie_t asked) {
  Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(c, asked, nullptr),
                                               &std::free);
  return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_window_t selection_owner(xcb_connection_t* c, xcb_atom_t selection) {
  return selection_owner(c, xcb_get_selection_owner(c, selection));
}

// Asks for the window's destruction events; false when it is gone already. The request that
// asks is answered before the query, so a window that still exists then reports its end.
bool watch_window(xcb_connection_t* c, xcb_window_t window) {
  const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
  Reply<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
      &std::free);
  return reply != nullptr;
}

}  // namespace

DockSelection::DockSelection(XConnection& x, const Atoms& atoms, const std::string& monitor)
    : m_x(x), m_atoms(atoms), m_selectionName(ask_name(x, monitor)) {}

DockSelection::~DockSelection() {
  if (!m_named) xcb_discard_reply(m_x.get(), m_selectionName.sequence);
  if (m_window == XCB_WINDOW_NONE) return;
  xcb_destroy_window(m_x.get(), m_window);
  xcb_flush(m_x.get());
}

DockClaim DockSelection::Claim(bool replace, std::function<void()> lost) {
  xcb_connection_t* c = m_x.get();
  {
    std::lock_guard hold(m_lock);
    if (m_window != XCB_WINDOW_NONE) {
      return m_owned ? DockClaim::GRANTED : DockClaim::HELD_ELSEWHERE;
    }
    Reply<xcb_intern_atom_reply_t> name(xcb_intern_atom_reply(c, m_selectionName, nullptr),
                                        &std::free);
    m_named = true;
    m_selection = name ? name->atom : xcb_atom_t{XCB_ATOM_NONE};
    m_window = xcb_generate_id(c);
  }
  const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
  xcb_create_window(c, 0, m_window, m_x.Root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_change_property(c, XCB_PROP_MODE_APPEND, m_window, m_selection, m_atoms.STRING, 8, 0,
                      nullptr);
  // The owner as of the timestamp's moment, asked before the timestamp comes.
  const xcb_get_selection_owner_cookie_t owner = xcb_get_selection_owner(c, m_selection);
  m_x.Flush();
  if (!WaitFor(TIMESTAMP_WAIT, [this] { return m_time.has_value(); })) {
    xcb_discard_reply(c, owner.sequence);
    throw errno_exception(tr("the X server sent no timestamp for the dock selection"), ETIMEDOUT);
  }
  const xcb_window_t holder = selection_owner(c, owner);
  if (holder != XCB_WINDOW_NONE && !replace) return DockClaim::HELD_ELSEWHERE;
  return TakeOver(holder, *m_time, replace, std::move(lost));
}

DockClaim DockSelection::TakeOver(xcb_window_t holder, xcb_timestamp_t time, bool replace,
                                  std::function<void()> lost) {
  xcb_connection_t* c = m_x.get();
  if (holder != XCB_WINDOW_NONE) {
    {
      std::lock_guard hold(m_lock);
      m_holder = holder;
    }
    if (!watch_window(c, holder)) {
      std::lock_guard hold(m_lock);
      m_holderGone = true;
    }
  }
  {
    // In place before the selection is ours: its loss may follow at once.
    std::lock_guard hold(m_lock);
    m_lost = std::move(lost);
    m_owned = true;
  }
  xcb_set_selection_owner(c, m_window, m_selection, time);
  const bool took = selection_owner(c, m_selection) == m_window;
  // A claim of the same moment that took the selection from this one may have found this one
  // as the holder and waits only for it: this one ends no sooner than its own holder, so that
  // the last claim's wait covers the whole chain back to the Tarvo that ran.
  const bool holderGone =
      holder == XCB_WINDOW_NONE || WaitFor(HOLDER_LEAVE_WAIT, [this] { return m_holderGone; });
  {
    std::lock_guard hold(m_lock);
    if (!took || !m_owned) {
      m_owned = false;
      // Another claim of the same moment came later and won: with `replace`, that one replaced
      // this one, which ends before it has shown anything. A window it mapped and destroyed at
      // once would leave the window manager a request about a window id that the next client
      // of the server gets again.
      return replace ? DockClaim::TAKEN_MEANWHILE : DockClaim::HELD_ELSEWHERE;
    }
  }
  if (!holderGone) return DockClaim::HOLDER_STAYED;
  send_client_message(c, m_x.Root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY, m_x.Root(), m_atoms.MANAGER,
                      {time, m_selection, m_window, 0, 0});
  m_x.Flush();
  return DockClaim::GRANTED;
}

void DockSelection::CatchUp() {
  xcb_connection_t* c = m_x.get();
  {
    std::lock_guard hold(m_lock);
    if (m_window == XCB_WINDOW_NONE) return;
  }
  PropertyRead check(c, m_x.Root(), m_atoms._NET_SUPPORTING_WM_CHECK, m_atoms.WINDOW, 1);
  PropertyRead supported(c, m_x.Root(), m_atoms._NET_SUPPORTED, m_atoms.ATOM, MAX_SUPPORTED);
  const std::optional<std::vector<uint32_t>> hints = supported.Items();
  if (!check.First() || !hints ||
      std::find(hints->begin(), hints->end(), m_atoms._NET_REQUEST_FRAME_EXTENTS) == hints->end())
    return;
  send_client_message(c, m_x.Root(),
                      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                      m_window, m_atoms._NET_REQUEST_FRAME_EXTENTS, {0, 0, 0, 0, 0});
  m_x.Flush();
  WaitFor(WINDOW_MANAGER_CATCH_UP_WAIT, [this] { return m_caughtUp; });
}

bool DockSelection::WaitFor(std::chrono::milliseconds wait, const std::function<bool()>& done) {
  std::unique_lock hold(m_lock);
  return m_changed.wait_for(hold, wait, done);
}

bool DockSelection::Handle(const xcb_generic_event_t* event) {
  std::unique_lock hold(m_lock);
  if (m_window == XCB_WINDOW_NONE) return false;
  switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (e->window != m_window) return false;
      if (!m_time) m_time = e->time;
      if (e->atom == m_atoms._NET_FRAME_EXTENTS) m_caughtUp = true;
      m_changed.notify_all();
      return true;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      if (e->window == m_holder && m_holder != XCB_WINDOW_NONE) {
        m_holderGone = true;
        m_changed.notify_all();
      }
      return false;
    }
    case XCB_SELECTION_CLEAR: {
      const auto* e = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
      if (e->owner != m_window || e->selection != m_selection) return false;
      std::function<void()> lost = std::move(m_lost);
      m_lost = nullptr;
      m_owned = false;
      hold.unlock();
      if (lost) lost();
      return true;
    }
    case XCB_SELECTION_REQUEST: {
      const auto* e = reinterpret_cast<const xcb_selection_request_event_t*>(event);
      if (e->owner != m_window) return false;
      hold.unlock();
      Refuse(e);
      return true;
    }
    default:
      return false;
  }
}

void DockSelection::Refuse(const xcb_selection_request_event_t* request) {
  xcb_selection_notify_event_t answer{};
  answer.response_type = XCB_SELECTION_NOTIFY;
  answer.time = request->time;
  answer.requestor = request->requestor;
  answer.selection = request->selection;
  answer.target = request->target;
  answer.property = XCB_ATOM_NONE;
  xcb_send_event(m_x.get(), 0, request->requestor, 0, reinterpret_cast<const char*>(&answer));
  m_x.Flush();
}

}  // namespace os::x11
