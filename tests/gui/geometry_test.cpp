// View geometry: resize masks, coordinate conversion, and window frames.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "gui_test_support.h"

namespace gui_test {
namespace {

using os::Point;
using os::Rect;

// One resize of a parent and the child frame it must lead to. Rect edges are inclusive pixels, so
// (10, 10, 19, 19) is 10 x 10. As the cases below use the mask, 0x1 is left, 0x2 right, 0x4 top
// and 0x8 bottom.
struct ResizeCase {
  const char* name;
  Rect parentBefore;
  Rect parentAfter;
  Rect childBefore;
  uint32_t mask;
  Rect childAfter;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ResizeCase& c, std::ostream* os) {
  *os << c.name;
}

class ResizeMaskTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeMaskTest, ChildFollowsItsParentByItsMask) {
  const ResizeCase& c = GetParam();
  os::View parent(c.parentBefore, "parent");
  auto* child = new os::View(c.childBefore, "child", c.mask);
  // Starts out exactly as large as the child, so any difference after the resize means the child
  // did not pass its new size on.
  auto* grandchild = new os::View(child->GetBounds(), "grandchild", os::CF_FOLLOW_ALL);
  child->AddChild(grandchild);
  parent.AddChild(child);
  // The whole tree is linked before this call, so a single SetFrame on the parent has to reach
  // both levels.
  parent.SetFrame(c.parentAfter);
  EXPECT_EQ(child->GetFrame(), c.childAfter);
  // A view that follows every edge keeps covering a parent that was resized.
  EXPECT_EQ(grandchild->GetFrame(), child->GetBounds());
}

// The parent grows by 20 across and 10 down.
constexpr Rect kBefore(0, 0, 99, 49);
constexpr Rect kAfter(0, 0, 119, 59);
// Lies 80 pixels from the right edge and 30 from the bottom edge of kBefore; an edge that follows
// right or bottom keeps that distance.
constexpr Rect kChild(10, 10, 19, 19);

// Following only the far edge moves the child, following both edges of an axis stretches it. With
// the parent 20 wider, mask 0x2 shifts left 10 to 30 and right 19 to 39, while 0x3 leaves left at
// 10 and moves only right to 39. Down works alike with the 10 extra rows: 0x8 turns 10..19 into
// 20..29.
INSTANTIATE_TEST_SUITE_P(
    Masks, ResizeMaskTest,
    ::testing::Values(
        ResizeCase{"AllEdgesFollowExactly", kBefore, kAfter, kChild, 0xF, Rect(10, 10, 39, 29)},
        ResizeCase{"LeftTopStaysFixed", kBefore, kAfter, kChild, 0x5, kChild},
        ResizeCase{"NoneStaysFixed", kBefore, kAfter, kChild, 0x0, kChild},
        ResizeCase{"RightMovesAlong", kBefore, kAfter, kChild, 0x2, Rect(30, 10, 39, 19)},
        ResizeCase{"BottomMovesAlong", kBefore, kAfter, kChild, 0x8, Rect(10, 20, 19, 29)},
        ResizeCase{"LeftRightStretchesAcross", kBefore, kAfter, kChild, 0x3, Rect(10, 10, 39, 19)},
        ResizeCase{"ShrinkingFollowsToo", kAfter, kBefore, Rect(10, 10, 39, 29), 0xF, kChild},
        // A view made with an empty frame's bounds covers its parent once the parent is placed.
        ResizeCase{"FromTheEmptyFrame", Rect(), Rect(0, 0, 899, 30), Rect().Bounds(), 0xF,
                   Rect(0, 0, 899, 30)}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST_F(GuiTest, ConvertsBetweenViewWindowAndScreen) {
  TestWindow window(Rect(100, 200, 199, 249));
  auto* parent = new os::View(Rect(10, 20, 59, 49), "parent");
  auto* child = new os::View(Rect(5, 5, 24, 14), "child");
  parent->AddChild(child);
  window.AddChild(parent);
  // Each level adds its left top: 1 + 5 + 10 = 16 across and 2 + 5 + 20 = 27 down. The screen
  // point adds the window's (100, 200) to that.
  EXPECT_EQ(child->ConvertToWindow(Point(1, 2)), Point(16, 27));
  EXPECT_EQ(child->ConvertToScreen(Point(1, 2)), Point(116, 227));
  EXPECT_EQ(child->ConvertFromScreen(Point(116, 227)), Point(1, 2));
  EXPECT_EQ(child->ConvertToScreen(Rect(0, 0, 3, 3)), Rect(115, 225, 118, 228));
  // The window moves; the views go with it.
  window.SetFrame(Rect(0, 700, 99, 749), false);
  EXPECT_EQ(child->ConvertToScreen(Point(1, 2)), Point(16, 727));
}

TEST_F(GuiTest, WindowFrameSizesViewsSurfaceAndNativeWindow) {
  TestWindow window{Rect()};
  auto* cover = new ProbeView(window.GetBounds(), {}, os::CF_FOLLOW_ALL);
  window.AddChild(cover);
  const os::NativeWindowId id = fake->LastId();
  EXPECT_EQ(fake->Get(id).settings.eventPort, window.GetPort());

  // With true the display is told. The count of 1 below also shows that creating the window did
  // not go through SetFrame.
  window.SetFrame(Rect(0, 737, 1023, 767), true);
  EXPECT_EQ(window.GetBounds(), Rect(0, 0, 1023, 30));
  EXPECT_EQ(cover->GetFrame(), Rect(0, 0, 1023, 30));
  EXPECT_EQ(fake->Get(id).frame, Rect(0, 737, 1023, 767));
  EXPECT_EQ(fake->Get(id).setFrameCalls, 1);

  // Recording a frame the display already has does not tell the display.
  window.SetFrame(Rect(0, 569, 799, 599), false);
  EXPECT_EQ(cover->GetFrame(), Rect(0, 0, 799, 30));
  EXPECT_EQ(fake->Get(id).setFrameCalls, 1);

  window.Show();
  Sync();
  EXPECT_TRUE(fake->Get(id).visible);
  // The inclusive frame 0..799 by 569..599 makes a surface of 800 x 31, one more than the
  // difference of the edges on each axis.
  EXPECT_EQ(fake->Get(id).width, 800);
  EXPECT_EQ(fake->Get(id).height, 31);
  // Has to stop the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(cover->updates.empty());
  EXPECT_EQ(cover->updates.back(), Rect(0, 0, 799, 30));
}

// One edge that is not a number refuses the whole frame. The view's rectangle also carries a valid
// right and bottom of 5, so taking over just the good edges would show as a change from 9.
TEST_F(GuiTest, FramesThatAreNotNumbersAreRefused) {
  TestWindow window(Rect(0, 0, 49, 49));
  auto* view = new os::View(Rect(0, 0, 9, 9), "view", os::CF_FOLLOW_ALL);
  window.AddChild(view);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  window.SetFrame(Rect(0, 0, nan, 49));
  view->SetFrame(Rect(nan, 0, 5, 5));
  EXPECT_EQ(window.GetFrame(), Rect(0, 0, 49, 49));
  EXPECT_EQ(view->GetFrame(), Rect(0, 0, 9, 9));
}

}  // namespace
}  // namespace gui_test
