// The SVG renderer (librsvg), loaded the first time an SVG icon is drawn.
//
// librsvg and what it pulls in (an XML parser, ICU, gdk-pixbuf) take megabytes of memory and
// start-up time that a session whose icons are all PNG, or that never looks icons up (X11, where
// clients send their icons), never needs. So the library is opened with dlopen on first use and
// kept for the process's life. Thread-safe; the first call may take a few milliseconds.
#pragma once

#include <librsvg/rsvg.h>

namespace os::xdg {

struct SvgLibrary {
  decltype(&rsvg_handle_new_from_data) new_from_data;
  decltype(&rsvg_handle_render_document) render_document;
  // GLib's, which librsvg brings along: nothing else in a backend links GLib.
  decltype(&g_object_unref) object_unref;
  decltype(&g_clear_error) clear_error;
};

// The renderer's functions; null when the library cannot be loaded (then SVG icons are simply not
// shown, as any icon that cannot be read).
const SvgLibrary* svg_library();

}  // namespace os::xdg
