// os::Painter::DrawFrame: the raised, recessed, thin and flat frame looks drawn as edge rings.
#include "render/painter.h"

namespace os {

namespace {

// One ring of edges, outermost first.
struct Ring {
  Color32_s topLeft;
  Color32_s bottomRight;
};

// The rings of a style; returns how many of `rings` it filled.
int RingsFor(uint32_t style, const FrameColors& c, Ring (&rings)[2]) {
  if (style & FRAME_FLAT) {
    rings[0] = {c.shadow, c.shadow};
    return 1;
  }
  if (style & FRAME_RECESSED) {
    rings[0] = {c.shadow, c.shine};
    rings[1] = {c.dark, c.light};
  } else {
    rings[0] = {c.shine, c.dark};
    rings[1] = {c.light, c.shadow};
  }
  return (style & FRAME_THIN) ? 1 : 2;
}

}  // namespace

void Painter::DrawFrame(const Rect& rect, uint32_t style, const FrameColors& colors) {
  const PixelRect outer = ToDevice(ToPixelRect(rect), m_scale);
  if (outer.IsEmpty()) return;
  Ring rings[2];
  const int count = RingsFor(style, colors, rings);
  // At a larger scale each ring is LineWidth() one-pixel rings of its colours, whose corners
  // then meet on the diagonal.
  const int width = m_scale.LineWidth();
  PixelRect r = outer;
  for (int i = 0; i < count * width && !r.IsEmpty(); ++i) {
    const uint32_t tl = rings[i / width].topLeft.Pack(), br = rings[i / width].bottomRight.Pack();
    // Spans take their ends in either order, so the shortened edges of a ring one pixel wide or
    // high must be left out rather than passed reversed.
    if (r.right > r.left) HSpan(r.left, r.right - 1, r.top, tl);
    if (r.bottom > r.top) {
      VSpan(r.left, r.top, r.bottom - 1, tl);
      VSpan(r.right, r.top, r.bottom - 1, br);
    }
    HSpan(r.left, r.right, r.bottom, br);
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  if (!(style & FRAME_TRANSPARENT)) FillPixels(r, colors.fill.Pack());
}

}  // namespace os
