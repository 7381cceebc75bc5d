// os::View's drawing calls, mapped onto a Painter on the window's backing surface.
#include <cmath>

#include "gui/default_colors.h"
#include "gui/view.h"
#include "gui/window_private.h"
#include "images/bitmap.h"
#include "render/painter.h"
#include "render/text_layout_cache.h"

namespace os {

// Turns a view's drawing calls into Painter calls in window coordinates. Each drawing call ends in
// WithPainter, handing it a lambda that adds the view's offset. During Paint the lambda gets the
// painter in m_painter; otherwise it gets a temporary one clipped to the visible area, and the
// touched part is reported through Drawn. With neither, the lambda does not run.
template <typename Draw>
void View::WithPainter(const Rect& touched, Draw&& draw) {
  const Point offset = ConvertToWindow(Point(0.0f, 0.0f));
  if (m_painter != nullptr) {
    // Inside Paint: the window presents the whole update area afterwards.
    m_painter->SetMode(m_drawingMode);
    draw(*m_painter, offset);
    return;
  }
  const Rect area = VisibleArea();
  // The area is also invalid without a window, so this return guards the uses of m_window below.
  if (!area.IsValid()) return;
  Painter painter(*m_window->m->surface, area);
  painter.SetMode(m_drawingMode);
  draw(painter, offset);
  m_window->m->Drawn((touched + offset) & area);
}

void View::DrawLine(const Point& from, const Point& to) {
  // The ends may come in any order, while a rectangle needs left before right: (9, 2) to (3, 7)
  // touches 3, 2, 9, 7.
  const Rect touched(std::fmin(from.x, to.x), std::fmin(from.y, to.y), std::fmax(from.x, to.x),
                     std::fmax(from.y, to.y));
  WithPainter(touched,
              [&](Painter& p, const Point& off) { p.DrawLine(from + off, to + off, m_fgColor); });
  // The pen moves even when nothing could be drawn, so a chain of lines keeps its place.
  m_penPosition = to;
}

void View::DrawLine(const Point& to) {
  DrawLine(m_penPosition, to);
}

void View::FillRect(const Rect& rect) {
  FillRect(rect, m_fgColor);
}

void View::FillRect(const Rect& rect, Color32_s color) {
  WithPainter(rect, [&](Painter& p, const Point& off) { p.FillRect(rect + off, color); });
}

void View::EraseRect(const Rect& rect) {
  FillRect(rect, m_eraseColor);
}

void View::DrawFrame(const Rect& rect, uint32_t style) {
  const FrameColors colors{get_default_color(COLOR_SHINE), get_default_color(COLOR_LIGHT),
                           get_default_color(COLOR_SHADOW), get_default_color(COLOR_DARK),
                           m_eraseColor};
  WithPainter(rect, [&](Painter& p, const Point& off) { p.DrawFrame(rect + off, style, colors); });
}

void View::DrawText(const Rect& rect, const String& text, uint32_t flags) {
  WithPainter(rect, [&](Painter& p, const Point& off) {
    if (!m_textLayouts) m_textLayouts = std::make_unique<TextLayoutCache>();
    p.DrawText(rect + off, text, flags, m_fgColor, m_font, m_textLayouts.get());
  });
}

Point View::GetTextExtent(const String& text) const {
  // Without a window the default scale is used, so the extent may differ once the view is
  // attached.
  const IPoint size =
      Painter::TextExtent(text, m_font, m_window ? m_window->m->scale : DeviceScale());
  return Point(float(size.x), float(size.y));
}

void View::DrawBitmap(const Bitmap* bitmap, const Point& at) {
  if (bitmap == nullptr) return;
  const IPoint size = bitmap->GetSize();
  if (size.x <= 0 || size.y <= 0) return;
  // Edges are inclusive: 16 pixels from x = 5 end at 20.
  const Rect touched(at.x, at.y, at.x + float(size.x - 1), at.y + float(size.y - 1));
  // The picture nearest to the device pixels it covers: a finer one on a larger scale.
  const DeviceScale scale = m_window ? m_window->m->scale : DeviceScale();
  // Only the source pixels vary with the scale. The area drawn stays `size`, so DrawImage gets
  // both sizes.
  const Bitmap& shown = bitmap->Nearest(scale.Length(size.x), scale.Length(size.y));
  const IPoint pixelsSize = shown.GetSize();
  const auto* pixels = reinterpret_cast<const uint32_t*>(shown.LockRaster());
  // The stride counts 32-bit pixels, not bytes, to match the type of `pixels`.
  const int stride = shown.GetBytesPerRow() / 4;
  WithPainter(touched, [&](Painter& p, const Point& off) {
    p.DrawImage(pixels, pixelsSize.x, pixelsSize.y, stride, at + off, size);
  });
}

}  // namespace os
