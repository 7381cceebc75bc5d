// Framing the records of _NET_WM_ICON and choosing one.
#include "backends/x11/registry/client_icon.h"

#include <cstdint>

#include "platform/window_notification.h"

namespace os::x11 {
namespace {

struct Record {
  uint32_t width, height;
  size_t offset;  // of the first pixel
  uint64_t Area() const { return uint64_t(width) * height; }
  bool Fits() const { return width >= WINDOW_ICON_SIDE && height >= WINDOW_ICON_SIDE; }
};

// Whether `candidate` is a better choice than `best`: any fitting record beats a smaller one,
// a smaller fitting record beats a larger one, a larger record beats a smaller unfitting one.
bool better(const Record& candidate, const Record& best) {
  if (candidate.Fits() != best.Fits()) return candidate.Fits();
  return candidate.Fits() ? candidate.Area() < best.Area() : candidate.Area() > best.Area();
}

}  // namespace

void scan_icon_records(std::span<const uint32_t> items, uint32_t offset, uint64_t after,
                       IconScan& scan) {
  scan.resumeAt.reset();
  std::optional<Record> best;
  if (scan.best) best = Record{uint32_t(scan.best->width), uint32_t(scan.best->height), 0};
  std::optional<Record> chosen;
  size_t at = 0;
  // `item` counts from the start of `items`; the property must have one past it to resume.
  const auto resume = [&](uint64_t item) {
    const uint64_t end = items.size() + after;
    if (item < end && offset + item <= UINT32_MAX) scan.resumeAt = uint32_t(offset + item);
  };
  while (items.size() - at >= 2) {
    const Record r{items[at], items[at + 1], at + 2};
    // Both sides are 32-bit, so the area is exact in 64 bits; it is checked against what is
    // left before anything is read.
    if (r.Area() > items.size() - r.offset) {
      resume(r.offset + r.Area());
      break;
    }
    at = r.offset + static_cast<size_t>(r.Area());
    if (r.width == 0 || r.height == 0 || r.width > MAX_ICON_SIDE || r.height > MAX_ICON_SIDE) {
      continue;
    }
    if (!best || better(r, *best)) best = chosen = r;
  }
  if (items.size() - at < 2 && !scan.resumeAt) resume(at);
  if (!chosen) return;
  const auto first = items.begin() + static_cast<std::ptrdiff_t>(chosen->offset);
  scan.best = std::make_shared<const IconPixels>(IconPixels{
      static_cast<int>(chosen->width), static_cast<int>(chosen->height),
      std::vector<uint32_t>(first, first + static_cast<std::ptrdiff_t>(chosen->Area()))});
}

std::optional<IconPixels> choose_icon(std::span<const uint32_t> items) {
  IconScan scan;
  scan_icon_records(items, 0, 0, scan);
  if (!scan.best) return std::nullopt;
  return *scan.best;
}

}  // namespace os::x11
