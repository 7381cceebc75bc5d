// Colour helpers of the dock's background: tinting towards grey and blending two colours.
#pragma once

#include "core/color.h"

// Moves each of red, green and blue towards (factor < 1) or away from (factor > 1) the middle grey
// 127: channel * factor + 127 * (1 - factor), truncated toward zero and clamped to 0..255. Alpha
// is kept.
os::Color32_s Tint(const os::Color32_s& sColour, float vFactor);

// Mixes two colours channel by channel: first * factor + second * (1 - factor), truncated toward
// zero and clamped to 0..255. Alpha is the first colour's.
os::Color32_s BlendColours(const os::Color32_s& sColour1, const os::Color32_s& sColour2,
                           float vFactor);
