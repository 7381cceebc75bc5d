// x11-screenshot: saves the whole screen of an X display as a PNG file.
//   x11-screenshot OUTPUT.png          (the display named by $DISPLAY)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x11-screenshot OUTPUT.png\n");
    return 2;
  }
  const char* name = std::getenv("DISPLAY");
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x11-screenshot: cannot open X display '%s'\n", name ? name : "");
    xcb_disconnect(c);
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  std::optional<tarvo::Capture> shot =
      tarvo::capture(c, screen->root, 0, 0, screen->width_in_pixels, screen->height_in_pixels);
  xcb_disconnect(c);
  if (!shot) {
    std::fprintf(stderr, "x11-screenshot: the screen cannot be read (not 24-bit colour?)\n");
    return 1;
  }
  std::string error;
  if (!tarvo::write_png(*shot, argv[1], &error)) {
    std::fprintf(stderr, "x11-screenshot: cannot write %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
