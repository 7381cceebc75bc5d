// Test helper: fills a whole surface with one colour, so that what a primitive drew stands out.
#pragma once

#include "core/color.h"
#include "render/surface.h"

inline void Clear(os::Surface& s, os::Color32_s c) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = c.Pack();
}
