// Drawing on surfaces of device scales 1.5 and 2: the mapping of logical pixels onto device
// pixels, and what lines, fills, frames, images and text make of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/device_scale.h"
#include "render/painter.h"
#include "render/surface.h"
#include "surface_fill.h"

namespace {

using os::Color32_s;
using os::DeviceScale;
using os::Painter;
using os::Point;
using os::Rect;
using os::Surface;

const Color32_s kBack(1, 1, 1);
const Color32_s kInk(200, 10, 10);
const Color32_s kOther(10, 200, 10);

// A row (`column` false) or column of the surface as characters: '#' ink, 'o' the other colour,
// '.' the background.
std::string Pixels(const Surface& s, int at, bool column = false) {
  std::string line;
  for (int i = 0; i < (column ? s.Height() : s.Width()); ++i) {
    const Color32_s c = column ? s.GetPixel(at, i) : s.GetPixel(i, at);
    line += c == kInk ? '#' : c == kOther ? 'o' : c == kBack ? '.' : '?';
  }
  return line;
}

std::string Row(const Surface& s, int y) {
  return Pixels(s, y);
}

std::string Column(const Surface& s, int x) {
  return Pixels(s, x, true);
}

struct EdgeCase {
  double scale;
  std::vector<int> edges;  // Edge(0), Edge(1), ...
  int lineWidth;
};

class DeviceScaleEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(DeviceScaleEdges, LogicalPixelsTileTheDevicePixels) {
  const DeviceScale scale(GetParam().scale);
  for (size_t n = 0; n < GetParam().edges.size(); ++n) {
    EXPECT_EQ(scale.Edge(int64_t(n)), GetParam().edges[n]) << "edge " << n;
  }
  EXPECT_EQ(scale.LineWidth(), GetParam().lineWidth);
  // Every device pixel lies in exactly the logical pixel whose cell holds it.
  for (int64_t d = -20; d < 200; ++d) {
    const int n = scale.ToLogical(d);
    EXPECT_LE(scale.Edge(n), d) << d;
    EXPECT_GT(scale.Edge(int64_t{n} + 1), d) << d;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, DeviceScaleEdges,
                         ::testing::Values(EdgeCase{1.0, {0, 1, 2, 3}, 1},
                                           EdgeCase{1.25, {0, 1, 3, 4, 5, 6}, 1},
                                           EdgeCase{1.5, {0, 2, 3, 5, 6, 8}, 1},
                                           EdgeCase{2.0, {0, 2, 4, 6}, 2},
                                           EdgeCase{3.0, {0, 3, 6}, 3}));

TEST(DeviceScaleTest, OddValuesAreTakenAsTheNearestSensibleScale) {
  EXPECT_EQ(DeviceScale(0.0).Factor(), 1.0);
  EXPECT_EQ(DeviceScale(-2.0).Factor(), 1.0);
  EXPECT_EQ(DeviceScale(std::numeric_limits<double>::quiet_NaN()).Factor(), 1.0);
  EXPECT_EQ(DeviceScale(100.0).Factor(), DeviceScale::kMax);
  EXPECT_EQ(DeviceScale(8.0).Edge(int64_t{1} << 40), DeviceScale::kLimit);
  EXPECT_EQ(DeviceScale(1.5).Edge(31), 47);
  EXPECT_EQ(DeviceScale(2.0).Edge(31), 62);
}

std::unique_ptr<Surface> ScaledSurface(int logicalWidth, int logicalHeight, double factor) {
  const DeviceScale scale(factor);
  auto s = std::make_unique<Surface>(scale.Edge(logicalWidth), scale.Edge(logicalHeight));
  s->SetScale(scale);
  Clear(*s, kBack);
  return s;
}

TEST(ScaledPainterTest, LinesAndFillsCoverTheirLogicalPixelsCells) {
  const auto surface = ScaledSurface(6, 4, 1.5);
  Surface& s = *surface;  // 9 x 6 device pixels
  {
    Painter p(s, Rect(0, 0, 5, 3));
    p.DrawLine(Point(1, 1), Point(3, 1), kInk);  // device columns 2..5, row 2
    p.FillRect(Rect(4, 2, 5, 3), kOther);        // device columns 6..8, rows 3..5
  }
  EXPECT_EQ(Row(s, 0), ".........");
  EXPECT_EQ(Row(s, 1), ".........");
  EXPECT_EQ(Row(s, 2), "..####...");
  EXPECT_EQ(Row(s, 3), "......ooo");
  EXPECT_EQ(Row(s, 5), "......ooo");
}

TEST(ScaledPainterTest, ClipIsLogicalAndLandsOnWholeDevicePixels) {
  const auto surface = ScaledSurface(4, 2, 1.5);
  Surface& s = *surface;  // 6 x 3
  {
    Painter p(s, Rect(1, 0, 2, 0));  // device columns 2..4 of rows 0..1
    p.FillRect(Rect(0, 0, 3, 1), kInk);
  }
  EXPECT_EQ(Row(s, 0), "..###.");
  EXPECT_EQ(Row(s, 1), "..###.");
  EXPECT_EQ(Row(s, 2), "......");
}

struct FrameCase {
  double scale;
  std::string column;  // the middle column of a frame on (0, 0, 5, 5), top to bottom
};

class ScaledFrame : public ::testing::TestWithParam<FrameCase> {};

// A raised frame's rings are LineWidth() device pixels each, flush with the device edges of the
// logical rectangle; s = shine, l = light, h = shadow, d = dark, f = fill.
TEST_P(ScaledFrame, RingsAreWholeDevicePixelsFlushWithTheEdges) {
  const DeviceScale scale(GetParam().scale);
  const auto surface = ScaledSurface(6, 6, GetParam().scale);
  Surface& s = *surface;
  const os::FrameColors colors{Color32_s(1, 0, 0), Color32_s(2, 0, 0), Color32_s(3, 0, 0),
                               Color32_s(4, 0, 0), Color32_s(5, 0, 0)};
  {
    Painter p(s, Rect(0, 0, 5, 5));
    p.DrawFrame(Rect(0, 0, 5, 5), os::FRAME_RAISED, colors);
  }
  std::string column;
  for (int y = 0; y < s.Height(); ++y) column += "?slhdf"[s.GetPixel(s.Width() / 2, y).red];
  EXPECT_EQ(column, GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledFrame,
                         ::testing::Values(FrameCase{1.0, "slffhd"}, FrameCase{1.5, "slfffffhd"},
                                           FrameCase{2.0, "ssllffffhhdd"}));

TEST(ScaledPainterTest, ImageIsResampledToTheDevicePixelsItCovers) {
  const auto surface = ScaledSurface(4, 4, 2.0);
  Surface& s = *surface;
  const std::vector<uint32_t> picture(4, kInk.Pack());   // 2 x 2
  const std::vector<uint32_t> finer(16, kOther.Pack());  // 4 x 4, standing for 2 x 2
  {
    Painter p(s, Rect(0, 0, 3, 3));
    p.DrawImage(picture.data(), 2, 2, 2, Point(0, 0));
    p.DrawImage(finer.data(), 4, 4, 4, Point(2, 2), os::IPoint(2, 2));
  }
  EXPECT_EQ(Column(s, 0), "####....");
  EXPECT_EQ(Column(s, 3), "####....");
  EXPECT_EQ(Column(s, 4), "....oooo");
  EXPECT_EQ(Column(s, 7), "....oooo");
}

TEST(ScaledPainterTest, TextIsMeasuredAndDrawnAtTheDeviceResolution) {
  const os::IPoint one = Painter::TextExtent("Terminal", "Sans 9");
  const os::IPoint two = Painter::TextExtent("Terminal", "Sans 9", DeviceScale(2.0));
  // Logical sizes agree within the hinting's rounding of a pixel.
  EXPECT_NEAR(two.x, one.x, 2);
  EXPECT_NEAR(two.y, one.y, 1);

  const auto surface = ScaledSurface(80, 20, 2.0);
  Surface& s = *surface;
  {
    Painter p(s, Rect(0, 0, 79, 19));
    p.DrawText(Rect(0, 0, 79, 19), "Terminal", os::DTF_ALIGN_MIDDLE, kInk, "Sans 9");
  }
  int top = s.Height(), bottom = -1;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      if (!(s.GetPixel(x, y) == kBack)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // 9-point text is about 9 logical pixels from the top of "T" to the foot of "l": at scale 2
  // its ink takes twice that many device rows, centred in the 40 rows.
  EXPECT_GE(bottom - top + 1, 16);
  EXPECT_NEAR((top + bottom) / 2.0, 20.0, 3.0);
}

}  // namespace
