// Owning handles for cairo objects, so that every early return releases them.
#pragma once

#include <memory>

#include "render/cairo_library.h"

namespace os {

struct CairoSurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_library().surface_destroy(surface); }
};
struct CairoContextRelease {
  void operator()(cairo_t* cr) const { cairo_library().destroy(cr); }
};

using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;
using CairoContextPtr = std::unique_ptr<cairo_t, CairoContextRelease>;

}  // namespace os
