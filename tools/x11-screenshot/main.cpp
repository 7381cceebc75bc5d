// x11-screenshot: saves the whole screen of an X display as a PNG file.
//   x11-screenshot [--sync INSTANCE] OUTPUT.png      (the display named by $DISPLAY)
// With --sync, the screen is read once the toolkit program whose window has that WM_CLASS
// instance has answered a sync request: everything it had to show is painted.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "capture.h"
#include "toolkit_sync.h"

namespace {

// How long a program may take to catch up before the screen is read all the same.
constexpr std::chrono::milliseconds SYNC_DEADLINE(20000);

int usage() {
  std::fprintf(stderr, "usage: x11-screenshot [--sync INSTANCE] OUTPUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* syncWith = nullptr;
  int next = 1;
  if (argc == 4 && std::strcmp(argv[1], "--sync") == 0) {
    syncWith = argv[2];
    next = 3;
  } else if (argc != 2) {
    return usage();
  }
  const char* output = argv[next];
  const char* name = std::getenv("DISPLAY");
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x11-screenshot: cannot open X display '%s'\n", name ? name : "");
    xcb_disconnect(c);
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (syncWith && !tarvo::toolkit_sync(c, screen->root, syncWith, SYNC_DEADLINE)) {
    std::fprintf(stderr, "x11-screenshot: '%s' did not answer a sync request; reading anyway\n",
                 syncWith);
  }
  std::optional<tarvo::Capture> shot =
      tarvo::capture(c, screen->root, 0, 0, screen->width_in_pixels, screen->height_in_pixels);
  xcb_disconnect(c);
  if (!shot) {
    std::fprintf(stderr, "x11-screenshot: the screen cannot be read (not 24-bit colour?)\n");
    return 1;
  }
  std::string error;
  if (!tarvo::write_png(*shot, output, &error)) {
    std::fprintf(stderr, "x11-screenshot: cannot write %s: %s\n", output, error.c_str());
    return 1;
  }
  return 0;
}
