// Tests of os::Painter::FillRect and DrawFrame: covered pixels, clipping and each frame style's
// edge, corner and fill pixels.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "render/painter.h"
#include "render/surface.h"
#include "surface_fill.h"

namespace {

using os::Color32_s;
using os::FrameColors;
using os::Painter;
using os::Rect;
using os::Surface;

// Draws filled rectangles and bevelled frames on small surfaces and compares the result with
// pictures spelled out as rows of characters. Each test clears a surface to kBack, draws through a
// Painter in an inner block and reads the pixels back once that Painter is gone. Picture checks a
// single ink against the background, while Letters tells the frame colours apart.
const Color32_s kBack(1, 1, 1);
const Color32_s kInk(200, 10, 10);

// Rows of the surface as characters: '#' for `ink`, '.' for the background.
std::vector<std::string> Picture(const Surface& s, Color32_s ink) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.Height(); ++y) {
    std::string row;
    // A pixel that is neither ink nor background becomes '?', which no expected picture contains,
    // so a wrong colour fails just as a wrong place does.
    for (int x = 0; x < s.Width(); ++x)
      row += s.GetPixel(x, y) == ink ? '#' : s.GetPixel(x, y) == kBack ? '.' : '?';
    rows.push_back(row);
  }
  return rows;
}

struct FillCase {
  const char* name;
  // Both rectangles include their right and bottom edges: {1, 1, 3, 2} covers three columns and
  // two rows.
  Rect rect, clip;
  std::vector<std::string> want;
};

TEST(PainterFill, FillsTheInclusiveRectangleInsideTheClip) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Rect all(0, 0, 5, 3);
  // Edges lose their fraction before the inclusive fill: 1.7 to 2.9 gives columns 1 and 2, and 0.2
  // to 1.99 gives rows 0 and 1. A left edge beyond the right one, or a NaN edge, must draw
  // nothing.
  const FillCase cases[] = {
      {"inclusive edges", {1, 1, 3, 2}, all, {"......", ".###..", ".###..", "......"}},
      {"fractions truncate",
       {1.7f, 0.2f, 2.9f, 1.99f},
       all,
       {".##...", ".##...", "......", "......"}},
      {"single pixel", {4, 3, 4, 3}, all, {"......", "......", "......", "....#."}},
      {"clipped", {0, 0, 5, 3}, {2, 1, 3, 2}, {"......", "..##..", "..##..", "......"}},
      {"beyond the surface", {-1e9f, 2, 1e9f, 1e9f}, all, {"......", "......", "######", "######"}},
      {"crossed edges", {3, 1, 1, 2}, all, {"......", "......", "......", "......"}},
      {"NaN edge", {0, 0, nan, 3}, all, {"......", "......", "......", "......"}},
      {"default (empty) rectangle", Rect(), all, {"......", "......", "......", "......"}},
  };
  for (const FillCase& c : cases) {
    Surface s(6, 4);
    Clear(s, kBack);
    {
      Painter p(s, c.clip);
      p.FillRect(c.rect, kInk);
    }
    EXPECT_EQ(Picture(s, kInk), c.want) << c.name;
  }
}

// Distinct colours, so that each pixel tells which one drew it.
const FrameColors kColors{
    {250, 250, 250}, {200, 200, 200}, {100, 100, 100}, {30, 30, 30}, {150, 0, 150}};

// Works backwards from a pixel to the member of kColors that drew it, which needs those colours
// and kBack to stay different from one another.
char Letter(Color32_s c) {
  if (c == kColors.shine) return 'S';
  if (c == kColors.light) return 'L';
  if (c == kColors.shadow) return 'D';  // D for darker
  if (c == kColors.dark) return 'K';    // K for black
  if (c == kColors.fill) return 'f';
  if (c == kBack) return '.';
  return '?';
}

std::vector<std::string> Letters(const Surface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.Height(); ++y) {
    std::string row;
    for (int x = 0; x < s.Width(); ++x) row += Letter(s.GetPixel(x, y));
    rows.push_back(row);
  }
  return rows;
}

struct FrameCase {
  const char* name;
  uint32_t style;
  Rect rect;
  std::vector<std::string> want;
};

