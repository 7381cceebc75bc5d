// The choice of display backend at start-up: X11 on the display the options name; otherwise
// Wayland when WAYLAND_DISPLAY names a compositor; otherwise X11 when DISPLAY names an X display;
// without any, a clear line (ended by the program's hint, if it gave one) and exit status 1.
// OS_DISPLAY_BACKEND=wayland or =x11 forces one of them (the other one's name is then ignored).
// The chosen backend's module is loaded then (backend_module.h); one that cannot be is a clear
// line and exit status 1 too.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/translation.h"
#include "display/backend_module.h"
#include "display/display.h"

namespace {

// The display systems, by the names OS_DISPLAY_BACKEND takes, which name their modules too.
constexpr char WAYLAND[] = "wayland";
constexpr char X11[] = "x11";

const char* set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value ? value : nullptr;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
  std::exit(1);
}

}  // namespace

std::unique_ptr<os::Display> os::open_default_display(const DisplayOptions& options) {
  const char* forced = set("OS_DISPLAY_BACKEND");
  if (forced && std::strcmp(forced, WAYLAND) != 0 && std::strcmp(forced, X11) != 0) {
    fail(tr("OS_DISPLAY_BACKEND must be 'wayland' or 'x11'"));
  }
  const bool wayland = forced ? std::strcmp(forced, WAYLAND) == 0
                              : options.server.empty() && set("WAYLAND_DISPLAY") != nullptr;
  try {
    if (wayland) return open_backend_display(WAYLAND, {}, options.output.str());
    const char* name = options.server.empty() ? set("DISPLAY") : options.server.c_str();
    if (!name) {
      const String hint = missing_display_hint();
      fail(std::string(forced ? tr("no X display: DISPLAY is not set")
                              : tr("no display: neither WAYLAND_DISPLAY nor DISPLAY is set")) +
           (hint.empty() ? "" : "; ") + hint.c_str());
    }
    return open_backend_display(X11, name, options.output.str());
  } catch (const std::exception& e) {
    fail(e.what());
  }
}
