// Views drawing into their window: exact pixels, clipping, and what reaches the display.
#include <gtest/gtest.h>

#include "gui_test_support.h"

namespace gui_test {
namespace {

using os::Point;
using os::Rect;
using PixelSet = std::set<std::pair<int, int>>;

// Takes the first set by value, so the caller's set is left alone and the copy can be returned.
PixelSet Union(PixelSet a, const PixelSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The border of the inclusive rectangle.
PixelSet Ring(int x0, int y0, int x1, int y1) {
  // Fills the rectangle and removes everything one pixel in from its edges. Ring(6, 6, 8, 8)
  // starts with 9 pixels and loses only (7, 7).
  PixelSet ring = Block(x0, y0, x1, y1);
  for (const auto& inside : Block(x0 + 1, y0 + 1, x1 - 1, y1 - 1)) ring.erase(inside);
  return ring;
}

struct DrawCase {
  const char* name;
  // Draws in the view's own coordinates, whereas expected is in window coordinates. The two differ
  // by the view's origin, (5, 5).
  std::function<void(ProbeView&)> draw;  // in red, by a view at (5, 5) .. (24, 14)
  PixelSet expected;                     // the red pixels of the window
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const DrawCase& c, std::ostream* os) {
  *os << c.name;
}

// Adds nothing to GuiTest; it only gives these tests a suite name of their own.
class DrawingTest : public GuiTest {};
class DrawCaseTest : public DrawingTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawCaseTest, SetsExactlyTheExpectedPixels) {
  const DrawCase& c = GetParam();
  TestWindow window;  // 40 x 30
  // The colour is set before the case draws, so cases call DrawLine and FillRect without one and
  // still come out red.
  window.AddChild(new ProbeView(Rect(5, 5, 24, 14), [&](ProbeView& v) {
    v.SetFgColor(kRed);
    c.draw(v);
  }));
  window.Show();
  Sync();
  EXPECT_EQ(PixelsOf(*fake, fake->LastId(), kRed, 40, 30), c.expected);
}

// Corners and line ends are inclusive: FillRect(1, 1, 3, 2) covers 3 x 2 pixels, in the window x 6
// to 8 and y 6 to 7. Anything past the view's 20 x 10 area is cut, so the line from (15, 3) to
// (40, 3) ends at window x 24.
INSTANTIATE_TEST_SUITE_P(
    Primitives, DrawCaseTest,
    ::testing::Values(
        DrawCase{"LineBothEnds", [](ProbeView& v) { v.DrawLine(Point(0, 0), Point(4, 0)); },
                 Block(5, 5, 9, 5)},
        DrawCase{"OnePointLineContinuesFromTheLastEnd",
                 [](ProbeView& v) {
                   v.DrawLine(Point(0, 0), Point(4, 0));
                   // Starts at (4, 0), where the line before ended, and so fills window column 9
                   // from y 5 to 8.
                   v.DrawLine(Point(4, 3));
                 },
                 Union(Block(5, 5, 9, 5), Block(9, 5, 9, 8))},
        DrawCase{"OutlineOfFourLines",
                 [](ProbeView& v) {
                   v.DrawLine(Point(1, 1), Point(3, 1));
                   v.DrawLine(Point(3, 3));
                   v.DrawLine(Point(1, 3));
                   // Returns to the starting point; without it the left side of the outline would
                   // stay open.
                   v.DrawLine(Point(1, 1));
                 },
                 Ring(6, 6, 8, 8)},
        DrawCase{"FillRect", [](ProbeView& v) { v.FillRect(Rect(1, 1, 3, 2)); }, Block(6, 6, 8, 7)},
        DrawCase{"ClippedToTheView", [](ProbeView& v) { v.FillRect(Rect(-50, -50, 100, 100)); },
                 Block(5, 5, 24, 14)},
        DrawCase{"LineLeavingTheView", [](ProbeView& v) { v.DrawLine(Point(15, 3), Point(40, 3)); },
                 Block(20, 8, 24, 8)}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(DrawingTest, ChildIsClippedToItsParent) {
  TestWindow window;
  auto* parent = new ProbeView(Rect(10, 10, 19, 19));
  parent->AddChild(
      new ProbeView(Rect(5, 5, 14, 14), [](ProbeView& v) { v.FillRect(v.GetBounds(), kRed); }));
  window.AddChild(parent);
  window.Show();
  Sync();
  // The child sits at (5, 5) in a parent at (10, 10), so it would cover 15 to 24 in the window.
  // The parent ends at 19, which leaves 15 to 19.
  EXPECT_EQ(PixelsOf(*fake, fake->LastId(), kRed, 40, 30), Block(15, 15, 19, 19));
}

TEST_F(DrawingTest, ViewThatPaintsNothingShowsItsParent) {
  TestWindow window;
  // The paint lambda holds this by reference, so a new value shows only where the parent is
  // painted again. That makes green pixels a trace of the second paint.
  os::Color32_s parentColor = kBlue;
  auto* parent = new ProbeView(window.GetBounds(),
                               [&](ProbeView& v) { v.FillRect(v.GetBounds(), parentColor); });
  auto* child = new ProbeView(Rect(10, 10, 19, 14));
  parent->AddChild(child);
  window.AddChild(parent);
  window.Show();
  Sync();
  const os::NativeWindowId id = fake->LastId();
  EXPECT_EQ(PixelsOf(*fake, id, kBlue, 40, 30), Block(0, 0, 39, 29));

  // Marking only the child repaints the parent beneath it, and only there.
  parentColor = kGreen;
  window.RunOnLoop([&] { child->Invalidate(); });
  EXPECT_EQ(PixelsOf(*fake, id, kGreen, 40, 30), Block(10, 10, 19, 14));
  ASSERT_FALSE(parent->updates.empty());
  // The parent starts at the window's origin, so the child's frame is also the update area in the
  // parent's coordinates.
  EXPECT_EQ(parent->updates.back(), Rect(10, 10, 19, 14));
}

TEST_F(DrawingTest, PartialInvalidatePaintsAndPresentsOnlyThatArea) {
  TestWindow window;
  os::Color32_s color = kBlue;
  auto* view =
      new ProbeView(Rect(4, 6, 23, 21), [&](ProbeView& v) { v.FillRect(v.GetBounds(), color); });
  window.AddChild(view);
  // The exact one-element lists compared below require that no update or present from the first
  // showing is left over.
  const os::NativeWindowId id = ShowSettled(window, view);

  color = kRed;
  window.RunOnLoop([&] { view->Invalidate(Rect(2, 3, 5, 7)); });
  // Updates are recorded in view coordinates, presents in window coordinates. With the view at (4,
  // 6), (2, 3, 5, 7) becomes (6, 9, 9, 13).
  EXPECT_EQ(view->updates, std::vector<Rect>{Rect(2, 3, 5, 7)});
  EXPECT_EQ(fake->Get(id).presented, std::vector<Rect>{Rect(6, 9, 9, 13)});
  // The fill of the whole view only reached the update area.
  EXPECT_EQ(PixelsOf(*fake, id, kRed, 40, 30), Block(6, 9, 9, 13));
}

TEST_F(DrawingTest, DrawingOutsidePaintIsPresentedWithoutPaint) {
  TestWindow window;
  auto* view = new ProbeView(Rect(10, 10, 19, 19));
  window.AddChild(view);
  const os::NativeWindowId id = ShowSettled(window, view);

  // The rectangle would cover window x 7 to 13, but the view begins at 10, so both the pixels and
  // the presented area start there.
  window.RunOnLoop([&] { view->FillRect(Rect(-3, 2, 3, 4), kRed); });
  EXPECT_TRUE(view->updates.empty());
  EXPECT_EQ(fake->Get(id).presented, std::vector<Rect>{Rect(10, 12, 13, 14)});
  EXPECT_EQ(PixelsOf(*fake, id, kRed, 40, 30), Block(10, 12, 13, 14));
}

TEST_F(DrawingTest, HiddenViewIsNotPainted) {
  TestWindow window;
  auto* parent = new ProbeView(Rect(0, 0, 19, 19));
  auto* child =
      new ProbeView(Rect(0, 0, 9, 9), [](ProbeView& v) { v.FillRect(v.GetBounds(), kRed); });
  parent->AddChild(child);
  window.AddChild(parent);
  // Only the parent is hidden. The child is never hidden itself, yet it must not be painted
  // either.
  parent->Show(false);
  window.Show();
  Sync();
  EXPECT_TRUE(parent->updates.empty());
  EXPECT_TRUE(child->updates.empty());
  EXPECT_TRUE(PixelsOf(*fake, fake->LastId(), kRed, 40, 30).empty());
}

}  // namespace
}  // namespace gui_test
