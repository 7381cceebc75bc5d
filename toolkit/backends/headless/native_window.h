// os::headless::NativeWindow: one window of the headless screen, holding what was presented to it.
#pragma once

#include <vector>

#include "backends/headless/pixmap.h"
#include "core/device_scale.h"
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
  // Resizes the presented image to the frame's size in device pixels, keeping what stays inside.
  void SetFrame(const Rect& frame);
  // Device pixels per logical pixel; the presented image is sized to the frame at that scale.
  const DeviceScale& Scale() const { return m_scale; }
  void SetScale(const DeviceScale& scale);
  bool IsVisible() const { return m_visible; }
  void SetVisible(bool visible) { m_visible = visible; }
  // Visible, and the screen point lies inside the frame.
  bool Contains(const Point& screen) const;

  // Copies the device pixels of `area` (logical window coordinates, at the surface's scale) of
  // the surface into the presented image, as far as both reach, and logs the area as it was
  // asked for.
  void Present(const Surface& surface, const Rect& area);
  const Pixmap& Image() const { return m_image; }
  const std::vector<Rect>& PresentedAreas() const { return m_presented; }
  void ClearPresentedAreas() { m_presented.clear(); }

 private:
  NativeWindowId m_id;
  NativeWindowSettings m_settings;
  bool m_visible = false;
  DeviceScale m_scale;
  Pixmap m_image;
  std::vector<Rect> m_presented;
};

}  // namespace os::headless
