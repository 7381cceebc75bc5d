// Client messages to the window manager through the root window.
#include "backends/x11/protocol/root_request.h"

#include <algorithm>

namespace os::x11 {

// Builds a client message event and queues it with xcb_send_event; send_root_request is the same
// call with the root as destination and a fixed event mask. The destination and the window the
// message is about are separate, since a request goes to the root but names a client window.
void send_client_message(xcb_connection_t* c, xcb_window_t destination, uint32_t eventMask,
                         xcb_window_t window, xcb_atom_t type,
                         const std::array<uint32_t, 5>& data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::copy(data.begin(), data.end(), message.data.data32);
  xcb_send_event(c, 0, destination, eventMask, reinterpret_cast<const char*>(&message));
}

void send_root_request(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                       const std::array<uint32_t, 5>& data) {
  // A window manager selects substructure redirect on the root, so this mask reaches it.
  send_client_message(c, root,
                      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                      window, type, data);
}

}  // namespace os::x11
