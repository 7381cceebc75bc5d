// Geometry value types of the toolkit: Point, IPoint and Rect (inclusive edges).
#pragma once

namespace os {

// A point in view, window or screen coordinates (floats, pixels).
struct Point {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Point() = default;
  constexpr Point(float nx, float ny) : x(nx), y(ny) {}

  constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
  constexpr Point& operator+=(const Point& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Point& operator-=(const Point& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

// An integer point: pixel sizes, screen resolutions.
struct IPoint {
  int x = 0;
  int y = 0;

  constexpr IPoint() = default;
  constexpr IPoint(int nx, int ny) : x(nx), y(ny) {}
  constexpr bool operator==(const IPoint& o) const { return x == o.x && y == o.y; }
};

// A rectangle whose four edges are all inside it: (0, 0, 9, 9) covers 10 x 10 pixels.
// The default rectangle is deliberately empty (left/top 999999, right/bottom -999999) so that
// the union with any real rectangle is that rectangle.
struct Rect {
  float left = 999999.0f;
  float top = 999999.0f;
  float right = -999999.0f;
  float bottom = -999999.0f;

  constexpr Rect() = default;
  constexpr Rect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
  constexpr Rect(const Point& lt, const Point& rb)
      : left(lt.x), top(lt.y), right(rb.x), bottom(rb.y) {}

  constexpr bool IsValid() const { return left <= right && top <= bottom; }
  // Width and height as distances between the edges (a 10-pixel wide rectangle has width 9).
  constexpr float Width() const { return right - left; }
  constexpr float Height() const { return bottom - top; }
  constexpr Point Size() const { return {Width(), Height()}; }
  constexpr Point LeftTop() const { return {left, top}; }
  constexpr Point RightBottom() const { return {right, bottom}; }
  constexpr Rect Bounds() const { return {0.0f, 0.0f, Width(), Height()}; }

  constexpr bool DoIntersect(const Rect& b) const {
    return !(left > b.right || b.left > right || top > b.bottom || b.top > bottom);
  }
  constexpr bool DoIntersect(const Point& p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
  // Adds the four values to left, top, right and bottom.
  constexpr void Resize(float l, float t, float r, float b) {
    left += l;
    top += t;
    right += r;
    bottom += b;
  }
  // Translates the rectangle by (x, y); it does not place it at (x, y).
  constexpr void MoveTo(float x, float y) {
    left += x;
    right += x;
    top += y;
    bottom += y;
  }
  constexpr void MoveTo(const Point& p) { MoveTo(p.x, p.y); }

  constexpr Rect operator+(const Point& p) const {
    return {left + p.x, top + p.y, right + p.x, bottom + p.y};
  }
  constexpr Rect operator-(const Point& p) const {
    return {left - p.x, top - p.y, right - p.x, bottom - p.y};
  }
  // Intersection; invalid when the two do not meet.
  constexpr Rect operator&(const Rect& b) const {
    return {left > b.left ? left : b.left, top > b.top ? top : b.top,
            right < b.right ? right : b.right, bottom < b.bottom ? bottom : b.bottom};
  }
  // Smallest rectangle holding both; an invalid operand contributes nothing.
  constexpr Rect operator|(const Rect& b) const {
    if (!IsValid()) return b;
    if (!b.IsValid()) return *this;
    return {left < b.left ? left : b.left, top < b.top ? top : b.top,
            right > b.right ? right : b.right, bottom > b.bottom ? bottom : b.bottom};
  }
  constexpr bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

}  // namespace os
