// Window requests from client ports as client messages to the window manager.
#include "backends/x11/registry/client_requests.h"

#include "backends/x11/protocol/root_request.h"
#include "backends/x11/protocol/wm_values.h"
#include "backends/x11/protocol/x_connection.h"
#include "platform/window_requests.h"

namespace os::x11 {
namespace {

constexpr uint32_t SOURCE_PAGER = 2;

}  // namespace

ClientRequests::ClientRequests(XConnection& x, const Atoms& atoms) : m_x(&x), m_atoms(atoms) {}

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

void ClientRequests::Detach() {
  std::lock_guard<std::mutex> link(m_lock);
  m_x = nullptr;
}

}  // namespace os::x11
