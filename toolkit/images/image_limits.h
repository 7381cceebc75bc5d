// The largest picture a BitmapImage takes, from PNG data, raw pixels or a resize.
#pragma once

namespace os {

// 4096 x 4096 pixels are 64 MiB: far more than any icon, and a bound on what a hostile PNG header
// or a bogus size can make the process allocate.
inline constexpr int kMaxImageSide = 4096;

}  // namespace os
