// DeviceScale: how many device pixels one logical pixel takes, and the mapping of whole logical
// pixels onto whole device pixels.
//
// Geometry is logical everywhere in the toolkit; only backing surfaces and what a display server
// is told in its own units are device pixels. Logical pixel n covers device pixels Edge(n) to
// Edge(n + 1) - 1, so neighbouring logical pixels never share or skip a device pixel and every
// edge lands on a whole device pixel, also at fractional scales (at 1.5, 31 logical rows are 47
// device rows). At scale 1 every mapping is the identity.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace os {

class DeviceScale {
 public:
  // Scales outside this range are taken as its nearest end; NaN is taken as 1.
  static constexpr double kMin = 1.0;
  static constexpr double kMax = 8.0;
  // Results stay within this, far beyond any surface, so that no caller's arithmetic overflows.
  static constexpr int64_t kLimit = int64_t{1} << 30;

  constexpr DeviceScale() = default;
  explicit DeviceScale(double factor)
      : m_factor(std::isnan(factor) ? 1.0 : std::clamp(factor, kMin, kMax)) {}

  double Factor() const { return m_factor; }
  bool IsOne() const { return m_factor == 1.0; }
  bool operator==(const DeviceScale& o) const { return m_factor == o.m_factor; }

  // The device pixel at which logical pixel `logical` starts (halves round up).
  int Edge(int64_t logical) const {
    const double device = std::floor(double(logical) * m_factor + 0.5);
    return static_cast<int>(std::clamp<double>(device, -double(kLimit), double(kLimit)));
  }
  // Device pixels that `logical` logical pixels from the origin take: a window's side.
  int Length(int64_t logical) const { return Edge(logical); }
  // The width of a one-pixel edge of a frame: whole device pixels, at least one.
  int LineWidth() const { return std::max(1, static_cast<int>(std::floor(m_factor))); }
  // The logical pixel a device pixel lies in: the last n whose Edge(n) is not beyond it.
  int ToLogical(int64_t device) const {
    const double logical = std::ceil((double(device) + 0.5) / m_factor) - 1.0;
    return static_cast<int>(std::clamp<double>(logical, -double(kLimit), double(kLimit)));
  }
  // A device coordinate (a pointer position) in logical units.
  float ToLogical(float device) const { return static_cast<float>(double(device) / m_factor); }

 private:
  double m_factor = 1.0;
};

}  // namespace os
