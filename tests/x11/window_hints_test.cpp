// Geometry and strut rules of the X11 backend's window hints.
#include <gtest/gtest.h>

#include "backends/x11/display/window_hints.h"

namespace os::x11 {
namespace {

// Checks, by tables of frames and expected numbers, the arithmetic that turns a toolkit rectangle
// into an X position and size, and a dock's geometry into the screen edge it reserves. Frames
// include their right and bottom edges, so 0 to 1023 is 1024 pixels wide. The rows run in one loop
// with EXPECT, so a bad row does not hide the next.
TEST(XGeometry, InclusiveFramesBecomeXSizesAndEmptyFramesOnePixel) {
  struct Case {
    Rect frame;
    XGeometry expected;
  } cases[] = {
      {Rect(0, 737, 1023, 767), {0, 737, 1024, 31}},
      {Rect(10.5f, 20.0f, 19.5f, 20.0f), {10, 20, 10, 1}},
      {Rect(), {0, 0, 1, 1}},                              // the toolkit's empty default
      {Rect(5, 5, 4, 9), {0, 0, 1, 1}},                    // right before left
      {Rect(-1e9f, 0, 1e9f, 10), {-32768, 0, 32767, 11}},  // clamped to X's range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(x_geometry(c.frame), c.expected) << c.frame.left << "," << c.frame.top;
  }
}

// The expected numbers scale the far edge, then take the scaled size off it, halves rounding up:
// at 1.5 the strip ends at 1152 and is 46.5, so 47, high, which puts its top at 1105.
TEST(XGeometry, AtAScaleTheFarEdgesLandWhereTheLogicalOnesDo) {
  struct Case {
    double scale;
    Rect frame;
    XGeometry expected;
  } cases[] = {
      // The strip along the bottom of a 1024 x 768 logical screen.
      {2.0, Rect(0, 737, 1023, 767), {0, 1474, 2048, 62}},
      {1.5, Rect(0, 737, 1023, 767), {0, 1105, 1536, 47}},
      // A menu: its far edge at Edge(right + 1), its side Edge(width).
      {1.5, Rect(101, 11, 110, 20), {152, 17, 15, 15}},
      {1.5, Rect(-1e9f, 0, 1e9f, 10), {-32768, 0, 32767, 17}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(x_geometry(c.frame, DeviceScale(c.scale)), c.expected)
        << c.scale << ": " << c.frame.left << "," << c.frame.top;
  }
}

// A Strut lists left, right, top and bottom, then a start and an inclusive end for each. The depth
// counts from the screen's edge: a dock at y 750 reserves 768 - 750 = 18, not its height of 31.
TEST(DockStrut, ReservesTheEdgeTheDockLiesAlong) {
  const IPoint screen(1024, 768);
  struct Case {
    const char* what;
    XGeometry dock;
    Strut expected;
  } cases[] = {
      {"bottom strip", {0, 737, 1024, 31}, {0, 0, 0, 31, 0, 0, 0, 0, 0, 0, 0, 1023}},
      {"bottom strip, part width", {100, 700, 200, 68}, {0, 0, 0, 68, 0, 0, 0, 0, 0, 0, 100, 299}},
      {"top strip", {0, 0, 1024, 24}, {0, 0, 24, 0, 0, 0, 0, 0, 0, 1023, 0, 0}},
      {"left column", {0, 0, 40, 768}, {40, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0}},
      {"right column", {984, 10, 40, 700}, {0, 40, 0, 0, 0, 0, 10, 709, 0, 0, 0, 0}},
      {"partly above the screen", {0, -10, 1024, 31}, {0, 0, 21, 0, 0, 0, 0, 0, 0, 1023, 0, 0}},
      {"below the screen", {0, 800, 1024, 31}, {}},
      {"sticking out at the bottom", {0, 750, 1024, 31}, {0, 0, 0, 18, 0, 0, 0, 0, 0, 0, 0, 1023}},
  };
  for (const Case& c : cases) EXPECT_EQ(dock_strut(c.dock, screen), c.expected) << c.what;
}

}  // namespace
}  // namespace os::x11
