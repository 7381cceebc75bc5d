// Cairo, opened the first time something is drawn with it.
#include "render/cairo_library.h"

#include "render/library_binder.h"

namespace os {
namespace {

// noexcept: a failure goes straight to the terminate handler (os::install_fatal_error_report),
// past any caller that would drop a picture it could not make and go on without a word.
CairoLibrary open_library() noexcept {
  const LibraryBinder bind("libcairo.so.2");
  CairoLibrary c{};
  bind(c.image_surface_create, "cairo_image_surface_create");
  bind(c.image_surface_get_data, "cairo_image_surface_get_data");
  bind(c.image_surface_get_format, "cairo_image_surface_get_format");
  bind(c.image_surface_get_height, "cairo_image_surface_get_height");
  bind(c.image_surface_get_stride, "cairo_image_surface_get_stride");
  bind(c.image_surface_get_width, "cairo_image_surface_get_width");
  bind(c.surface_destroy, "cairo_surface_destroy");
  bind(c.surface_flush, "cairo_surface_flush");
  bind(c.surface_mark_dirty, "cairo_surface_mark_dirty");
  bind(c.surface_status, "cairo_surface_status");
  bind(c.create, "cairo_create");
  bind(c.destroy, "cairo_destroy");
  bind(c.get_source, "cairo_get_source");
  bind(c.move_to, "cairo_move_to");
  bind(c.paint, "cairo_paint");
  bind(c.pattern_set_extend, "cairo_pattern_set_extend");
  bind(c.pattern_set_filter, "cairo_pattern_set_filter");
  bind(c.scale, "cairo_scale");
  bind(c.set_operator, "cairo_set_operator");
  bind(c.set_source_rgba, "cairo_set_source_rgba");
  bind(c.set_source_surface, "cairo_set_source_surface");
  bind(c.translate, "cairo_translate");
  bind(c.font_options_create, "cairo_font_options_create");
  bind(c.font_options_destroy, "cairo_font_options_destroy");
  bind(c.font_options_set_antialias, "cairo_font_options_set_antialias");
  bind(c.font_options_set_hint_metrics, "cairo_font_options_set_hint_metrics");
  bind(c.font_options_set_hint_style, "cairo_font_options_set_hint_style");
  return c;
}

}  // namespace

const CairoLibrary& cairo_library() {
  static const CairoLibrary library = open_library();
  return library;
}

}  // namespace os
