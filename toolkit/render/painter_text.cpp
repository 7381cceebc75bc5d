// os::Painter::DrawText and TextExtent: Pango renders into a scratch surface the size of the
// visible ink, which is then blended onto the backing surface in the toolkit's pixel model.
#include <cmath>
#include <cstdint>

#include "render/cairo_handles.h"
#include "render/painter.h"
#include "render/pixel_ops.h"
#include "render/surface.h"
#include "render/text_layout.h"
#include "render/text_layout_cache.h"

namespace os {

namespace {

// Offset of a line of `size` pixels inside `room` pixels: start, centre or end.
int64_t Align(int64_t room, int64_t size, bool centre, bool end) {
  if (centre) return (room - size) / 2;
  if (end) return room - size;
  return 0;
}

}  // namespace

IPoint Painter::TextExtent(const String& text, const String& font, const DeviceScale& scale) {
  const IPoint device = TextLayout(text, font, scale).Size();
  if (scale.IsOne()) return device;
  // Rounded up, so that a box of the measured size holds the text at the device resolution.
  const auto up = [&](int pixels) {
    return static_cast<int>(std::ceil(double(pixels) / scale.Factor() - 1e-9));
  };
  return {up(device.x), up(device.y)};
}

void Painter::DrawText(const Rect& rect, const String& text, uint32_t flags, Color32_s color,
                       const String& font, TextLayoutCache* layouts) {
  const PixelRect box = ToDevice(ToPixelRect(rect), m_scale);
  if (text.empty() || (box & m_clip).IsEmpty()) return;
  const int64_t boxWidth = int64_t{box.right} - box.left + 1;
  const int64_t boxHeight = int64_t{box.bottom} - box.top + 1;
  const bool ellipsize = !(flags & DTF_NO_ELLIPSIS);
  TextLayoutCache ownLayouts;
  const TextLayout& layout =
      (layouts != nullptr ? *layouts : ownLayouts).Get(text, font, m_scale, boxWidth, ellipsize);
  const IPoint size = layout.Size();
  const int x = static_cast<int>(
      box.left + Align(boxWidth, size.x, flags & DTF_CENTER, flags & DTF_ALIGN_RIGHT));
  const int y = static_cast<int>(
      box.top + Align(boxHeight, size.y, flags & DTF_ALIGN_MIDDLE, flags & DTF_ALIGN_BOTTOM));
  const PixelRect area = layout.InkAt(x, y) & box & m_clip;
  if (area.IsEmpty()) return;

  const CairoLibrary& cairo = cairo_library();
  CairoSurfacePtr scratch(
      cairo.image_surface_create(CAIRO_FORMAT_ARGB32, area.Width(), area.Height()));
  if (cairo.surface_status(scratch.get()) != CAIRO_STATUS_SUCCESS) return;
  {
    CairoContextPtr cr(cairo.create(scratch.get()));
    cairo.translate(cr.get(), -area.left, -area.top);
    cairo.set_source_rgba(cr.get(), color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0);
    layout.Show(cr.get(), x, y);
  }
  cairo.surface_flush(scratch.get());
  const uint8_t* data = cairo.image_surface_get_data(scratch.get());
  const int stride = cairo.image_surface_get_stride(scratch.get());
  for (int row = 0; row < area.Height(); ++row) {
    const auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) * stride);
    uint32_t* out = m_surface.Row(area.top + row) + area.left;
    for (int col = 0; col < area.Width(); ++col) {
      // Cairo's coverage is premultiplied; colour glyphs keep their own colours this way.
      if (in[col] >> 24) out[col] = pixel::BlendOver(out[col], pixel::Unpremultiply(in[col]));
    }
  }
}

}  // namespace os
