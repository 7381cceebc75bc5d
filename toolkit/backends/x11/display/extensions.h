// The X extensions the display uses, asked for together: their presence travels with the first
// requests of the connection, their versions in one round trip after.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace os::x11 {

struct Extensions {
  // MIT-SHM 1.2 passes segments as file descriptors, which needs no System V segment names.
  bool shmFd = false;
  // SHAPE 1.1 shapes what takes input apart from what shows, which lets tooltips pass the pointer.
  bool inputShape = false;
  // RandR's first event number, 0 without RandR; its 1.2 CRTC and output events; its 1.5
  // monitors.
  uint8_t randrEvent = 0;
  bool randr12 = false;
  bool randr15 = false;
  // Xinerama's heads: the server's own (screens joined with +xinerama) or RandR's account of its
  // monitors under that name. Xinerama has no events.
  bool xinerama = false;
};

// Asks whether each extension is there, without waiting for the answers: call it before the
// connection's first round trip, which then brings them.
void prefetch_extensions(xcb_connection_t* c);

// The extensions as the server has them: the versions of those there, asked at once.
Extensions query_extensions(xcb_connection_t* c);

}  // namespace os::x11
