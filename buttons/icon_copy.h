// Copying a window icon's pixels into a new image, as window buttons do for their second images.
#pragma once

#include <memory>

#include "images/bitmap.h"
#include "images/bitmap_image.h"

// The side of a window icon in the dock, in pixels.
inline constexpr int ICON_SIZE = 24;

// A new image (made with IMAGE_DEFAULT) holding the 24 x 24 pixels of `pcBitmap`, read as one plain
// block and marked with colour space `eSpace`. A plain block read is only sound for a bitmap of
// exactly 24 x 24 packed pixels; any other bitmap, or none, gives an empty image instead of a read
// past the pixels.
std::unique_ptr<os::BitmapImage> CopyIcon(const os::Bitmap* pcBitmap, os::color_space eSpace);