TEST(PainterFrame, EachStyleDrawsItsRingsAndFill) {
  using namespace os;
  // Six columns by five rows, set one pixel in from the edges of the 8 x 7 surface, so that
  // drawing outside the rectangle shows up.
  const Rect r(1, 1, 6, 5);
  // In the raised and recessed looks the bottom and right colour owns the shared corners: raised
  // starts with SSSSSK and ends with a row of K. That is why a frame one pixel wide or high takes
  // just that colour. In the last case the rectangle starts at -2, so surface pixel (0, 0) is the
  // third one in, past both rings, and shows fill.
  const FrameCase cases[] = {
      {"raised",
       FRAME_RAISED,
       r,
       {"........", ".SSSSSK.", ".SLLLDK.", ".SLffDK.", ".SDDDDK.", ".KKKKKK.", "........"}},
      {"no look bit draws raised",
       0,
       r,
       {"........", ".SSSSSK.", ".SLLLDK.", ".SLffDK.", ".SDDDDK.", ".KKKKKK.", "........"}},
      {"recessed",
       FRAME_RECESSED,
       r,
       {"........", ".DDDDDS.", ".DKKKLS.", ".DKffLS.", ".DLLLLS.", ".SSSSSS.", "........"}},
      {"raised thin",
       FRAME_RAISED | FRAME_THIN,
       r,
       {"........", ".SSSSSK.", ".SffffK.", ".SffffK.", ".SffffK.", ".KKKKKK.", "........"}},
      {"recessed thin",
       FRAME_RECESSED | FRAME_THIN,
       r,
       {"........", ".DDDDDS.", ".DffffS.", ".DffffS.", ".DffffS.", ".SSSSSS.", "........"}},
      {"flat",
       FRAME_FLAT | FRAME_RAISED,
       r,
       {"........", ".DDDDDD.", ".DffffD.", ".DffffD.", ".DffffD.", ".DDDDDD.", "........"}},
      {"transparent keeps the inside",
       FRAME_RAISED | FRAME_TRANSPARENT,
       r,
       {"........", ".SSSSSK.", ".SLLLDK.", ".SL..DK.", ".SDDDDK.", ".KKKKKK.", "........"}},
      {"one pixel wide",
       FRAME_RAISED,
       {3, 1, 3, 4},
       {"........", "...K....", "...K....", "...K....", "...K....", "........", "........"}},
      {"one pixel high",
       FRAME_RAISED,
       {2, 2, 5, 2},
       {"........", "........", "..KKKK..", "........", "........", "........", "........"}},
      {"two by two",
       FRAME_RECESSED,
       {2, 2, 3, 3},
       {"........", "........", "..DS....", "..SS....", "........", "........", "........"}},
      {"clipped by the surface",
       FRAME_RAISED,
       {-2, -2, 3, 3},
       {"ffDK....", "ffDK....", "DDDK....", "KKKK....", "........", "........", "........"}},
  };
  for (const FrameCase& c : cases) {
    Surface s(8, 7);
    Clear(s, kBack);
    {
      Painter p(s, Rect(0, 0, 7, 6));
      p.DrawFrame(c.rect, c.style, kColors);
    }
    EXPECT_EQ(Letters(s), c.want) << c.name;
  }
}

TEST(PainterFrame, FollowsThePainterClipAndMode) {
  Surface s(8, 7);
  Clear(s, kBack);
  {
    // The clip ends at column 3, which cuts off columns 4 to 6 of the frame and with them its
    // right-hand rings.
    Painter p(s, Rect(0, 0, 3, 6));
    p.SetMode(os::DM_OVER);
    FrameColors hidden = kColors;
    hidden.fill = Color32_s(9, 9, 9, 0);  // DM_OVER skips a colour of alpha 0
    p.DrawFrame(Rect(1, 1, 6, 5), os::FRAME_RAISED, hidden);
  }
  // Pixel (3, 3) lies inside both rings and would show fill; it stays background because the fill
  // has alpha 0.
  const std::vector<std::string> want = {"........", ".SSS....", ".SLL....", ".SL.....",
                                         ".SDD....", ".KKK....", "........"};
  EXPECT_EQ(Letters(s), want);
}

}  // namespace
