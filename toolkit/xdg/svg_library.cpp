// The SVG renderer (librsvg), loaded the first time an SVG icon is drawn.
#include "xdg/svg_library.h"

#include <dlfcn.h>

#include <optional>

namespace os::xdg {
namespace {

// The library's run-time name (its soname), as the package that provides it installs it.
constexpr char kSoname[] = "librsvg-2.so.2";

std::optional<SvgLibrary> open_library() {
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!library) return std::nullopt;
  SvgLibrary functions{
      reinterpret_cast<decltype(&rsvg_handle_new_from_data)>(
          dlsym(library, "rsvg_handle_new_from_data")),
      reinterpret_cast<decltype(&rsvg_handle_render_document)>(
          dlsym(library, "rsvg_handle_render_document")),
      reinterpret_cast<decltype(&g_object_unref)>(dlsym(library, "g_object_unref")),
      reinterpret_cast<decltype(&g_clear_error)>(dlsym(library, "g_clear_error")),
  };
  if (!functions.new_from_data || !functions.render_document || !functions.object_unref ||
      !functions.clear_error) {
    dlclose(library);
    return std::nullopt;
  }
  // Kept open: its handles' GObject types stay registered for the process's life anyway.
  return functions;
}

}  // namespace

const SvgLibrary* svg_library() {
  static const std::optional<SvgLibrary> library = open_library();
  return library ? &*library : nullptr;
}

}  // namespace os::xdg
