// Pixel arithmetic of the layout nodes: cleaning sizes, axes, and sharing space among children.
#include "gui/layout_sizes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "gui/size_limits.h"

namespace os::layout {

namespace {

// Weights beyond this are taken as this, so that sums of weights stay finite.
constexpr float kMaxWeight = 1e9f;

// Coordinates are kept within +-SIZE_UNLIMITED: every whole pixel in that range is exact in a
// float, so frames handed back to views are exact too.
int64_t ToPixel(float coordinate) {
  if (std::isnan(coordinate)) return 0;
  return std::llround(std::clamp(coordinate, -SIZE_UNLIMITED, SIZE_UNLIMITED));
}

int64_t BorderPixels(float border) {
  return std::llround(CleanSize(border));
}

// Splits `total` pixels in proportion to `shares`, none beyond its cap, by largest remainder:
// every child first gets the whole pixels of its share, and the pixels that rounding down left
// over go, one each, to the children with the largest fractions (the earlier child on a tie).
// The result sums to `total` whenever the caps allow it.
std::vector<int64_t> Apportion(int64_t total, const std::vector<double>& shares,
                               const std::vector<int64_t>& caps) {
  const size_t n = shares.size();
  std::vector<int64_t> result(n, 0);
  const double sum = std::accumulate(shares.begin(), shares.end(), 0.0);
  if (total <= 0 || !(sum > 0.0)) return result;

  std::vector<double> fraction(n, 0.0);
  int64_t left = total;
  for (size_t i = 0; i < n; ++i) {
    const double exact = static_cast<double>(total) * shares[i] / sum;
    const double whole = std::floor(exact);
    result[i] = std::clamp(static_cast<int64_t>(whole), int64_t{0}, caps[i]);
    fraction[i] = exact - whole;
    left -= result[i];
  }

  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return fraction[a] > fraction[b]; });
  // Floating-point rounding can leave the whole parts a pixel off in either direction; the
  // passes below correct that as well as hand out the remainders.
  bool moved = true;
  while (left != 0 && moved) {
    moved = false;
    if (left > 0) {
      for (size_t i : order) {
        if (left == 0) break;
        if (result[i] < caps[i]) {
          ++result[i];
          --left;
          moved = true;
        }
      }
    } else {
      for (auto it = order.rbegin(); it != order.rend() && left != 0; ++it) {
        if (result[*it] > 0) {
          --result[*it];
          ++left;
          moved = true;
        }
      }
    }
  }
  return result;
}

// Too little room for the minima: the largest of them are cut down to one common length, the
// longest that lets everything fit, while the smaller ones stay whole. A fixed button next to a
// part that wants all the room keeps its size, and many equal parts shrink alike.
std::vector<int64_t> CutDown(int64_t available, const std::vector<int64_t>& minima) {
  const size_t n = minima.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return minima[a] < minima[b]; });
  std::vector<int64_t> sizes(n, 0);
  int64_t left = available;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = order[k];
    const auto count = static_cast<int64_t>(n - k);
    if (minima[i] * count <= left) {
      sizes[i] = minima[i];
      left -= minima[i];
      continue;
    }
    // This minimum and all larger ones exceed an equal share of what is left: those children
    // share it equally, the earlier ones taking the odd pixels.
    std::vector<size_t> cut(order.begin() + static_cast<std::ptrdiff_t>(k), order.end());
    std::sort(cut.begin(), cut.end());
    std::vector<int64_t> caps;
    for (size_t j : cut) caps.push_back(minima[j]);
    const std::vector<int64_t> shares = Apportion(left, std::vector<double>(cut.size(), 1.0), caps);
    for (size_t j = 0; j < cut.size(); ++j) sizes[cut[j]] = shares[j];
    break;
  }
  return sizes;
}

}  // namespace

float CleanSize(float size) {
  if (!(size > 0.0f)) return 0.0f;
  return std::min(size, SIZE_UNLIMITED);
}

