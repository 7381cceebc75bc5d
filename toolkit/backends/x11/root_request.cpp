// Client messages to the window manager through the root window.
#include "backends/x11/root_request.h"

#include <algorithm>

namespace os::x11 {

// Fills a zeroed client message and sends it to the root with both substructure masks, so it
// reaches the clients that selected either one there; the window argument only names the subject,
// not the receiver.
void send_root_request(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                       const std::array<uint32_t, 5>& data) {
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = type;
  std::copy(data.begin(), data.end(), request.data.data32);
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
}

}  // namespace os::x11
