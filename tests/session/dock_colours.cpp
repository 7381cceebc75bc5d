// The strip's expected colours from the toolkit's default palette.
#include "dock_colours.h"

#include <algorithm>

#include "gui/default_colors.h"

namespace tarvo::test {
namespace {

uint32_t rgb(int r, int g, int b) {
  return uint32_t((r & 0xff) << 16 | (g & 0xff) << 8 | (b & 0xff));
}

}  // namespace

uint32_t gradient_row(int y) {
  const os::Color32_s c2 = os::get_default_color(os::COLOR_SHADOW),
                      c4 = os::get_default_color(os::COLOR_INACTIVE_WINDOW_BORDER);
  // The cast drops the fraction: 0 and 255 blend to 127, not 128.
  auto half = [](int a, int b) { return std::clamp(int(a * 0.5f + b * 0.5f), 0, 255); };
  const int end[3] = {half(c2.red, c4.red), half(c2.green, c4.green), half(c2.blue, c4.blue)};
  const int start[3] = {255, 0, 0};
  int channel[3];
  // The step is cut to a whole number before it is multiplied by the row, so the last row need not
  // reach the end colour: from 255 towards 128 the step is 127 / 30 = 4, and row 29 holds 139. A
  // rising channel has a negative step.
  for (int i = 0; i < 3; ++i) channel[i] = start[i] - y * ((start[i] - end[i]) / 30);
  return rgb(channel[0], channel[1], channel[2]);
}

uint32_t bottom_line() {
  const os::Color32_s c2 = os::get_default_color(os::COLOR_SHADOW);
  auto tint = [](int v) { return std::clamp(int(v * 0.5f + 127.0f * 0.5f), 0, 255); };
  return rgb(tint(c2.red), tint(c2.green), tint(c2.blue));
}

}  // namespace tarvo::test
