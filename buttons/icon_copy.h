// Copying a window icon's pixels into a new image, as window buttons do for their second images.
#pragma once

#include <memory>

#include "images/bitmap.h"
#include "images/bitmap_image.h"
#include "platform/window_notification.h"

// A new image (made with IMAGE_DEFAULT) holding the os::WINDOW_ICON_SIDE square of pixels of
// `pcBitmap`, read as one plain block and marked with colour space `eSpace`. A plain block read is
// only sound for a bitmap of exactly that size in packed pixels; any other bitmap, or none, gives
// an empty image instead of a read past the pixels. The bitmap's finer pictures come along.
std::unique_ptr<os::BitmapImage> CopyIcon(const os::Bitmap* pcBitmap, os::color_space eSpace);
