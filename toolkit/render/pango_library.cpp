// Pango, opened the first time a line of text is laid out.
#include "render/pango_library.h"

#include "render/library_binder.h"

namespace os {
namespace {

// Fills a table of function pointers by looking each symbol up by name in one shared library, and
// hands out that single table. The first call of pango_library runs the whole lookup; later calls
// return a reference to the same table, so callers can fetch it wherever they need it instead of
// keeping a copy.
PangoLibrary open_library() {
  // GLib's functions are found through Pango too: dlsym searches a library's dependencies.
  const LibraryBinder bind("libpangocairo-1.0.so.0");
  PangoLibrary p{};
  // The symbol is found by its string, so the compiler cannot notice a name paired with the wrong
  // member; keep each pair in step with the member's decltype in the header.
  bind(p.free, "g_free");
  bind(p.object_unref, "g_object_unref");
  bind(p.utf8_make_valid, "g_utf8_make_valid");
  bind(p.cairo_font_map_get_default, "pango_cairo_font_map_get_default");
  bind(p.cairo_context_set_font_options, "pango_cairo_context_set_font_options");
  bind(p.cairo_context_set_resolution, "pango_cairo_context_set_resolution");
  bind(p.cairo_show_layout, "pango_cairo_show_layout");
  bind(p.font_map_create_context, "pango_font_map_create_context");
  bind(p.font_description_from_string, "pango_font_description_from_string");
  bind(p.font_description_get_size, "pango_font_description_get_size");
  bind(p.font_description_get_size_is_absolute, "pango_font_description_get_size_is_absolute");
  bind(p.font_description_set_absolute_size, "pango_font_description_set_absolute_size");
  bind(p.font_description_set_size, "pango_font_description_set_size");
  bind(p.font_description_free, "pango_font_description_free");
  bind(p.layout_new, "pango_layout_new");
  bind(p.layout_set_font_description, "pango_layout_set_font_description");
  bind(p.layout_set_single_paragraph_mode, "pango_layout_set_single_paragraph_mode");
  bind(p.layout_set_text, "pango_layout_set_text");
  bind(p.layout_set_width, "pango_layout_set_width");
  bind(p.layout_set_ellipsize, "pango_layout_set_ellipsize");
  bind(p.layout_get_pixel_extents, "pango_layout_get_pixel_extents");
  bind(p.layout_get_unknown_glyphs_count, "pango_layout_get_unknown_glyphs_count");
  return p;
}

}  // namespace

const PangoLibrary& pango_library() {
  // If open_library throws, the static stays uninitialised and the next call tries the load again.
  static const PangoLibrary library = open_library();
  return library;
}

}  // namespace os
