// The rule by which a picture is chosen among several sizes of it for a place of a given size:
// the smallest that covers the place, else the largest. Bitmap::Nearest and the X11 registry's
// choice among a window's icon records both follow it.
#pragma once

#include <cstdint>

namespace os {

// A picture's or a place's size in pixels, wide enough for any 32-bit side.
struct PictureSize {
  int64_t width = 0;
  int64_t height = 0;
  int64_t Area() const { return width * height; }
  bool Covers(const PictureSize& place) const {
    return width >= place.width && height >= place.height;
  }
};

// Whether a picture of `candidate` pixels suits a place of `wanted` pixels better than one of
// `best`: one that covers the place in both sides beats one that does not; of two that cover it
// the one of fewer pixels wins, of two that do not the one of more. Neither of two equal ones
// beats the other, so the first of a size stays.
inline bool suits_better(const PictureSize& candidate, const PictureSize& best,
                         const PictureSize& wanted) {
  const bool covers = candidate.Covers(wanted);
  if (covers != best.Covers(wanted)) return covers;
  return covers ? candidate.Area() < best.Area() : candidate.Area() > best.Area();
}

}  // namespace os
