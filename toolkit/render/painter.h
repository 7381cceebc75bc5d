// os::Painter: pixel-exact drawing into a Surface, clipped to one rectangle.
//
// Coordinates are surface pixels; a primitive with integer coordinates sets exactly the pixels its
// inclusive edges name (a line from (x0, y) to (x1, y) sets pixels x0..x1 of row y). Fractional
// coordinates are truncated toward zero.
#pragma once

#include <cstdint>

#include "core/color.h"
#include "core/geometry.h"
#include "core/os_string.h"

namespace os {

class Surface;

// Drawing modes.
enum drawing_mode {
  DM_COPY = 0,    // the colour (or image pixel) replaces what is there, alpha included
  DM_OVER = 1,    // like copy, but image pixels whose alpha is 0 are skipped
  DM_INVERT = 2,  // lines and rectangles invert what is there; images as DM_OVER
  DM_BLEND = 4,   // colours and image pixels are blended by their alpha over what is there
};

// Frame styles for DrawFrame.
enum frame_style {
  FRAME_THIN = 0x01,         // one-pixel edges instead of two
  FRAME_TRANSPARENT = 0x02,  // edges only, the inside is left alone
  FRAME_FLAT = 0x04,         // one flat edge in the shadow colour
  FRAME_RECESSED = 0x08,     // sunken: dark top-left, light bottom-right
  FRAME_RAISED = 0x10,       // raised: light top-left, dark bottom-right
};

// Text flags for DrawText. Without alignment bits text sits at the top left.
enum text_flags {
  DTF_CENTER = 0x001,          // horizontally centred
  DTF_ALIGN_RIGHT = 0x002,     // right aligned
  DTF_ALIGN_BOTTOM = 0x100,    // at the bottom
  DTF_ALIGN_MIDDLE = 0x200,    // vertically centred
  DTF_NO_ELLIPSIS = 0x400,     // cut text that does not fit instead of ending it with "…"
};

// Colours a frame is drawn with; DrawFrame fills the inside with `fill`.
struct FrameColors {
  Color32_s shine;
  Color32_s light;
  Color32_s shadow;
  Color32_s dark;
  Color32_s fill;
};

class Painter {
 public:
  // `clip` limits every primitive (surface coordinates, inclusive); it is cut to the surface.
  Painter(Surface& surface, const Rect& clip);
  ~Painter();  // marks what was drawn with cairo as flushed

  void SetMode(int mode) { m_mode = mode; }
  int Mode() const { return m_mode; }

  void DrawLine(Point from, Point to, Color32_s color);
  void FillRect(const Rect& rect, Color32_s color);
  void DrawFrame(const Rect& rect, uint32_t style, const FrameColors& colors);
  // Draws UTF-8 text with Pango in `font` (a Pango font description such as "Sans 9"), clipped to
  // `rect`, ending in an ellipsis where it does not fit unless DTF_NO_ELLIPSIS. Glyphs are always
  // blended over what is there.
  void DrawText(const Rect& rect, const String& text, uint32_t flags, Color32_s color,
                const String& font);
  // Size in pixels that DrawText would need for one line of `text`.
  static IPoint TextExtent(const String& text, const String& font);
  // Draws `src` (non-premultiplied 0xAARRGGBB pixels, `srcStride` pixels a row) with its top left
  // corner at `at`, in the current mode.
  void DrawImage(const uint32_t* src, int width, int height, int srcStride, Point at);

 private:
  Surface& m_surface;
  Rect m_clip;
  int m_mode = DM_COPY;
};

}  // namespace os
