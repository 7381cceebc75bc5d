// TextLayout: one line of UTF-8 text laid out by Pango in a font, set up the same way for
// measuring and for drawing so that TextExtent and DrawText agree to the pixel. A layout for a
// scale other than 1 is laid out at that many times the resolution: its sizes are device pixels.
#pragma once

#include <memory>

#include "core/device_scale.h"
#include "core/geometry.h"
#include "core/os_string.h"
#include "render/pango_library.h"
#include "render/pixel_rect.h"

namespace os {

class TextLayout {
 public:
  // Texts longer than this many bytes are cut (at a character boundary): no surface can show
  // more of one line, and shaping an unbounded string would stall the window.
  static constexpr size_t kMaxBytes = 64 * 1024;

  TextLayout(const String& text, const String& font, const DeviceScale& scale = DeviceScale());

  // Lays `text` out in place of what the layout held, as a layout made for it in the same font
  // and scale would: with no limit to its width. Cheaper than a new layout.
  void SetText(const String& text);
  // Limits the line to `width` pixels, ending it with "…" where it does not fit.
  void Ellipsize(int width);
  // The logical extent: the advance width and the line height, as TextExtent reports them.
  IPoint Size() const;
  // Where the glyphs' ink falls when the logical box's top left corner is at (x, y).
  PixelRect InkAt(int x, int y) const;
  // Renders the line with the logical box's top left corner at (x, y) in cairo user space.
  void Show(cairo_t* cr, int x, int y) const;

  // Exposed for tests: glyphs the fonts had no shape for (drawn as boxes).
  int UnknownGlyphs() const;

 private:
  struct Unref {
    void operator()(void* object) const { pango_library().object_unref(object); }
  };

  std::unique_ptr<PangoLayout, Unref> m_layout;
};

}  // namespace os
