// Window requests from client ports as client messages to the window manager.
#include "backends/x11/registry/client_requests.h"

#include "backends/x11/protocol/root_request.h"
#include "backends/x11/protocol/wm_values.h"
#include "backends/x11/protocol/x_connection.h"
#include "backends/x11/protocol/x_geometry.h"
#include "platform/window_requests.h"

namespace os::x11 {
namespace {

constexpr uint32_t SOURCE_PAGER = 2;

}  // namespace

ClientRequests::ClientRequests(XConnection& x, const Atoms& atoms,
                               std::function<DeviceScale()> scale)
    : m_x(&x), m_atoms(atoms), m_scale(std::move(scale)) {}

void ClientRequests::Send(xcb_window_t window, int code) {
  xcb_atom_t type;
  std::array<uint32_t, 5> data{};
  switch (code) {
    case WINDOW_REQUEST_RAISE:
      type = m_atoms._NET_ACTIVE_WINDOW;
      data = {SOURCE_PAGER, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0};
      break;
    case WINDOW_REQUEST_MINIMIZE:
      type = m_atoms.WM_CHANGE_STATE;
      data = {ICONIC_STATE, 0, 0, 0, 0};
      break;
    case WINDOW_REQUEST_CLOSE:
      type = m_atoms._NET_CLOSE_WINDOW;
      data = {XCB_CURRENT_TIME, SOURCE_PAGER, 0, 0, 0};
      break;
    default:
      return;
  }
  std::lock_guard<std::mutex> link(m_lock);
  if (!m_x) return;
  std::lock_guard<std::mutex> hold(m_x->Lock());
  send_root_request(m_x->get(), m_x->Root(), window, type, data);
  m_x->Flush();
}

void ClientRequests::SetIconGeometry(xcb_window_t window, const std::optional<Rect>& rect) {
  std::lock_guard<std::mutex> link(m_lock);
  if (!m_x) return;
  std::lock_guard<std::mutex> hold(m_x->Lock());
  xcb_connection_t* c = m_x->get();
  if (rect) {
    const XGeometry g = x_geometry(*rect, m_scale ? m_scale() : DeviceScale());
    // CARDINAL[4]: x, y, width, height; a place left of or above the root wraps as X's own
    // 32-bit values do.
    const uint32_t value[4] = {uint32_t(g.x), uint32_t(g.y), uint32_t(g.width), uint32_t(g.height)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m_atoms._NET_WM_ICON_GEOMETRY,
                        m_atoms.CARDINAL, 32, 4, value);
  } else {
    xcb_delete_property(c, window, m_atoms._NET_WM_ICON_GEOMETRY);
  }
}

void ClientRequests::Flush() {
  std::lock_guard<std::mutex> link(m_lock);
  if (!m_x) return;
  std::lock_guard<std::mutex> hold(m_x->Lock());
  m_x->Flush();
}

void ClientRequests::Detach() {
  std::lock_guard<std::mutex> link(m_lock);
  if (!m_x) return;
  // A port that closed just before (the registry goes) may have left its deletion to the flush at
  // the end of the caller's post batch, which would find the link cut: it goes out now. A lost
  // connection takes nothing, as it would have taken nothing then.
  std::lock_guard<std::mutex> hold(m_x->Lock());
  xcb_flush(m_x->get());
  m_x = nullptr;
}

}  // namespace os::x11
