// A listed client window's port and notifications.
#include "backends/x11/registry/listed_client.h"

#include <cstdio>

namespace os::x11 {
namespace {

// Builds a client's port and its window entry, which is identified by the window id in
// hexadecimal.
String hex_id(xcb_window_t window) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%x", static_cast<unsigned>(window));
  return String(text);
}

}  // namespace

// The entry takes the port's number, so m_port has to be declared before m_window.
ListedClient::ListedClient(std::shared_ptr<ClientRequests> requests, xcb_window_t window,
                           const ClientView& view)
    : m_port(std::move(requests), window), m_window(hex_id(window), m_port.Number(), view) {}

ListedClient::~ListedClient() = default;

}  // namespace os::x11
