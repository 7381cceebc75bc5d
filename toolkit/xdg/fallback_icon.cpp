// The built-in application icon.
#include "xdg/fallback_icon.h"

#include <algorithm>
#include <cmath>

#include "platform/window_notification.h"

namespace os::xdg {
namespace {

// The window's edges within the square of WINDOW_ICON_SIDE, inclusive, and the rows of its title
// bar below the top edge; it is drawn a little wider than high, as windows are.
constexpr int LEFT = 2, RIGHT = WINDOW_ICON_SIDE - 3;
constexpr int TOP = 4, BOTTOM = WINDOW_ICON_SIDE - 5;
constexpr int TITLE_ROWS = 4;
constexpr uint32_t EDGE = 0xff404652;   // the palette's dark slate
constexpr uint32_t TITLE = 0xff4868a0;  // the selection blue
constexpr uint32_t BODY = 0xfff0f2f5;   // a light face

// The picture at `side` pixels: each pixel n of the 24-pixel drawing covers pixels
// floor(n * s + 0.5) up to the next one's, and the frame is floor(s) pixels wide.
IconPixels draw(int side) {
  const double s = double(side) / WINDOW_ICON_SIDE;
  const auto at = [s](int n) { return int(std::floor(n * s + 0.5)); };
  const int edge = std::max(1, int(std::floor(s)));
  const int left = at(LEFT), right = at(RIGHT + 1) - 1;
  const int top = at(TOP), bottom = at(BOTTOM + 1) - 1;
  const int titleBottom = at(TOP + TITLE_ROWS + 1) - 1;
  IconPixels icon{side, side, std::vector<uint32_t>(size_t(side) * size_t(side), 0), {}};
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const bool onEdge =
          x < left + edge || x > right - edge || y < top + edge || y > bottom - edge;
      icon.pixels[size_t(y) * size_t(side) + size_t(x)] =
          onEdge ? EDGE : (y <= titleBottom ? TITLE : BODY);
    }
  }
  return icon;
}

}  // namespace

std::shared_ptr<const IconPixels> fallback_icon(int finerSide) {
  static const std::shared_ptr<const IconPixels> icon =
      std::make_shared<const IconPixels>(draw(WINDOW_ICON_SIDE));
  if (finerSide <= WINDOW_ICON_SIDE) return icon;
  IconPixels both = *icon;
  both.finer = {std::make_shared<const IconPixels>(draw(std::min(finerSide, MAX_FINER_ICON_SIDE)))};
  return std::make_shared<const IconPixels>(std::move(both));
}

}  // namespace os::xdg