Point CleanSize(const Point& size) {
  return {CleanSize(size.x), CleanSize(size.y)};
}

float CleanWeight(float weight) {
  if (!(weight > 0.0f)) return 0.0f;
  return std::min(weight, kMaxWeight);
}

PixelBox PixelBox::FromRect(const Rect& rect) {
  PixelBox box;
  box.x = ToPixel(rect.left);
  box.y = ToPixel(rect.top);
  box.w = std::max<int64_t>(0, ToPixel(rect.right) - box.x + 1);
  box.h = std::max<int64_t>(0, ToPixel(rect.bottom) - box.y + 1);
  return box;
}

Rect PixelBox::ToRect() const {
  return Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w - 1),
              static_cast<float>(y + h - 1));
}

PixelBox PixelBox::Inset(const Rect& borders) const {
  const int64_t left = BorderPixels(borders.left);
  const int64_t top = BorderPixels(borders.top);
  PixelBox inner;
  inner.x = x + left;
  inner.y = y + top;
  inner.w = std::max<int64_t>(0, w - left - BorderPixels(borders.right));
  inner.h = std::max<int64_t>(0, h - top - BorderPixels(borders.bottom));
  return inner;
}

void PixelBox::SetSpan(Axis axis, int64_t start, int64_t length) {
  if (axis == Axis::Horizontal) {
    x = start;
    w = length;
  } else {
    y = start;
    h = length;
  }
}

Want MakeWant(float smallest, float largest, float weight) {
  Want want;
  want.min = static_cast<int64_t>(std::ceil(CleanSize(smallest)));
  want.max = std::max(want.min, static_cast<int64_t>(std::floor(CleanSize(largest))));
  want.weight = CleanWeight(weight);
  return want;
}

std::vector<int64_t> ShareAlong(int64_t available, const std::vector<Want>& wants) {
  available = std::max<int64_t>(0, available);
  std::vector<int64_t> sizes;
  int64_t minimumSum = 0;
  for (const Want& want : wants) {
    sizes.push_back(want.min);
    minimumSum += want.min;
  }

  if (minimumSum >= available) return CutDown(available, sizes);

  // Hand the rest out by weight. A child whose share would carry it past its maximum is set to
  // its maximum and leaves the round; the others share what is left again, until the space is
  // gone or every growing child is at its maximum.
  int64_t left = available - minimumSum;
  std::vector<size_t> growing;
  for (size_t i = 0; i < wants.size(); ++i) {
    if (wants[i].weight > 0.0f && wants[i].max > wants[i].min) growing.push_back(i);
  }
  while (left > 0 && !growing.empty()) {
    double weightSum = 0.0;
    for (size_t i : growing) weightSum += wants[i].weight;
    std::vector<size_t> stillGrowing;
    int64_t taken = 0;
    for (size_t i : growing) {
      const int64_t room = wants[i].max - sizes[i];
      if (static_cast<double>(left) * wants[i].weight / weightSum >= room) {
        sizes[i] = wants[i].max;
        taken += room;
      } else {
        stillGrowing.push_back(i);
      }
    }
    if (stillGrowing.size() == growing.size()) {
      // Nobody reaches a maximum: the whole rest is shared in one go.
      std::vector<double> shares;
      std::vector<int64_t> rooms;
      for (size_t i : growing) {
        shares.push_back(wants[i].weight);
        rooms.push_back(wants[i].max - sizes[i]);
      }
      const std::vector<int64_t> extra = Apportion(left, shares, rooms);
      for (size_t k = 0; k < growing.size(); ++k) sizes[growing[k]] += extra[k];
      break;
    }
    left -= taken;
    growing = std::move(stillGrowing);
  }
  return sizes;
}

Span PlaceAcross(int64_t start, int64_t available, int64_t max) {
  available = std::max<int64_t>(0, available);
  const int64_t length = std::clamp<int64_t>(max, 0, available);
  return {start + (available - length) / 2, length};
}

}  // namespace os::layout
