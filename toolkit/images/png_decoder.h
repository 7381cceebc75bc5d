// Decoding of PNG data from a byte stream into a Bitmap, with libpng.
#pragma once

#include <memory>

#include "images/bitmap.h"

namespace os {

class StreamableIO;

// Reads one PNG image from the stream's current position. Throws errno_exception when the data is
// not a valid PNG (EINVAL), is wider or higher than kMaxImageSide (EFBIG), or when the stream
// fails (the stream's error). The result holds non-premultiplied CS_RGBA32 pixels.
std::unique_ptr<Bitmap> DecodePng(StreamableIO& stream);

}  // namespace os
