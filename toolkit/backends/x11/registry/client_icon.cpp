// Framing the records of _NET_WM_ICON and choosing one.
#include "backends/x11/registry/client_icon.h"

#include <cstdint>

#include "images/nearest_picture.h"
#include "platform/window_notification.h"

namespace os::x11 {
namespace {

struct Record {
  uint32_t width, height;
  size_t offset;  // of the first pixel
  uint64_t Area() const { return uint64_t(width) * height; }
};

Record record_of(const IconPixels& icon) {
  return Record{uint32_t(icon.width), uint32_t(icon.height), 0};
}

// Whether `candidate` is a better choice than `best` for a square of `side` (nearest_picture.h).
bool better(const Record& candidate, const Record& best, uint32_t side) {
  return suits_better(PictureSize{candidate.width, candidate.height},
                      PictureSize{best.width, best.height}, PictureSize{side, side});
}

// The choice for one side among the records scanned.
struct Choice {
  std::optional<Record> best;    // of all records so far, the earlier reads' included
  std::optional<Record> chosen;  // the best when it is one of this read's records
  void Offer(const Record& r, uint32_t side) {
    if (!best || better(r, *best, side)) best = chosen = r;
  }
};

std::shared_ptr<const IconPixels> pixels_of(std::span<const uint32_t> items, const Record& r) {
  const auto first = items.begin() + static_cast<std::ptrdiff_t>(r.offset);
  return std::make_shared<const IconPixels>(
      IconPixels{static_cast<int>(r.width),
                 static_cast<int>(r.height),
                 std::vector<uint32_t>(first, first + static_cast<std::ptrdiff_t>(r.Area())),
                 {}});
}

}  // namespace

void scan_icon_records(std::span<const uint32_t> items, uint32_t offset, uint64_t after,
                       IconScan& scan) {
  scan.resumeAt.reset();
  const bool wantsFiner = scan.finerSide > WINDOW_ICON_SIDE;
  Choice base, finer;
  if (scan.best) base.best = record_of(*scan.best);
  if (scan.finer) finer.best = record_of(*scan.finer);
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
    base.Offer(r, WINDOW_ICON_SIDE);
    if (wantsFiner && r.width <= MAX_FINER_ICON_SIDE && r.height <= MAX_FINER_ICON_SIDE) {
      finer.Offer(r, scan.finerSide);
    }
  }
  if (items.size() - at < 2 && !scan.resumeAt) resume(at);
  if (!base.chosen && !finer.chosen) return;
  if (finer.chosen) scan.finer = pixels_of(items, *finer.chosen);
  IconPixels icon = base.chosen ? std::move(*pixels_of(items, *base.chosen)) : *scan.best;
  icon.finer.clear();
  if (scan.finer && (scan.finer->width > WINDOW_ICON_SIDE || scan.finer->height > WINDOW_ICON_SIDE))
    icon.finer.push_back(scan.finer);
  scan.best = std::make_shared<const IconPixels>(std::move(icon));
}

std::shared_ptr<const IconPixels> with_own_finer(std::shared_ptr<const IconPixels> icon,
                                                 uint32_t finerSide) {
  if (!icon || finerSide <= WINDOW_ICON_SIDE) return icon;
  const bool larger = icon->width > WINDOW_ICON_SIDE || icon->height > WINDOW_ICON_SIDE;
  const bool bounded = icon->width <= MAX_FINER_ICON_SIDE && icon->height <= MAX_FINER_ICON_SIDE;
  if (!larger || !bounded) return icon;
  IconPixels both{icon->width, icon->height, icon->pixels, {icon}};
  return std::make_shared<const IconPixels>(std::move(both));
}

std::optional<IconPixels> choose_icon(std::span<const uint32_t> items, uint32_t finerSide) {
  IconScan scan;
  scan.finerSide = finerSide;
  scan_icon_records(items, 0, 0, scan);
  if (!scan.best) return std::nullopt;
  return *scan.best;
}

}  // namespace os::x11
