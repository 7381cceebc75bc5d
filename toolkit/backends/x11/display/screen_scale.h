// ScreenScale: the device scale of the X screen, which every window of the display paints at:
// Xft.dpi from the root window's RESOURCE_MANAGER (the X resources, as `xrdb` sets them) over
// 96 dpi, so 192 dpi is 2 and 144 dpi is 1.5. OS_DISPLAY_SCALE in the environment (a number from
// 1 to 8) overrides it for the whole run; without either the scale is 1.
//
// Threads: the reader thread feeds it the resources as they change; any thread reads it.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "core/device_scale.h"
#include "core/geometry.h"

namespace os::x11 {

class ScreenScale {
 public:
  // The resources are read up to this many 32-bit items (256 KiB); a database longer than that
  // is cut, which at worst loses an Xft.dpi line far down in it.
  static constexpr uint32_t MAX_RESOURCE_ITEMS = 65536;
  // What Xft.dpi means at scale 1.
  static constexpr double BASE_DPI = 96.0;

  // Reads OS_DISPLAY_SCALE; a value that is not a number from 1 to 8 is ignored with one line on
  // standard error.
  ScreenScale();

  // Takes the resource database's text (nothing: the root has none). True when the scale changed.
  bool FromResources(const std::optional<std::string>& resources);
  DeviceScale Get() const { return DeviceScale(m_factor.load()); }
  // The screen's size in logical pixels: as many whole ones as its device pixels hold.
  IPoint Logical(IPoint device) const;
  // Set by the environment: resources change nothing.
  bool Forced() const { return m_forced; }

  // The value of the last "Xft.dpi:" line of a resource database, when it is a positive number.
  static std::optional<double> XftDpi(std::string_view resources);

 private:
  bool m_forced = false;
  std::atomic<double> m_factor{1.0};
};

}  // namespace os::x11
