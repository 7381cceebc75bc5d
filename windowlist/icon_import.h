// Importing a window's icon from the shared bitmap that a registry notification names.
#pragma once

#include <memory>

#include "images/bitmap_image.h"

// A new 24 x 24 image of the icon in the shared bitmap `nHandle`: its pixels are copied as they are
// and the image is then scaled to 24 x 24 unless it already has that size. Throws when the handle
// designates no bitmap or its pixels cannot be taken; the caller drops such a failure.
std::unique_ptr<os::BitmapImage> ImportIcon(int nHandle);
