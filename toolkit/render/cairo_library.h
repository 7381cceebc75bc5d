// Cairo, opened the first time something is drawn with it.
//
// The toolkit's own pixel code paints the strip; cairo only renders text (under Pango), scales
// pictures smoothly and draws SVG icons. Cairo and what it pulls in (pixman, FreeType,
// fontconfig with expat, Xlib with xcb-render, Brotli) are a dozen libraries that the dynamic
// loader would map and relocate at every start, before main, although a strip on an empty
// desktop needs none of them. So the library is opened with dlopen on first use and kept for the
// process's life; only its headers are used at build time. Pango and librsvg, opened later, link
// the same library and share it. Thread-safe: a second caller waits for the first one's load.
#pragma once

#include <cairo.h>

namespace os {

struct CairoLibrary {
  decltype(&cairo_image_surface_create) image_surface_create;
  decltype(&cairo_image_surface_get_data) image_surface_get_data;
  decltype(&cairo_image_surface_get_format) image_surface_get_format;
  decltype(&cairo_image_surface_get_height) image_surface_get_height;
  decltype(&cairo_image_surface_get_stride) image_surface_get_stride;
  decltype(&cairo_image_surface_get_width) image_surface_get_width;
  decltype(&cairo_surface_destroy) surface_destroy;
  decltype(&cairo_surface_flush) surface_flush;
  decltype(&cairo_surface_mark_dirty) surface_mark_dirty;
  decltype(&cairo_surface_status) surface_status;
  decltype(&cairo_create) create;
  decltype(&cairo_destroy) destroy;
  decltype(&cairo_get_source) get_source;
  decltype(&cairo_move_to) move_to;
  decltype(&cairo_paint) paint;
  decltype(&cairo_pattern_set_extend) pattern_set_extend;
  decltype(&cairo_pattern_set_filter) pattern_set_filter;
  decltype(&cairo_scale) scale;
  decltype(&cairo_set_operator) set_operator;
  decltype(&cairo_set_source_rgba) set_source_rgba;
  decltype(&cairo_set_source_surface) set_source_surface;
  decltype(&cairo_translate) translate;
  decltype(&cairo_font_options_create) font_options_create;
  decltype(&cairo_font_options_destroy) font_options_destroy;
  decltype(&cairo_font_options_set_antialias) font_options_set_antialias;
  decltype(&cairo_font_options_set_hint_metrics) font_options_set_hint_metrics;
  decltype(&cairo_font_options_set_hint_style) font_options_set_hint_style;
};

// Cairo's functions. A library that cannot be opened, or lacks one of them, ends the program
// with one line that names the library and the loader's reason, and status 1: nothing between
// the first use and the process's end may swallow it, since the strip could neither draw its
// titles nor its icons.
const CairoLibrary& cairo_library();

}  // namespace os
