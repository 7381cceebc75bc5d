// Smooth resampling of non-premultiplied 0xAARRGGBB pictures through cairo: what images and the
// Painter use to bring a picture to the pixels it covers.
#pragma once

#include <cstdint>
#include <vector>

#include "render/pixel_rect.h"

namespace os {

// `src` (`width` x `height`, `srcStride` pixels a row) scaled to `toWidth` x `toHeight`, of which
// only the pixels of `part` (target coordinates, inside the target) are made, row by row: bilinear
// when enlarging, averaging the covered pixels when shrinking (cairo's "good" filter), the edges
// extended rather than faded to transparent. Empty when cairo cannot allocate or a size is empty.
std::vector<uint32_t> ScalePixels(const uint32_t* src, int width, int height, int srcStride,
                                  int toWidth, int toHeight, const PixelRect& part);

}  // namespace os
