// The icon of a client window from its _NET_WM_ICON: records of (width, height, width * height
// ARGB pixels), one per size the client offers, checked and chosen for a 24 x 24 button.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "backends/registry/window_icon.h"

namespace os::x11 {

// _NET_WM_ICON is read up to this many 32-bit items (1 MiB); records beyond are not seen.
inline constexpr uint32_t MAX_ICON_ITEMS = 256 * 1024;
// Records with a side longer than this are passed over: no toolkit bitmap could hold them and
// no taskbar needs them.
inline constexpr uint32_t MAX_ICON_SIDE = 4096;

// Icons are the same for every backend.
using registry::Icon;

// Reads the records in order and stops at the first whose length runs past the data (the rest
// cannot be framed any more); records of an empty or oversized side are skipped. Of the records
// read, the smallest at least WINDOW_ICON_SIDE in both sides wins, else the largest; among
// records of one size the first. Nothing when no record qualifies.
std::optional<Icon> choose_icon(std::span<const uint32_t> items);

}  // namespace os::x11
