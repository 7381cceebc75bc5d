// PNG and SVG icon files rendered at the dock's icon size.
#include "xdg/icon_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/status.h"
#include "images/cairo_bitmap.h"
#include "images/png_decoder.h"
#include "platform/window_notification.h"
#include "render/cairo_handles.h"
#include "storage/mem_file.h"
#include "xdg/small_file.h"
#include "xdg/svg_library.h"

namespace os::xdg {
namespace {

constexpr int SIDE = WINDOW_ICON_SIDE;

CairoSurfacePtr new_icon_surface() {
  CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SIDE, SIDE));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

std::shared_ptr<const IconPixels> to_icon(cairo_surface_t* surface) {
  const std::unique_ptr<Bitmap> bitmap = FromCairoSurface(surface);
  if (!bitmap) return nullptr;
  IconPixels icon{SIDE, SIDE, std::vector<uint32_t>(size_t(SIDE) * SIDE)};
  for (int y = 0; y < SIDE; ++y) {
    std::memcpy(icon.pixels.data() + size_t(y) * SIDE,
                bitmap->LockRaster() + size_t(y) * size_t(bitmap->GetBytesPerRow()),
                size_t(SIDE) * sizeof(uint32_t));
  }
  return std::make_shared<const IconPixels>(std::move(icon));
}

std::shared_ptr<const IconPixels> png_icon(const std::string& bytes) {
  std::unique_ptr<Bitmap> picture;
  try {
    MemFile file(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    picture = DecodePng(file);
  } catch (const errno_exception&) {
    return nullptr;
  }
  const IPoint size = picture->GetSize();
  CairoSurfacePtr source = ToCairoSurface(*picture);
  CairoSurfacePtr target = new_icon_surface();
  if (!source || !target || size.x <= 0 || size.y <= 0) return nullptr;
  {
    const double scale = std::min(double(SIDE) / size.x, double(SIDE) / size.y);
    CairoContextPtr cr(cairo_create(target.get()));
    cairo_translate(cr.get(), (SIDE - size.x * scale) / 2, (SIDE - size.y * scale) / 2);
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), source.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
  }
  return to_icon(target.get());
}

struct GObjectRelease {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};

std::shared_ptr<const IconPixels> svg_icon(const std::string& bytes) {
  const SvgLibrary* rsvg = svg_library();
  if (!rsvg) return nullptr;
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, GObjectRelease> svg(
      rsvg->new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error));
  if (!svg) {
    g_clear_error(&error);
    return nullptr;
  }
  CairoSurfacePtr target = new_icon_surface();
  if (!target) return nullptr;
  {
    CairoContextPtr cr(cairo_create(target.get()));
    const RsvgRectangle viewport{0, 0, double(SIDE), double(SIDE)};
    const bool drawn = rsvg->render_document(svg.get(), cr.get(), &viewport, &error);
    g_clear_error(&error);
    if (!drawn) return nullptr;
  }
  return to_icon(target.get());
}

}  // namespace

std::shared_ptr<const IconPixels> load_icon_file(const std::string& path) {
  const bool png = has_extension(path, ".png"), svg = has_extension(path, ".svg");
  if (!png && !svg) return nullptr;
  const std::optional<std::string> bytes = read_small_file(path, MAX_ICON_FILE_BYTES);
  if (!bytes) return nullptr;
  return png ? png_icon(*bytes) : svg_icon(*bytes);
}

}  // namespace os::xdg
