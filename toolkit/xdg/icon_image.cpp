// PNG and SVG icon files rendered at the dock's icon size, and finer for larger scales.
#include "xdg/icon_image.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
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

// Turns PNG and SVG files into square pixel arrays. Both loaders get the bytes from icon_bytes and
// branch on the extension: svg_icon renders the document directly at the wanted side, while
// decode_png and fitted decode a bitmap and scale it. Either way the drawing goes to a surface
// made here, and to_icon copies it out. A file that cannot be read, decoded or drawn gives null,
// which callers take as having no icon.
CairoSurfacePtr new_icon_surface(int side) {
  const CairoLibrary& cairo = cairo_library();
  CairoSurfacePtr surface(cairo.image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
  // Cairo reports a failed creation through the surface's status, not by a null pointer.
  if (cairo.surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

std::shared_ptr<const IconPixels> to_icon(cairo_surface_t* surface, int side) {
  const std::unique_ptr<Bitmap> bitmap = FromCairoSurface(surface);
  if (!bitmap) return nullptr;
  IconPixels icon{side, side, std::vector<uint32_t>(size_t(side) * size_t(side)), {}};
  for (int y = 0; y < side; ++y) {
    // Copied row by row because the bitmap's rows may be padded: at side 24 each row gives 96
    // bytes, whatever GetBytesPerRow says.
    std::memcpy(icon.pixels.data() + size_t(y) * size_t(side),
                bitmap->LockRaster() + size_t(y) * size_t(bitmap->GetBytesPerRow()),
                size_t(side) * sizeof(uint32_t));
  }
  return std::make_shared<const IconPixels>(std::move(icon));
}

std::unique_ptr<Bitmap> decode_png(const std::string& bytes) {
  try {
    MemFile file(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return DecodePng(file);
  } catch (const errno_exception&) {
    return nullptr;
  }
}

// The picture in a square of `side` pixels, scaled to fit with its proportions kept and centred.
std::shared_ptr<const IconPixels> fitted(const Bitmap& picture, int side) {
  const CairoLibrary& cairo = cairo_library();
  const IPoint size = picture.GetSize();
  CairoSurfacePtr source = ToCairoSurface(picture);
  CairoSurfacePtr target = new_icon_surface(side);
  // The size test also keeps the divisions below from dividing by zero.
  if (!source || !target || size.x <= 0 || size.y <= 0) return nullptr;
  {
    // The tighter dimension decides: 48x32 into 24 gives min(0.5, 0.75) = 0.5, so a 24x16 picture
    // with 4 empty rows above and below.
    const double scale = std::min(double(side) / size.x, double(side) / size.y);
    // The context lives only in this block, so it is released before to_icon reads the surface.
    CairoContextPtr cr(cairo.create(target.get()));
    // Translating before scaling keeps the offsets in target pixels.
    cairo.translate(cr.get(), (side - size.x * scale) / 2, (side - size.y * scale) / 2);
    cairo.scale(cr.get(), scale, scale);
    cairo.set_source_surface(cr.get(), source.get(), 0, 0);
    cairo.pattern_set_filter(cairo.get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo.paint(cr.get());
  }
  return to_icon(target.get(), side);
}

struct GObjectRelease {
  // A handle exists only after svg_icon found the library, so the pointer is not null here.
  void operator()(RsvgHandle* handle) const { svg_library()->object_unref(handle); }
};

std::shared_ptr<const IconPixels> svg_icon(const std::string& bytes, int side) {
  const CairoLibrary& cairo = cairo_library();
  const SvgLibrary* rsvg = svg_library();
  // Without the library SVG icons count as not loadable, while PNG files still work.
  if (!rsvg) return nullptr;
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, GObjectRelease> svg(
      rsvg->new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error));
  if (!svg) {
    rsvg->clear_error(&error);
    return nullptr;
  }
  CairoSurfacePtr target = new_icon_surface(side);
  if (!target) return nullptr;
  {
    CairoContextPtr cr(cairo.create(target.get()));
    // librsvg fits the document into this viewport with its proportions kept, so no scale is
    // computed here as in fitted.
    const RsvgRectangle viewport{0, 0, double(side), double(side)};
    const bool drawn = rsvg->render_document(svg.get(), cr.get(), &viewport, &error);
    // Cleared before the result is tested, so the failure path does not leak the error.
    rsvg->clear_error(&error);
    if (!drawn) return nullptr;
  }
  return to_icon(target.get(), side);
}

// The file's bytes when it is a PNG or an SVG file that is not too long.
std::optional<std::string> icon_bytes(const std::string& path) {
  // The extension is tested first, so a file of another kind, such as an .xpm, is not read at all.
  if (!has_extension(path, ".png") && !has_extension(path, ".svg")) return std::nullopt;
  return read_small_file(path, MAX_ICON_FILE_BYTES);
}

}  // namespace

std::shared_ptr<const IconPixels> load_icon_file(const std::string& path) {
  const std::optional<std::string> bytes = icon_bytes(path);
  if (!bytes) return nullptr;
  if (has_extension(path, ".svg")) return svg_icon(*bytes, WINDOW_ICON_SIDE);
  const std::unique_ptr<Bitmap> picture = decode_png(*bytes);
  return picture ? fitted(*picture, WINDOW_ICON_SIDE) : nullptr;
}

std::shared_ptr<const IconPixels> load_finer_icon_file(const std::string& path, int side) {
  if (side <= WINDOW_ICON_SIDE) return nullptr;
  side = std::min(side, MAX_FINER_ICON_SIDE);
  const std::optional<std::string> bytes = icon_bytes(path);
  if (!bytes) return nullptr;
  // An SVG has no pixel size of its own to respect, so it is rendered at the full side.
  if (has_extension(path, ".svg")) return svg_icon(*bytes, side);
  const std::unique_ptr<Bitmap> picture = decode_png(*bytes);
  if (!picture) return nullptr;
  // A picture is brought down to the side, never enlarged: enlarging adds nothing that drawing
  // it at the device's size would not.
  const IPoint size = picture->GetSize();
  // The result can be smaller than asked: for side 48, a 32x20 picture gives a 32-pixel square and
  // a 96x96 one gives 48. A 24x24 picture gives null, as it holds no more detail than the normal
  // icon.
  const int own = std::min(side, std::max(size.x, size.y));
  return own > WINDOW_ICON_SIDE ? fitted(*picture, own) : nullptr;
}

}  // namespace os::xdg
