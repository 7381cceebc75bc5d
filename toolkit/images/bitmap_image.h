// os::BitmapImage: an image held in a Bitmap, decoded from PNG or set from raw pixels, that can be
// resized smoothly, filtered and drawn into a view with alpha.
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "images/bitmap.h"

namespace os {

class Message;
class StreamableIO;
class View;

// Image flags (the BitmapImage constructors' last argument). The toolkit keeps its images in
// private memory whatever the flags say; they are accepted for compatibility and kept.
inline constexpr uint32_t IMAGE_DEFAULT = 0x02;

// Codes of filter requests for BitmapImage::ApplyFilter.
enum image_filter {
  // The look of a window that is not on screen: desaturated to grey and faded to half its alpha.
  // Each pixel becomes grey at its luma (0.299 R + 0.587 G + 0.114 B, rounded) with half its alpha
  // (rounded down): a 24 x 24 icon drawn with DM_BLEND then reads as a faint shadow of itself.
  IMAGE_FILTER_INACTIVE = 1,
};

class BitmapImage {
 public:
  explicit BitmapImage(uint32_t flags = IMAGE_DEFAULT);
  // Decodes a PNG image from the stream. A null stream gives an empty image (size 0 x 0) that draws
  // nothing; data that is not a valid PNG throws errno_exception (EINVAL, or the stream's own error
  // when reading fails, or EFBIG beyond 4096 pixels a side).
  BitmapImage(StreamableIO* stream, uint32_t flags = IMAGE_DEFAULT);
  ~BitmapImage();
  BitmapImage(const BitmapImage&) = delete;
  BitmapImage& operator=(const BitmapImage&) = delete;

  // Replaces the content with `size.x * size.y` pixels read as one plain block from `data` in
  // colour space `cs` (CS_RGB32 or CS_RGBA32; others give ERR_INVALID). Returns a status. A null
  // `data` or a size outside 1..4096 pixels a side gives ERR_INVALID and leaves the image as it
  // was. `flags` is accepted for compatibility and has no effect.
  int SetBitmapData(const uint8_t* data, const IPoint& size, color_space cs,
                    uint32_t flags = IMAGE_DEFAULT);

  bool IsValid() const;  // holds a picture of at least one pixel
  // Width and height in pixels, as floats (0, 0 when empty).
  Point GetSize() const;
  // Rescales the picture to `size` (rounded to whole pixels) with smooth (bilinear) filtering;
  // shrinking averages the pixels each new one covers. An empty image becomes a transparent one of
  // that size; a size below one pixel empties the image; NaN, infinite sizes or sizes beyond 4096
  // pixels a side leave it as it was.
  void SetSize(const Point& size);

  // The pixel memory; null when the image is empty. The image keeps ownership.
  Bitmap* LockBitmap();
  void UnlockBitmap() {}

  // Applies the filter that the message's code names (see image_filter) in place. Returns
  // ERR_INVALID for an unknown code or a null message, leaving the picture as it was.
  int ApplyFilter(const Message* request);

  // Draws the picture with its top left corner at `pos` (view coordinates) in the view's current
  // drawing mode; DM_BLEND blends it by its alpha. Defined in os_gui, which draws it through the
  // view.
  void Draw(const Point& pos, View* view) const;

  uint32_t GetFlags() const { return m_flags; }

 private:
  std::unique_ptr<Bitmap> m_bitmap;
  uint32_t m_flags;
};

}  // namespace os
