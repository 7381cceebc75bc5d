// Screenshots through grim or another capture program, decoded with cairo.
#include "screenshot.h"

#include <cairo.h>

#include "child_process.h"
#include "sway_server.h"
#include "wayland_watchdog.h"

namespace tarvo::test {

std::optional<Pixels> screenshot(const SwayServer& sway, const std::string& path) {
  return capture_png({"grim", path}, sway.ClientEnv(), path);
}

// Runs the program to its end, then decodes the file it wrote; what the program prints goes to
// `path` with ".log" added.
std::optional<Pixels> capture_png(const std::vector<std::string>& argv,
                                  const std::vector<std::string>& env, const std::string& path) {
  ChildOptions child;
  child.argv = argv;
  child.env = env;
  child.outputPath = path + ".log";
  std::optional<int> status;
  {
    ChildProcess grim(child);
    status = grim.WaitExit(WAYLAND_WATCHDOG);
  }
  if (!status || exit_code(*status) != 0) return std::nullopt;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // On failure cairo returns a surface in an error state, not a null pointer, so the status is
  // what to test, and the surface is destroyed even then.
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return std::nullopt;
  }
  cairo_surface_flush(png);
  Pixels shot;
  shot.width = cairo_image_surface_get_width(png);
  shot.height = cairo_image_surface_get_height(png);
  const int stride = cairo_image_surface_get_stride(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    // The stride is in bytes and may be more than four times the width, so each row is found by
    // bytes before being read as 32-bit pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < shot.width; ++x) {
      // Drops the top byte, so that 0xFF12AB34 becomes 0x12AB34 and compares equal to plain RGB
      // colours.
      shot.pixels[static_cast<size_t>(y) * shot.width + x] = row[x] & 0xffffff;
    }
  }
  cairo_surface_destroy(png);
  return shot;
}

}  // namespace tarvo::test
