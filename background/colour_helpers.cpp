// Tint and BlendColours: the per-channel arithmetic of the dock's colours.
#include "background/colour_helpers.h"

namespace {

// Truncates toward zero and clamps to a channel value. Comparing before converting keeps huge,
// infinite and NaN inputs (from odd factors) out of the integer conversion.
int ToChannel(double vValue) {
  if (!(vValue > 0.0)) return 0;
  if (vValue >= 255.0) return 255;
  return static_cast<int>(vValue);
}

int Mix(int nFirst, int nSecond, float vFactor) {
  return ToChannel(double(nFirst) * vFactor + double(nSecond) * (1.0 - double(vFactor)));
}

}  // namespace

os::Color32_s Tint(const os::Color32_s& sColour, float vFactor) {
  return os::Color32_s(Mix(sColour.red, 127, vFactor), Mix(sColour.green, 127, vFactor),
                       Mix(sColour.blue, 127, vFactor), sColour.alpha);
}

os::Color32_s BlendColours(const os::Color32_s& sColour1, const os::Color32_s& sColour2,
                           float vFactor) {
  return os::Color32_s(Mix(sColour1.red, sColour2.red, vFactor),
                       Mix(sColour1.green, sColour2.green, vFactor),
                       Mix(sColour1.blue, sColour2.blue, vFactor), sColour1.alpha);
}
