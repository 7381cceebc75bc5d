// Pango, opened the first time a line of text is laid out.
#include "render/pango_library.h"

#include <dlfcn.h>

#include <stdexcept>

#include "core/translation.h"

namespace os {
namespace {

// The library's run-time name (its soname), as the package that provides it installs it. GLib's
// functions are found through it too: dlsym searches a library's dependencies.
constexpr char kSoname[] = "libpangocairo-1.0.so.0";

[[noreturn]] void fail(const char* reason) {
  throw std::runtime_error(format(tr("cannot open %s: %s"), kSoname, reason));
}

template <typename Function>
void bind(void* library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function) fail(dlerror());
}

PangoLibrary open_library() {
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!library) fail(dlerror());
  // Kept open: its font maps and GObject types live as long as the process.
  PangoLibrary p{};
  bind(library, p.free, "g_free");
  bind(library, p.object_unref, "g_object_unref");
  bind(library, p.utf8_make_valid, "g_utf8_make_valid");
  bind(library, p.cairo_font_map_get_default, "pango_cairo_font_map_get_default");
  bind(library, p.cairo_context_set_font_options, "pango_cairo_context_set_font_options");
  bind(library, p.cairo_context_set_resolution, "pango_cairo_context_set_resolution");
  bind(library, p.cairo_show_layout, "pango_cairo_show_layout");
  bind(library, p.font_map_create_context, "pango_font_map_create_context");
  bind(library, p.font_description_from_string, "pango_font_description_from_string");
  bind(library, p.font_description_get_size, "pango_font_description_get_size");
  bind(library, p.font_description_get_size_is_absolute,
       "pango_font_description_get_size_is_absolute");
  bind(library, p.font_description_set_absolute_size, "pango_font_description_set_absolute_size");
  bind(library, p.font_description_set_size, "pango_font_description_set_size");
  bind(library, p.font_description_free, "pango_font_description_free");
  bind(library, p.layout_new, "pango_layout_new");
  bind(library, p.layout_set_font_description, "pango_layout_set_font_description");
  bind(library, p.layout_set_single_paragraph_mode, "pango_layout_set_single_paragraph_mode");
  bind(library, p.layout_set_text, "pango_layout_set_text");
  bind(library, p.layout_set_width, "pango_layout_set_width");
  bind(library, p.layout_set_ellipsize, "pango_layout_set_ellipsize");
  bind(library, p.layout_get_pixel_extents, "pango_layout_get_pixel_extents");
  bind(library, p.layout_get_unknown_glyphs_count, "pango_layout_get_unknown_glyphs_count");
  return p;
}

}  // namespace

const PangoLibrary& pango_library() {
  static const PangoLibrary library = open_library();
  return library;
}

}  // namespace os
