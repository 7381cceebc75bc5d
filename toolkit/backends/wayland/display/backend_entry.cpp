// The Wayland backend's module entry: the toolkit's display layer opens it on a compositor.
#include "backends/wayland/display/wayland_display.h"
#include "display/backend_module.h"

os::Display* os_backend_open_display(const char* server, const char* output) {
  return new os::WaylandDisplay(*server ? server : nullptr, output);
}
