// Bitmaps through cairo: conversions between the toolkit's non-premultiplied bitmaps and cairo's
// premultiplied image surfaces, and smooth scaling built on them.
#pragma once

#include <memory>

#include "images/bitmap.h"
#include "render/cairo_handles.h"

namespace os {

// A premultiplied ARGB32 copy of the bitmap; null when cairo cannot make one.
CairoSurfacePtr ToCairoSurface(const Bitmap& bitmap);
// A non-premultiplied copy of an image surface of any format (RGB24 pixels become opaque).
std::unique_ptr<Bitmap> FromCairoSurface(cairo_surface_t* surface, color_space cs = CS_RGBA32);
// The bitmap scaled to width x height (both at least 1): bilinear when enlarging, averaging the
// covered pixels when shrinking (cairo's "good" filter), with the edges extended rather than
// faded to transparent. Null when cairo cannot allocate.
std::unique_ptr<Bitmap> ScaleBitmap(const Bitmap& bitmap, int width, int height);

}  // namespace os
