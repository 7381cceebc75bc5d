// The choice of display backend at start-up: X11 on the display the options name, or else the one
// DISPLAY names; without either, a clear line (ended by the program's hint, if it gave one) and
// exit status 1.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "backends/x11/x11_display.h"
#include "display/display.h"

std::unique_ptr<os::Display> os::open_default_display(const DisplayOptions& options) {
  const char* name = options.server.empty() ? std::getenv("DISPLAY") : options.server.c_str();
  if (!name || !*name) {
    const String hint = missing_display_hint();
    std::fprintf(stderr, "%s: no X display: DISPLAY is not set%s%s\n",
                 program_invocation_short_name, hint.empty() ? "" : "; ", hint.c_str());
    std::exit(1);
  }
  try {
    return std::make_unique<X11Display>(name);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, e.what());
    std::exit(1);
  }
}
