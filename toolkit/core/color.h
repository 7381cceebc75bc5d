// The toolkit's colour value: four 8-bit channels, red, green, blue, alpha.
#pragma once

#include <cstdint>

namespace os {

struct Color32_s {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;

  constexpr Color32_s() = default;
  // Each argument keeps only its low 8 bits, so -5 is stored as 251.
  constexpr Color32_s(int r, int g, int b, int a = 255)
      : red(static_cast<uint8_t>(r & 0xff)),
        green(static_cast<uint8_t>(g & 0xff)),
        blue(static_cast<uint8_t>(b & 0xff)),
        alpha(static_cast<uint8_t>(a & 0xff)) {}

  // The colour as one native-endian 0xAARRGGBB word, the layout of the backing surfaces.
  constexpr uint32_t Pack() const {
    return (uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) |
           uint32_t(blue);
  }
  static constexpr Color32_s Unpack(uint32_t v) {
    return Color32_s(int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff), int(v >> 24));
  }
  constexpr bool operator==(const Color32_s& o) const {
    return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
  }
};

}  // namespace os
