// The built-in application icon.
#include "xdg/fallback_icon.h"

#include "platform/window_notification.h"

namespace os::xdg {
namespace {

// The window's edges within the square, inclusive, and the rows of its title bar below the top
// edge; it is drawn a little wider than high, as windows are.
constexpr int LEFT = 2, RIGHT = WINDOW_ICON_SIDE - 3;
constexpr int TOP = 4, BOTTOM = WINDOW_ICON_SIDE - 5;
constexpr int TITLE_ROWS = 4;
constexpr uint32_t EDGE = 0xff404652;   // the palette's dark slate
constexpr uint32_t TITLE = 0xff4868a0;  // the selection blue
constexpr uint32_t BODY = 0xfff0f2f5;   // a light face

IconPixels draw() {
  IconPixels icon{WINDOW_ICON_SIDE,
                  WINDOW_ICON_SIDE,
                  std::vector<uint32_t>(size_t(WINDOW_ICON_SIDE) * WINDOW_ICON_SIDE, 0),
                  {}};
  for (int y = TOP; y <= BOTTOM; ++y) {
    for (int x = LEFT; x <= RIGHT; ++x) {
      const bool edge = x == LEFT || x == RIGHT || y == TOP || y == BOTTOM;
      icon.pixels[size_t(y) * WINDOW_ICON_SIDE + x] =
          edge ? EDGE : (y <= TOP + TITLE_ROWS ? TITLE : BODY);
    }
  }
  return icon;
}

}  // namespace

std::shared_ptr<const IconPixels> fallback_icon() {
  static const std::shared_ptr<const IconPixels> icon = std::make_shared<const IconPixels>(draw());
  return icon;
}

}  // namespace os::xdg
