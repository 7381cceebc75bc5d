// Pango, opened the first time a line of text is laid out.
//
// Pango and what it pulls in (HarfBuzz, GLib, GObject, GIO with libmount and SELinux, FriBidi,
// libthai, its FreeType back end) are seventeen libraries that the dynamic loader would map and
// relocate at every start, before main, although a strip on an empty desktop draws no text. So
// the library is opened with dlopen on first use and kept for the process's life; only its
// headers are used at build time. Thread-safe: a second caller waits for the first one's load.
#pragma once

#include <pango/pangocairo.h>

namespace os {

struct PangoLibrary {
  decltype(&g_free) free;
  decltype(&g_object_unref) object_unref;
  decltype(&g_utf8_make_valid) utf8_make_valid;
  decltype(&pango_cairo_font_map_get_default) cairo_font_map_get_default;
  decltype(&pango_cairo_context_set_font_options) cairo_context_set_font_options;
  decltype(&pango_cairo_context_set_resolution) cairo_context_set_resolution;
  decltype(&pango_cairo_show_layout) cairo_show_layout;
  decltype(&pango_font_map_create_context) font_map_create_context;
  decltype(&pango_font_description_from_string) font_description_from_string;
  decltype(&pango_font_description_get_size) font_description_get_size;
  decltype(&pango_font_description_get_size_is_absolute) font_description_get_size_is_absolute;
  decltype(&pango_font_description_set_absolute_size) font_description_set_absolute_size;
  decltype(&pango_font_description_set_size) font_description_set_size;
  decltype(&pango_font_description_free) font_description_free;
  decltype(&pango_layout_new) layout_new;
  decltype(&pango_layout_set_font_description) layout_set_font_description;
  decltype(&pango_layout_set_single_paragraph_mode) layout_set_single_paragraph_mode;
  decltype(&pango_layout_set_text) layout_set_text;
  decltype(&pango_layout_set_width) layout_set_width;
  decltype(&pango_layout_set_ellipsize) layout_set_ellipsize;
  decltype(&pango_layout_get_pixel_extents) layout_get_pixel_extents;
  decltype(&pango_layout_get_unknown_glyphs_count) layout_get_unknown_glyphs_count;
};

// Pango's functions. A library that cannot be opened, or lacks one of them, throws: without text
// no strip can be drawn, and the error names the library and the loader's reason.
const PangoLibrary& pango_library();

}  // namespace os
