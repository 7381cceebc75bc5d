// os::Painter: pixel-exact drawing into a Surface, clipped to one rectangle.
//
// Coordinates are logical pixels; a primitive with integer coordinates sets exactly the pixels its
// inclusive edges name (a line from (x0, y) to (x1, y) sets pixels x0..x1 of row y). On a surface
// of another scale than 1 each logical pixel is the block of device pixels DeviceScale maps it to,
// so lines and fills stay on whole device pixels; frame edges are DeviceScale::LineWidth() device
// pixels wide, text is laid out at the device resolution and images are resampled smoothly to the
// device size they cover. Fractional
// coordinates are truncated toward zero; coordinates are clamped to +-2^29 and a NaN coordinate
// draws nothing, so no value can make a primitive crash or run long.
//
// Lines, rectangles and frames are drawn in the current mode; unknown modes draw as DM_COPY.
// DM_OVER skips a colour whose alpha is 0 as it skips such image pixels.
#pragma once

#include <cstdint>

#include "core/color.h"
#include "core/device_scale.h"
#include "core/geometry.h"
#include "core/os_string.h"
#include "render/pixel_rect.h"

namespace os {

class TextLayoutCache;

class Surface;

// Drawing modes.
enum drawing_mode {
  DM_COPY = 0,    // the colour (or image pixel) replaces what is there, alpha included
  DM_OVER = 1,    // like copy, but image pixels whose alpha is 0 are skipped
  DM_INVERT = 2,  // lines and rectangles invert what is there; images as DM_OVER
  DM_BLEND = 4,   // colours and image pixels are blended by their alpha over what is there
};

// Frame styles for DrawFrame. A frame is drawn as rings from the outside in: each ring has a top
// and left edge in one colour and a bottom and right edge in another; the bottom-right colour owns
// the top-right and bottom-left corners. Raised (also the look when no look bit is set): outer
// ring shine / dark, inner ring light / shadow. Recessed: outer shadow / shine, inner dark / light.
// FRAME_THIN keeps only the outer ring; FRAME_FLAT is one ring in shadow all round (it wins over
// the others, and recessed wins over raised). The inside is filled with `fill`.
enum frame_style {
  FRAME_THIN = 0x01,         // one-pixel edges instead of two
  FRAME_TRANSPARENT = 0x02,  // edges only, the inside is left alone
  FRAME_FLAT = 0x04,         // one flat edge in the shadow colour
  FRAME_RECESSED = 0x08,     // sunken: dark top-left, light bottom-right
  FRAME_RAISED = 0x10,       // raised: light top-left, dark bottom-right
};

// Text flags for DrawText. Without alignment bits text sits at the top left; centring wins over
// the other bit of its axis. Alignment places the line's logical box (TextExtent) in the rect.
enum text_flags {
  DTF_CENTER = 0x001,        // horizontally centred
  DTF_ALIGN_RIGHT = 0x002,   // right aligned
  DTF_ALIGN_BOTTOM = 0x100,  // at the bottom
  DTF_ALIGN_MIDDLE = 0x200,  // vertically centred
  DTF_NO_ELLIPSIS = 0x400,   // cut text that does not fit instead of ending it with "…"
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

  void SetMode(int mode) { m_mode = mode; }
  int Mode() const { return m_mode; }

  // Both ends are set. Horizontal and vertical lines are spans; any other line sets one pixel per
  // column (mostly horizontal) or per row (mostly vertical), the one nearest the ideal line with
  // halves rounded toward `to`, as Bresenham's algorithm picks them.
  void DrawLine(Point from, Point to, Color32_s color);
  void FillRect(const Rect& rect, Color32_s color);
  void DrawFrame(const Rect& rect, uint32_t style, const FrameColors& colors);
  // Draws UTF-8 text with Pango in `font` (a Pango font description such as "Sans 9"), clipped to
  // `rect`, ending in an ellipsis where it does not fit unless DTF_NO_ELLIPSIS. Glyphs are always
  // blended over what is there. The text is one line (line breaks and tabs show as spaces); invalid
  // UTF-8 is shown as replacement characters and NUL bytes are dropped. The layout is taken from
  // `layouts` (and kept there) when it is given, laid out for this call alone otherwise.
  void DrawText(const Rect& rect, const String& text, uint32_t flags, Color32_s color,
                const String& font, TextLayoutCache* layouts = nullptr);
  // Size in logical pixels that DrawText would need for one line of `text` on a surface of
  // `scale` (rounded up to whole logical pixels).
  static IPoint TextExtent(const String& text, const String& font,
                           const DeviceScale& scale = DeviceScale());
  // Draws `src` (non-premultiplied 0xAARRGGBB pixels, `srcStride` pixels a row) with its top left
  // corner at `at`, in the current mode (DM_INVERT draws images as DM_OVER). Nothing is drawn for
  // a null `src`, an empty size or a stride below the width.
  void DrawImage(const uint32_t* src, int width, int height, int srcStride, Point at);
  // The same picture covering `logicalSize` logical pixels: a finer picture (a 48 x 48 icon
  // that stands for 24 x 24 at scale 2) is resampled to the device pixels it covers, never drawn
  // pixel for pixel at the wrong size.
  void DrawImage(const uint32_t* src, int width, int height, int srcStride, Point at,
                 IPoint logicalSize);

 private:
  // A span of row `y` from x0 to x1 and a span of column `x` from y0 to y1, in the current mode,
  // clipped; the ends may come in either order.
  void HSpan(int x0, int x1, int y, uint32_t color);
  void VSpan(int x, int y0, int y1, uint32_t color);
  void FillPixels(const PixelRect& rect, uint32_t color);
  // Whether the current mode puts `color` in place of every pixel it touches, as DM_COPY does
  // and DM_OVER does with a colour that is not transparent: a span is then a plain fill.
  bool Stores(uint32_t color) const {
    return m_mode == DM_COPY || (m_mode == DM_OVER && (color >> 24) != 0);
  }
  // Device pixels of a picture already at its device size, top left at device (x, y).
  void Blit(const uint32_t* src, int width, int height, int srcStride, int x, int y);

  Surface& m_surface;
  DeviceScale m_scale;
  PixelRect m_logicalClip;  // what m_clip covers, in logical pixels
  PixelRect m_clip;         // device pixels
  int m_mode = DM_COPY;
};

}  // namespace os
