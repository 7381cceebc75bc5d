// A headless native window: its frame, visibility and presented pixels.
#include "backends/headless/native_window.h"

#include <algorithm>
#include <cmath>

#include "render/pixel_rect.h"
#include "render/surface.h"

namespace os::headless {
namespace {

// Larger frames are accepted but shown only up to this size, so that a bogus frame cannot make
// the screen allocate gigabytes.
constexpr int kMaxSide = 16384;

// Pixels from one inclusive edge to the other; 0 for empty, inverted or NaN spans.
int Span(float from, float to) {
  const double d = std::round(static_cast<double>(to) - static_cast<double>(from)) + 1.0;
  if (!(d > 0.0)) return 0;
  return static_cast<int>(std::min(d, static_cast<double>(kMaxSide)));
}

}  // namespace

NativeWindow::NativeWindow(NativeWindowId id, const NativeWindowSettings& settings)
    : m_id(id), m_settings(settings) {
  SetFrame(settings.frame);
}

void NativeWindow::SetFrame(const Rect& frame) {
  m_settings.frame = frame;
  m_image.Resize(std::min(m_scale.Length(Span(frame.left, frame.right)), kMaxSide),
                 std::min(m_scale.Length(Span(frame.top, frame.bottom)), kMaxSide));
}

void NativeWindow::SetScale(const DeviceScale& scale) {
  m_scale = scale;
  SetFrame(m_settings.frame);
}

bool NativeWindow::Contains(const Point& screen) const {
  return m_visible && m_settings.frame.DoIntersect(screen);
}

void NativeWindow::Present(const Surface& surface, const Rect& area) {
  m_presented.push_back(area);
  const int width = std::min(m_image.width, surface.Width());
  const int height = std::min(m_image.height, surface.Height());
  const DeviceScale& scale = surface.Scale();
  const PixelRect reach = ToLogical(PixelRect{0, 0, width - 1, height - 1}, scale);
  const PixelBox logical = PixelBox::Cut(area, reach.right + 1, reach.bottom + 1);
  if (logical.IsEmpty()) return;
  const PixelRect device =
      ToDevice(PixelRect{logical.x0, logical.y0, logical.x1, logical.y1}, scale) &
      PixelRect{0, 0, width - 1, height - 1};
  const PixelBox box{device.left, device.top, device.right, device.bottom};
  if (box.IsEmpty()) return;
  for (int y = box.y0; y <= box.y1; ++y) {
    const uint32_t* row = surface.Row(y);
    std::copy(row + box.x0, row + box.x1 + 1,
              m_image.pixels.begin() + static_cast<ptrdiff_t>(y) * m_image.width + box.x0);
  }
}

}  // namespace os::headless
