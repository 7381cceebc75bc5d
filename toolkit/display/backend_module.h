// Display backends as modules of their own: each display system's backend is a shared module in
// the program's backend folder (OS_BACKEND_MODULE_DIR, relative to the program's own folder, so
// that an installed, staged or built tree finds its own), opened when the program chooses that
// system. A session loads only the libraries of the system it uses.
#pragma once

#include <memory>
#include <string>

#include "display/display.h"

// What every backend module defines: opens the display that `server` names (empty: the one the
// environment names) for the program's monitor `output` (empty: every monitor). Throws
// os::errno_exception when there is none to open. C linkage, so that the loader finds it by name.
extern "C" os::Display* os_backend_open_display(const char* server, const char* output);

namespace os {

// Opens the display through the backend module of display system `system` ("x11", "wayland").
// Throws os::errno_exception (ENOENT) naming the module and what is wrong with it when it cannot
// be loaded, and whatever the module throws.
std::unique_ptr<Display> open_backend_display(const std::string& system, const std::string& server,
                                              const std::string& output);

}  // namespace os
