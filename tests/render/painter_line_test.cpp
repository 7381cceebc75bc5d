// Tests of os::Painter::DrawLine: exact pixels in every direction, clipping, extreme coordinates
// and the drawing modes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "render/painter.h"
#include "render/surface.h"
#include "surface_fill.h"

namespace {

using os::Color32_s;
using os::Painter;
using os::Point;
using os::Rect;
using os::Surface;
using Pixels = std::set<std::pair<int, int>>;

// Draws single lines on a fresh surface and compares the set of changed pixels with an expected
// set. DrawOne does the drawing and Drawn collects whatever differs from the background. Short
// lines are checked against written-out pixels, longer ones by their properties or against an
// unclipped drawing of the same line. The mode test reads colours directly, since a set of
// positions cannot show them.
const Color32_s kWhite(255, 255, 255);
const Color32_s kRed(255, 0, 0);

// The pixels of the surface that are not the background.
Pixels Drawn(const Surface& s, Color32_s background) {
  // A set forgets order, so a line and its reverse can be compared with the same list. It also
  // hides a pixel drawn twice; the mode test is the one that would notice that.
  Pixels out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (!(s.GetPixel(x, y) == background)) out.insert({x, y});
  return out;
}

Pixels DrawOne(Point from, Point to, const Rect& clip = Rect(0, 0, 19, 19)) {
  Surface s(20, 20);
  Clear(s, kWhite);
  {
    Painter p(s, clip);
    p.DrawLine(from, to, kRed);
  }
  return Drawn(s, kWhite);
}

struct LineCase {
  const char* name;
  Point from, to;
  Pixels want;
};

TEST(PainterLine, SetsExactlyThePixelsOfTheLine) {
  // The longer axis advances one pixel at a time and the other is rounded. In the shallow line y
  // is x * 3 / 8: x = 1 gives 0.375, so row 0, x = 2 gives 0.75, so row 1, and the exact half at x
  // = 4, 1.5, goes on to row 2.
  const LineCase cases[] = {
      {"horizontal",
       {2, 5},
       {9, 5},
       {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}},
      {"horizontal reversed",
       {9, 5},
       {2, 5},
       {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}},
      {"vertical", {4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
      {"vertical reversed", {4, 4}, {4, 1}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
      {"single point", {7, 7}, {7, 7}, {{7, 7}}},
      {"diagonal", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"anti-diagonal", {4, 1}, {1, 4}, {{4, 1}, {3, 2}, {2, 3}, {1, 4}}},
      {"shallow",
       {0, 0},
       {8, 3},
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}}},
      {"steep upward",
       {3, 8},
       {5, 0},
       {{3, 8}, {3, 7}, {4, 6}, {4, 5}, {4, 4}, {4, 3}, {5, 2}, {5, 1}, {5, 0}}},
      {"fractions truncate", {2.9f, 3.99f}, {5.5f, 3.2f}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(DrawOne(c.from, c.to), c.want) << c.name;
}

TEST(PainterLine, SlopedLinesHaveOnePixelPerMajorStepAndBothEnds) {
  for (int ex = 0; ex < 20; ex += 3) {
    for (int ey = 0; ey < 20; ey += 4) {
      // The end points step past column 10 and row 9, so no line here is horizontal, vertical or a
      // single point.
      const Point from(10, 9), to(ex, ey);
      const Pixels got = DrawOne(from, to);
      // Steps along the longer axis; both ends count, so there is one pixel more than steps. From
      // (10, 9) to (0, 0) that is 10 steps and 11 pixels.
      const int major = std::max(std::abs(ex - 10), std::abs(ey - 9));
      EXPECT_EQ(got.size(), size_t(major + 1)) << ex << "," << ey;
      EXPECT_TRUE(got.count({10, 9}));
      EXPECT_TRUE(got.count({ex, ey})) << ex << "," << ey;
    }
  }
}

TEST(PainterLine, ClippingKeepsExactlyThePixelsInsideTheClip) {
  // A square in the middle, two single columns, one that reaches past the surface and one with
  // crossed edges, which must let nothing through.
  const Rect clips[] = {
      {3, 3, 12, 12}, {0, 0, 0, 19}, {5, 0, 5, 19}, {-10, 15, 40, 40}, {8, 8, 7, 7}};
  const std::pair<Point, Point> lines[] = {{{0, 0}, {19, 19}},
                                           {{0, 19}, {19, 2}},
                                           {{1, 0}, {6, 19}},
                                           {{0, 10}, {19, 10}},
                                           {{5, 0}, {5, 19}}};
  for (const Rect& clip : clips) {
    for (const auto& [from, to] : lines) {
      Pixels want;
      // The expectation is the unclipped line with the outside pixels filtered away. Clipping
      // therefore may not change which pixels a slope picks, as it would if the line were simply
      // started afresh from a rounded point on the clip's edge.
      for (auto px : DrawOne(from, to))
        if (px.first >= clip.left && px.first <= clip.right && px.second >= clip.top &&
            px.second <= clip.bottom)
          want.insert(px);
      EXPECT_EQ(DrawOne(from, to, clip), want) << clip.left << "," << clip.top << "," << clip.right;
    }
  }
}

TEST(PainterLine, ExtremeCoordinatesNeverCrashAndStayExact) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A horizontal line far wider than the surface covers exactly its row.
  Pixels row;
  for (int x = 0; x < 20; ++x) row.insert({x, 3});
  EXPECT_EQ(DrawOne({-1e9f, 3}, {1e9f, 3}), row);
  EXPECT_EQ(DrawOne({-inf, 3}, {inf, 3}), row);
  // A NaN in either end drops the whole line, while infinite ends on a row are cut to the surface.
  EXPECT_TRUE(DrawOne({nan, 3}, {5, 3}).empty());
  EXPECT_TRUE(DrawOne({1, 1}, {5, nan}).empty());
  EXPECT_TRUE(DrawOne({-50, -50}, {-10, -3}).empty());
  // Long sloped lines through and past the surface: bounded work, only pixels on the surface.
  EXPECT_FALSE(DrawOne({-3e38f, -1e38f}, {3e38f, 1e38f}).empty());
  // Stepping through this line pixel by pixel from its start would take about 1e30 steps, so it
  // has to be cut to the surface first.
  EXPECT_FALSE(DrawOne({5, -1e30f}, {6, 1e30f}).empty());
  // A clip far outside the surface draws nothing.
  EXPECT_TRUE(DrawOne({0, 0}, {19, 19}, Rect(100, 100, 200, 200)).empty());
  EXPECT_TRUE(DrawOne({0, 0}, {19, 19}, Rect(nan, 0, 19, 19)).empty());
}

struct ModeCase {
  const char* name;
  int mode;
  Color32_s background, color, want;
};

TEST(PainterLine, DrawingModesCombineWithWhatIsThere) {
  // Alpha 51 is 51 / 255 = 0.2, so black over white leaves 255 * 0.8 = 204. Invert subtracts each
  // channel from 255, turning (10, 200, 255) into (245, 55, 0), and takes nothing from the line's
  // own colour.
  const ModeCase cases[] = {
      {"copy writes the colour as given", os::DM_COPY, kWhite, {10, 20, 30, 77}, {10, 20, 30, 77}},
      {"over copies a visible colour", os::DM_OVER, kWhite, {10, 20, 30, 77}, {10, 20, 30, 77}},
      {"over skips alpha 0", os::DM_OVER, kWhite, {10, 20, 30, 0}, kWhite},
      {"blend mixes by alpha", os::DM_BLEND, kWhite, {0, 0, 0, 51}, {204, 204, 204, 255}},
      {"blend of opaque is copy", os::DM_BLEND, {9, 9, 9}, {1, 2, 3, 255}, {1, 2, 3, 255}},
      {"blend of alpha 0 leaves it", os::DM_BLEND, {9, 9, 9}, {1, 2, 3, 0}, {9, 9, 9}},
      {"invert flips rgb, keeps alpha",
       os::DM_INVERT,
       {10, 200, 255, 100},
       kRed,
       {245, 55, 0, 100}},
      {"unknown mode copies", 77, kWhite, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const ModeCase& c : cases) {
    Surface s(6, 3);
    Clear(s, c.background);
    {
      Painter p(s, Rect(0, 0, 5, 2));
      p.SetMode(c.mode);
      p.DrawLine({2, 0}, {5, 0}, c.color);  // a span
      p.DrawLine({0, 1}, {1, 2}, c.color);  // a sloped line
    }
    // The ends of both lines. The two do not share a pixel, so each must have been combined
    // exactly once: inverting twice would bring the background back, and blending twice would
    // darken white past 204.
    for (auto [x, y] : {std::pair{2, 0}, {5, 0}, {0, 1}, {1, 2}})
      EXPECT_EQ(s.GetPixel(x, y), c.want) << c.name << " at " << x << "," << y;
    EXPECT_EQ(s.GetPixel(5, 1), c.background) << c.name;
  }
}

}  // namespace
