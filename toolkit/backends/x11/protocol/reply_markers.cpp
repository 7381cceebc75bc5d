// The reader's messages to itself and the steps that wait for them.
#include "backends/x11/protocol/reply_markers.h"

#include <utility>

#include "backends/x11/protocol/root_request.h"
#include "backends/x11/protocol/x_connection.h"

namespace os::x11 {

ReplyMarkers::ReplyMarkers(XConnection& x, const Atoms& atoms, xcb_window_t wakeWindow)
    : m_x(x), m_type(atoms._OS_TOOLKIT_WAKE), m_wakeWindow(wakeWindow) {}

void ReplyMarkers::Send(uint32_t kind, uint32_t serial) {
  // An empty event mask delivers the event to the window's creator: this client.
  send_client_message(m_x.get(), m_wakeWindow, 0, m_wakeWindow, m_type, {kind, serial, 0, 0, 0});
  m_x.Flush();
}

bool ReplyMarkers::Carries(const xcb_client_message_event_t& e) const {
  return e.type == m_type && e.window == m_wakeWindow;
}

void ReplyMarkers::After(std::function<void()> step) {
  m_steps.emplace_back(m_serial + 1, std::move(step));
  m_unsealed = true;
}

void ReplyMarkers::Seal() {
  if (!std::exchange(m_unsealed, false)) return m_x.Flush();
  Send(REPLIES, ++m_serial);
}

void ReplyMarkers::Arrived(uint32_t serial) {
  while (!m_steps.empty() && m_steps.front().first <= serial) {
    std::function<void()> step = std::move(m_steps.front().second);
    m_steps.pop_front();
    step();
  }
}

}  // namespace os::x11
