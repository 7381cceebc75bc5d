// Interning of the backend's atom table.
#include "backends/x11/protocol/atoms.h"

#include <cstdlib>
#include <cstring>

namespace os::x11 {

Atoms Atoms::Intern(xcb_connection_t* connection) {
  Atoms atoms;
  // Send every request before reading any reply, so the table costs a single round trip.
#define OS_X11_ATOM_REQUEST(name)          \
  xcb_intern_atom_cookie_t name##_cookie = \
      xcb_intern_atom(connection, 0, std::strlen(#name), #name);
  OS_X11_ATOMS(OS_X11_ATOM_REQUEST)
#undef OS_X11_ATOM_REQUEST
#define OS_X11_ATOM_REPLY(name)                                        \
  if (xcb_intern_atom_reply_t* reply =                                 \
          xcb_intern_atom_reply(connection, name##_cookie, nullptr)) { \
    atoms.name = reply->atom;                                          \
    std::free(reply);                                                  \
  }
  OS_X11_ATOMS(OS_X11_ATOM_REPLY)
#undef OS_X11_ATOM_REPLY
  return atoms;
}

}  // namespace os::x11
