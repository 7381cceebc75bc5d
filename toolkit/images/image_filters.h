// The image filters that BitmapImage::ApplyFilter runs, one function a filter.
#pragma once

#include "images/bitmap.h"

namespace os {

// IMAGE_FILTER_INACTIVE: each pixel becomes grey at its luma (0.299 R + 0.587 G + 0.114 B,
// rounded) and keeps half its alpha (rounded down).
void ApplyInactiveFilter(Bitmap& bitmap);

}  // namespace os
