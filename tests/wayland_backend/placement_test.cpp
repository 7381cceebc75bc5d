// The Wayland display's pure rules: the output it chooses and its logical size, a dock frame as
// layer-surface placement, toolkit rectangles as whole pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "backends/wayland/display/dock_placement.h"
#include "backends/wayland/display/output_choice.h"
#include "backends/wayland/display/pixel_area.h"
#include "backends/wayland/display/protocols.h"

namespace os::wayland {
namespace {

// An output with the fields most cases share; position and logical size stay at their defaults for
// a test to set afterwards. With done false it stands for an output not yet completely described.
OutputInfo output(std::string name, int w, int h, int scale = 1, int transform = 0,
                  bool done = true) {
  return OutputInfo{0, std::move(name), w, h, scale, transform, done};
}

// The rules in order of precedence: an incomplete output has no size, a full xdg_output size comes
// next, and otherwise the mode counts, its sides swapped by a quarter turn and divided by the
// scale, rounding up: 1025 / 2 = 512.5 becomes 513. A valid mode never shrinks below one pixel,
// however large the scale.
TEST(OutputChoice, LogicalSizeIsXdgOutputsElseTheModeTurnedAndScaled) {
  struct Case {
    OutputInfo o;
    IPoint size;
  } cases[] = {
      {output("A", 1024, 768), {1024, 768}},
      {output("A", 1024, 768, 1, WL_OUTPUT_TRANSFORM_90), {768, 1024}},
      {output("A", 1024, 768, 1, WL_OUTPUT_TRANSFORM_FLIPPED_270), {768, 1024}},
      {output("A", 1024, 768, 1, WL_OUTPUT_TRANSFORM_180), {1024, 768}},
      {output("A", 3840, 2160, 2), {1920, 1080}},
      {output("A", 1025, 769, 2), {513, 385}},   // a partial pixel is still covered
      {output("A", 1024, 768, 0), {1024, 768}},  // a hostile scale counts as 1
      {output("A", 1024, 768, 1, 0, false), {0, 0}},
      {output("A", -5, 768), {0, 0}},
      // xdg_output's size wins: at a fractional scale wl_output.scale is a whole number.
      {[] {
         // The mode alone would give 1536 / 2 = 768 by 1152 / 2 = 576; the told size, a scale of
         // 1.5, must replace it.
         OutputInfo o = output("A", 1536, 1152, 2);
         o.logicalWidth = 1024;
         o.logicalHeight = 768;
         return o;
       }(),
       {1024, 768}},
      {[] {
         // The same sizes on an incomplete output: done is decided before the logical size is
         // looked at.
         OutputInfo o = output("A", 1536, 1152, 2, 0, false);
         o.logicalWidth = 1024;
         o.logicalHeight = 768;
         return o;
       }(),
       {0, 0}},
      {[] {
         OutputInfo o = output("A", 1536, 1152, 2);
         o.logicalWidth = 1024;  // half told: the mode's size stands
         return o;
       }(),
       {768, 576}},
      // A hostile compositor's sizes and scale are bounded, with no overflow on the way.
      {output("A", INT32_MAX, INT32_MAX), {MAX_OUTPUT_EXTENT, MAX_OUTPUT_EXTENT}},
      {output("A", INT32_MAX, 768, INT32_MAX), {1, 1}},
      {[] {
         // The bound holds for the told logical size too, not just for one worked out from the
         // mode.
         OutputInfo o = output("A", 1024, 768);
         o.logicalWidth = INT32_MAX;
         o.logicalHeight = INT32_MAX;
         return o;
       }(),
       {MAX_OUTPUT_EXTENT, MAX_OUTPUT_EXTENT}},
  };
  for (const Case& c : cases) {
    const IPoint size = logical_size(c.o);
    EXPECT_EQ(size.x, c.size.x) << c.o.modeWidth << "x" << c.o.modeHeight << " t" << c.o.transform;
    EXPECT_EQ(size.y, c.size.y) << c.o.modeWidth << "x" << c.o.modeHeight << " t" << c.o.transform;
  }
}

// Each output is a monitor at its place with its logical size; one placed or sized beyond any
// desktop by a hostile compositor is kept within MAX_OUTPUT_EXTENT rather than overflowing.
TEST(OutputChoice, OutputsAsMonitorsAtTheirPlaces) {
  // The unnamed second output gets a name made up for it, and the incomplete third gets no
  // monitor, so four outputs make three entries, in their order.
  std::vector<OutputInfo> outputs = {output("DP-1", 1024, 768), output("", 800, 600),
                                     output("DP-3", 640, 480, 1, 0, false),
                                     output("DP-4", INT32_MAX, INT32_MAX)};
  outputs[1].x = -800;
  outputs[1].y = 100;
  outputs[3].x = INT32_MAX;
  outputs[3].y = INT32_MIN;
  // A monitor's Rect includes its last pixel, so right is x + width - 1: -800 + 800 - 1 = -1. For
  // DP-4 position and size are both bounded to far, which puts its right edge at 2 * far - 1 and
  // its bottom at -far + far - 1 = -1.
  const float far = float(MAX_OUTPUT_EXTENT);
  const std::vector<MonitorInfo> expected = {
      {"DP-1", Rect(0, 0, 1023, 767)},
      {"output-1", Rect(-800, 100, -1, 699)},
      {"DP-4", Rect(far, -far, 2 * far - 1, -1)},
  };
  EXPECT_EQ(output_monitors(outputs), expected);
}

// An incomplete output is passed over even when it is asked for by name: DP-1 falls back to index
// 1, the first complete one, and is reported missing. An empty name asks for no output in
// particular, so nothing is missing.
TEST(OutputChoice, TheNamedOutputOrTheFirstCompleteOne) {
  const std::vector<OutputInfo> outputs = {output("DP-1", 800, 600, 1, 0, false),
                                           output("DP-2", 1024, 768),
                                           output("HDMI-A-1", 1920, 1080)};
  struct Case {
    std::string wanted;
    int chosen;
    bool missing;
  } cases[] = {
      {"", 1, false},     {"HDMI-A-1", 2, false},
      {"DP-2", 1, false}, {"DP-1", 1, true},  // not complete yet
      {"VGA-1", 1, true},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so the check below fails if choose_output leaves
    // the flag unwritten.
    bool missing = !c.missing;
    EXPECT_EQ(choose_output(outputs, c.wanted, missing), c.chosen) << c.wanted;
    EXPECT_EQ(missing, c.missing) << c.wanted;
  }
  bool missing = false;
  // With no complete output there is nothing to fall back to, and the index is -1.
  EXPECT_EQ(choose_output({output("A", 1, 1, 1, 0, false)}, "", missing), -1);
  EXPECT_EQ(choose_output({}, "A", missing), -1);
  EXPECT_TRUE(missing);
}

// A placement is the anchors, width, height and exclusive zone. A side of 0 leaves the length to
// the compositor, which stretches the surface between the two opposite edges it is anchored to; it
// is used when the strip covers the whole side, while a shorter strip keeps its own length, such
// as 500 or 300. The zone is the strip's depth: 31 for a row, 40 for a column.
TEST(DockPlacement, AStripLiesAlongTheNearerEdgeWithAZoneAsDeepAsItself) {
  constexpr uint32_t L = ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT, R = ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT,
                     T = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP, B = ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM;
  // The frames below touch its edges: 737 + 31 = 768 is the bottom and 984 + 40 = 1024 the right.
  const IPoint screen(1024, 768);
  struct Case {
    const char* what;
    FrameGeometry frame;
    DockPlacement placement;
  } cases[] = {
      {"the bottom rule", {0, 737, 1024, 31}, {B | L | R, 0, 31, 31}},
      {"along the top", {0, 0, 1024, 31}, {T | L | R, 0, 31, 31}},
      {"part of the width", {100, 737, 500, 31}, {B | L | R, 500, 31, 31}},
      {"wider than the screen", {-10, 737, 2000, 31}, {B | L | R, 0, 31, 31}},
      {"a column on the left", {0, 0, 40, 768}, {L | T | B, 40, 0, 40}},
      {"a short column on the right", {984, 100, 40, 300}, {R | T | B, 40, 300, 40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dock_placement(c.frame, {0, 0, screen.x, screen.y}), c.placement) << c.what;
  }
}

// A strip at the bottom of an output anywhere in the compositor's space lies along that output's
// bottom edge, across its width.
TEST(DockPlacement, TheBottomRuleOnAnOutputAwayFromTheOrigin) {
  constexpr uint32_t L = ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT, R = ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT,
                     B = ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM;
  const FrameGeometry outputs[] = {
      {1920, 0, 1280, 720},   // beside another
      {0, 1080, 1280, 720},   // below another
      {0, -720, 1280, 720},   // above another
      {-1280, 0, 1280, 720},  // left of another
      {-1280, -720, 1280, 720},
  };
  for (const FrameGeometry& o : outputs) {
    // Built from the output's own origin: the output at y = -720 has its strip at -720 + 720 - 31
    // = -31. The expected placement is the same for each output, since anchors are relative to the
    // output and not to the compositor's space.
    const FrameGeometry strip{o.x, o.y + o.height - 31, o.width, 31};
    EXPECT_EQ(dock_placement(strip, o), (DockPlacement{B | L | R, 0, 31, 31}))
        << "an output at " << o.x << "," << o.y;
  }
}

// Corners are inclusive, so an area of 100 by 31 ends at 99 and 30. The near edges round down and
// the far ones up: 0.5 to 8.2 covers 0 to 9. What lies wholly outside, is inverted or holds a NaN
// comes out empty.
TEST(PixelArea, RectanglesRoundOutwardsAndStayInside) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Rect area;
    PixelArea pixels;
  } cases[] = {
      {Rect(0, 0, 9, 9), {0, 0, 9, 9}},
      {Rect(0.5f, 0.5f, 8.5f, 8.2f), {0, 0, 9, 9}},
      {Rect(-5, -5, 200, 200), {0, 0, 99, 30}},
      {Rect(-inf, -inf, inf, inf), {0, 0, 99, 30}},
      {Rect(nan, 0, 10, 10), {}},  // not a valid rectangle
      {Rect(200, 0, 300, 10), {}},
      {Rect(5, 5, 4, 4), {}},
  };
  for (const Case& c : cases) {
    const PixelArea a = pixel_area(c.area, 100, 31);
    EXPECT_EQ(a.Empty(), c.pixels.Empty()) << c.area.left << "," << c.area.top;
    // The corners of an empty area carry no meaning, so only its emptiness is compared.
    if (a.Empty()) continue;
    EXPECT_EQ(a.x0, c.pixels.x0);
    EXPECT_EQ(a.y0, c.pixels.y0);
    EXPECT_EQ(a.x1, c.pixels.x1);
    EXPECT_EQ(a.y1, c.pixels.y1);
  }
  // The union is the box around both areas, the gap between them included: 0 to 7 is 8 wide and 0
  // to 8 is 9 high.
  const PixelArea joined = PixelArea{0, 0, 1, 1} | PixelArea{5, 6, 7, 8};
  EXPECT_EQ(joined.Width(), 8);
  EXPECT_EQ(joined.Height(), 9);
  // An empty area adds nothing to a union, so one can be gathered starting from PixelArea{}.
  EXPECT_EQ((PixelArea{} | PixelArea{2, 2, 3, 3}).x0, 2);
}

// Both edges round down here, unlike pixel_area, and the last pixel counts: 10.7 to 20.1 gives 20
// - 10 + 1 = 11, and 5.2 to 6.9 gives 6 - 5 + 1 = 2. An inverted frame gives the default geometry,
// and a huge one is bounded before it can overflow an int.
TEST(FrameGeometry, FramesBecomeWholePixelsOfAtLeastOne) {
  EXPECT_EQ(frame_geometry(Rect(0, 737, 1023, 767)), (FrameGeometry{0, 737, 1024, 31}));
  EXPECT_EQ(frame_geometry(Rect(10.7f, 5.2f, 20.1f, 6.9f)), (FrameGeometry{10, 5, 11, 2}));
  EXPECT_EQ(frame_geometry(Rect(5, 5, 4, 4)), FrameGeometry{});
  EXPECT_EQ(frame_geometry(Rect(0, 0, 1e30f, 1e30f)), (FrameGeometry{0, 0, 32767, 32767}));
}

}  // namespace
}  // namespace os::wayland
