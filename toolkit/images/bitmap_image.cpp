// os::BitmapImage: holding, replacing, resizing and filtering the picture.
#include "images/bitmap_image.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/message.h"
#include "core/status.h"
#include "images/cairo_bitmap.h"
#include "images/image_filters.h"
#include "images/image_limits.h"
#include "images/png_decoder.h"

namespace os {

BitmapImage::BitmapImage(uint32_t flags) : m_flags(flags) {}

BitmapImage::BitmapImage(StreamableIO* stream, uint32_t flags) : m_flags(flags) {
  if (stream) m_bitmap = DecodePng(*stream);
}

BitmapImage::~BitmapImage() = default;

int BitmapImage::SetBitmapData(const uint8_t* data, const IPoint& size, color_space cs,
                               uint32_t /*flags*/) {
  if (!data || (cs != CS_RGB32 && cs != CS_RGBA32)) return ERR_INVALID;
  if (size.x < 1 || size.y < 1 || size.x > kMaxImageSide || size.y > kMaxImageSide) {
    return ERR_INVALID;
  }
  auto bitmap = std::make_unique<Bitmap>(size.x, size.y, cs);
  std::memcpy(bitmap->LockRaster(), data, size_t(size.x) * size_t(size.y) * 4);
  m_bitmap = std::move(bitmap);
  return OK;
}

bool BitmapImage::IsValid() const {
  if (!m_bitmap) return false;
  const IPoint size = m_bitmap->GetSize();
  return size.x > 0 && size.y > 0;
}

Point BitmapImage::GetSize() const {
  if (!IsValid()) return {0.0f, 0.0f};
  const IPoint size = m_bitmap->GetSize();
  return {float(size.x), float(size.y)};
}

void BitmapImage::SetSize(const Point& size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
  const double width = std::round(size.x), height = std::round(size.y);
  if (width > kMaxImageSide || height > kMaxImageSide) return;
  if (width < 1 || height < 1) {
    m_bitmap.reset();
    return;
  }
  const int w = int(width), h = int(height);
  if (!IsValid()) {
    m_bitmap = std::make_unique<Bitmap>(w, h, CS_RGBA32);
    return;
  }
  if (m_bitmap->GetSize() == IPoint(w, h)) return;
  // When cairo cannot allocate, the picture stays at its old size rather than vanishing. Finer
  // pictures stay as they are: they are the same picture at more pixels, whatever its size.
  if (auto scaled = ScaleBitmap(*m_bitmap, w, h)) {
    scaled->SetFiner(m_bitmap->GetFiner());
    m_bitmap = std::move(scaled);
  }
}

Bitmap* BitmapImage::LockBitmap() {
  return IsValid() ? m_bitmap.get() : nullptr;
}

int BitmapImage::ApplyFilter(const Message* request) {
  if (!request || request->GetCode() != IMAGE_FILTER_INACTIVE) return ERR_INVALID;
  if (!IsValid()) return OK;
  ApplyInactiveFilter(*m_bitmap);
  // Finer pictures may be shared with other images: each is filtered in a copy of its own.
  std::vector<std::shared_ptr<const Bitmap>> filtered;
  for (const std::shared_ptr<const Bitmap>& finer : m_bitmap->GetFiner()) {
    const IPoint size = finer->GetSize();
    auto copy = std::make_shared<Bitmap>(size.x, size.y, finer->GetColorSpace());
    std::memcpy(copy->LockRaster(), finer->LockRaster(), size_t(size.x) * size_t(size.y) * 4);
    ApplyInactiveFilter(*copy);
    filtered.push_back(std::move(copy));
  }
  m_bitmap->SetFiner(std::move(filtered));
  return OK;
}

}  // namespace os
