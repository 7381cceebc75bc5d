// How long any wait of the Wayland tools and end-to-end tests may take before they fail instead
// of hanging: compositor start-up, a sync answer, a client's window. Far longer than any of it
// takes on a loaded machine, so never what a test measures.
#pragma once

#include <chrono>

namespace tarvo {

inline constexpr std::chrono::milliseconds WAYLAND_WATCHDOG{30000};

}  // namespace tarvo
