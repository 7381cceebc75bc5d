// The X11 backend's module entry: the toolkit's display layer opens it on an X display.
#include "backends/x11/display/x11_display.h"
#include "display/backend_module.h"

os::Display* os_backend_open_display(const char* server, const char* output) {
  return new os::X11Display(*server ? server : nullptr, output);
}
