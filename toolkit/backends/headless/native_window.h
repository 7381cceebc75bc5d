// os::headless::NativeWindow: one window of the headless screen, holding what was presented to it.
#pragma once

#include <vector>

#include "backends/headless/pixmap.h"
#include "display/display.h"

namespace os {
class Surface;
}

namespace os::headless {

class NativeWindow {
 public:
  NativeWindow(NativeWindowId id, const NativeWindowSettings& settings);

  NativeWindowId Id() const { return m_id; }
  // The settings it was created with; its frame follows SetFrame.
  const NativeWindowSettings& Settings() const { return m_settings; }
  const Rect& Frame() const { return m_settings.frame; }
  // Resizes the presented image to the frame's size, keeping what stays inside.
  void SetFrame(const Rect& frame);
  bool IsVisible() const { return m_visible; }
  void SetVisible(bool visible) { m_visible = visible; }
  // Visible, and the screen point lies inside the frame.
  bool Contains(const Point& screen) const;

  // Copies `area` (window coordinates) of the surface into the presented image, as far as both
  // reach, and logs the area as it was asked for.
  void Present(const Surface& surface, const Rect& area);
  const Pixmap& Image() const { return m_image; }
  const std::vector<Rect>& PresentedAreas() const { return m_presented; }
  void ClearPresentedAreas() { m_presented.clear(); }

 private:
  NativeWindowId m_id;
  NativeWindowSettings m_settings;
  bool m_visible = false;
  Pixmap m_image;
  std::vector<Rect> m_presented;
};

}  // namespace os::headless
