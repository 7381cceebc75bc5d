// Rows and columns: how a linear node shares its length among its children and places them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gui/layout_linear.h"
#include "gui/layout_spacer.h"
#include "gui/size_limits.h"
#include "sized_view.h"

namespace {

using os::LayoutNode;
using os::Point;
using os::Rect;
using os::SIZE_UNLIMITED;
using os::layout::Axis;
using os::layout::MakePoint;
using tarvo_test::SizedView;

// Runs a table of cases through a linear node twice, once per axis, and compares the frame each
// child ends up with to exact pixels. The numbers are written as along and across; MakePoint turns
// them into x and y, so one table serves rows and columns. AddChildren fills the node with
// fixed-size views and spacers, SetFrame starts the layout, and Expect builds the rectangle to
// compare with. Frames include their last pixel, so a length of 10 from 0 is 0 to 9. A separate
// test checks that lengths add up without gaps for awkward weights.
constexpr float kUnlimited = SIZE_UNLIMITED;

// One child: a view with these sizes along and across the axis, or a spacer made as the window
// row makes its spacers (0 to 100000 long, then capped at `maxAlong` and 1 across).
struct Child {
  float minAlong;
  float maxAlong;
  // The share of the length left over once the minima are met. A weight of 0 leaves the child at
  // its minimum even when space stays unused.
  float weight = 1.0f;
  float minAcross = 0.0f;
  float maxAcross = kUnlimited;
  bool spacer = false;
};

// The across values here are placeholders: AddChildren does not read them for a spacer, but caps
// it at 1 across itself.
Child Spacer(float cap) {
  return {0.0f, cap, 1.0f, 0.0f, 0.0f, true};
}

// Where a child must end up: start and length along the axis, then across it.
struct Placed {
  int start;
  int length;
  // A child capped across is centred and the half pixel is dropped: 4 pixels in 11 start at 3,
  // since (11 - 4) / 2 is 3.5.
  int acrossStart;
  int acrossLength;
};

struct RowCase {
  const char* name;
  int length;     // pixels of the node along the axis
  int thickness;  // pixels across
  // Taken off both ends: 200 with a border of 1 leaves 198 and the first child starts at 1. If the
  // borders exceed the node, lengths become 0 and the start stays at the border.
  float border;   // on all four sides
  std::vector<Child> children;
  std::vector<Placed> expected;
};

// Shares are worked out again when a child reaches its cap. With 300 for weights 1, 1, 2 the first
// would get 75 but stops at 50; the other 250 split 1 to 2 as 83.33 and 166.67, giving 83 and 167.
// Pixels lost to rounding go to the largest fractions: 10 over weights 1, 2, 4 is 1.43, 2.86,
// 5.71, so 1, 2, 5 and two spare pixels make 1, 3, 6. Minima of 10, 30, 40 in 50 are levelled down
// to 20: 10, 20, 20.
const RowCase kRowCases[] = {
    {"FixedPartsKeepTheirSizeBesideAnUnlimitedOne",
     1024,
     31,
     0.0f,
     {{26, 26, 0.0f, 26, 26}, {6, 6, 0.0f}, {kUnlimited, kUnlimited, 1.0f}},
     {{0, 26, 2, 26}, {26, 6, 0, 31}, {32, 992, 0, 31}}},
    {"WeightZeroStaysAtItsMinimumAndWeightOneTakesTheRest",
     500,
     20,
     0.0f,
     {{40, kUnlimited, 0.0f}, {10, kUnlimited, 0.0f}, {30, kUnlimited, 1.0f}},
     {{0, 40, 0, 20}, {40, 10, 0, 20}, {50, 450, 0, 20}}},
    {"CappedSpacersAndEqualButtonsInsideBorders",
     200,
     31,
     1.0f,
     {Spacer(10),
      {20, kUnlimited, 1.0f, 40, kUnlimited},
      Spacer(10),
      {20, kUnlimited, 1.0f, 40, kUnlimited},
      Spacer(10),
      {20, kUnlimited, 1.0f, 40, kUnlimited}},
     {{1, 10, 15, 0},
      {11, 56, 1, 29},
      {67, 10, 15, 0},
      {77, 56, 1, 29},
      {133, 10, 15, 0},
      {143, 56, 1, 29}}},
    {"WeightsOneTwoThree",
     600,
     10,
     0.0f,
     {{0, kUnlimited, 1.0f}, {0, kUnlimited, 2.0f}, {0, kUnlimited, 3.0f}},
     {{0, 100, 0, 10}, {100, 200, 0, 10}, {300, 300, 0, 10}}},
    {"WhatACappedChildCannotTakeGoesToTheOthers",
     300,
     10,
     0.0f,
     {{0, 50, 1.0f}, {0, kUnlimited, 1.0f}, {0, kUnlimited, 2.0f}},
     {{0, 50, 0, 10}, {50, 83, 0, 10}, {133, 167, 0, 10}}},
    {"SpaceLeftWhenAllAreCappedStaysAtTheEnd",
     100,
     10,
     0.0f,
     {{0, 10, 1.0f}, {5, 20, 3.0f}, {0, 10, 0.0f}},
     {{0, 10, 0, 10}, {10, 20, 0, 10}, {30, 0, 0, 10}}},
    {"OddPixelsGoToTheEarlierChildren",
     1001,
     5,
     0.0f,
     {{0, kUnlimited, 1.0f}, {0, kUnlimited, 1.0f}, {0, kUnlimited, 1.0f}},
     {{0, 334, 0, 5}, {334, 334, 0, 5}, {668, 333, 0, 5}}},
    {"OddPixelsGoToTheLargestFractions",
     10,
     5,
     0.0f,
     {{0, kUnlimited, 1.0f}, {0, kUnlimited, 2.0f}, {0, kUnlimited, 4.0f}},
     {{0, 1, 0, 5}, {1, 3, 0, 5}, {4, 6, 0, 5}}},
    {"MinimaThatDoNotFitAreCutFromTheTop",
     50,
     5,
     0.0f,
     {{10, 10, 0.0f}, {30, kUnlimited, 1.0f}, {40, kUnlimited, 1.0f}},
     {{0, 10, 0, 5}, {10, 20, 0, 5}, {30, 20, 0, 5}}},
    {"AcrossNeverMoreThanAvailableAndCentredWhenCapped",
     30,
     11,
     0.0f,
     {{10, 10, 1.0f, 50, kUnlimited}, {10, 10, 1.0f, 0, 4}, {10, 10, 1.0f, 0, 5}},
     {{0, 10, 0, 11}, {10, 10, 3, 4}, {20, 10, 3, 5}}},
    {"BordersWiderThanTheNodeLeaveNothing",
     3,
     3,
     2.0f,
     {{5, 5, 1.0f}, {0, kUnlimited, 1.0f}},
     {{2, 0, 2, 0}, {2, 0, 2, 0}}},
    {"NoSpaceGivesZeroSizes",
     0,
     0,
     0.0f,
     {{20, 40, 1.0f}, Spacer(10), {0, kUnlimited, 0.0f}},
     {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const RowCase& rowCase, std::ostream* out) {
  *out << rowCase.name;
}

std::unique_ptr<LayoutNode> MakeLine(Axis axis, const char* name) {
  if (axis == Axis::Horizontal) return std::make_unique<os::HLayoutNode>(name);
  return std::make_unique<os::VLayoutNode>(name);
}

// Builds the case's children in `line`, returning their nodes in order.
std::vector<LayoutNode*> AddChildren(Axis axis, LayoutNode* line, const std::vector<Child>& list,
                                     std::vector<std::unique_ptr<SizedView>>* views) {
  std::vector<LayoutNode*> nodes;
  for (const Child& child : list) {
    if (child.spacer) {
      // The spacer joins the line through the parent argument, so no AddChild follows. The casts
      // give both branches of the conditional one type, as the two spacer classes do not convert
      // to each other.
      LayoutNode* spacer =
          axis == Axis::Horizontal
              ? static_cast<LayoutNode*>(new os::HLayoutSpacer("space", 0.0f, 100000.0f, line))
              : static_cast<LayoutNode*>(new os::VLayoutSpacer("space", 0.0f, 100000.0f, line));
      spacer->LimitMaxSize(MakePoint(axis, child.maxAlong, 1.0f));
      nodes.push_back(spacer);
      continue;
    }
    // The caller's vector owns the views, and the line is handed plain pointers. Holding them by
    // unique_ptr keeps those pointers valid when the vector grows.
    views->push_back(std::make_unique<SizedView>(MakePoint(axis, child.minAlong, child.minAcross),
                                                 MakePoint(axis, child.maxAlong, child.maxAcross)));
    nodes.push_back(line->AddChild(views->back().get(), child.weight));
  }
  return nodes;
}

Rect Expect(Axis axis, const Placed& p) {
  const Point start =
      MakePoint(axis, static_cast<float>(p.start), static_cast<float>(p.acrossStart));
  const Point size =
      MakePoint(axis, static_cast<float>(p.length), static_cast<float>(p.acrossLength));
  // The minus 1 makes the edges inclusive. A length of 0 at start 2 therefore becomes left 2,
  // right 1, which is how an empty child is expected to look.
  return Rect(start.x, start.y, start.x + size.x - 1, start.y + size.y - 1);
}

class LinearLayoutTest : public testing::TestWithParam<std::tuple<RowCase, Axis>> {};

TEST_P(LinearLayoutTest, PlacesChildrenInOrderWithExactPixels) {
  const auto& [rowCase, axis] = GetParam();
  // Declared before the line so that it is destroyed after it; the nodes never outlive the views
  // they point to.
  std::vector<std::unique_ptr<SizedView>> views;
  auto line = MakeLine(axis, "line");
  line->SetBorders(Rect(rowCase.border, rowCase.border, rowCase.border, rowCase.border));
  const std::vector<LayoutNode*> nodes = AddChildren(axis, line.get(), rowCase.children, &views);
  // Stops the test here on a mismatch, because the loops below index both lists with the same i.
  ASSERT_EQ(nodes.size(), rowCase.expected.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    ASSERT_NE(nodes[i], nullptr);
    EXPECT_EQ(line->GetChildList()[i].get(), nodes[i]) << "child " << i << " out of order";
  }

  const Point size =
      MakePoint(axis, static_cast<float>(rowCase.length), static_cast<float>(rowCase.thickness));
  // Setting the frame is what lays out the children, so they must all be added before. A node of
  // length 0 gets a right edge of -1.
  line->SetFrame(Rect(0.0f, 0.0f, size.x - 1, size.y - 1));

  for (size_t i = 0; i < nodes.size(); ++i) {
    const Rect want = Expect(axis, rowCase.expected[i]);
    EXPECT_EQ(nodes[i]->GetFrame(), want)
        << "child " << i << ": got " << nodes[i]->GetFrame().left << "," << nodes[i]->GetFrame().top
        << " " << nodes[i]->GetFrame().right << "," << nodes[i]->GetFrame().bottom;
    // The frame must also be passed on to the view; a node without one, such as a spacer, is
    // checked by its own frame only.
    if (os::View* view = nodes[i]->GetView()) {
      EXPECT_EQ(view->GetFrame(), want) << "view " << i;
    }
  }
}

// Twelve cases on two axes make 24 tests. The _H and _V endings keep their names distinct, which
// the framework requires.
INSTANTIATE_TEST_SUITE_P(Rows, LinearLayoutTest,
                         testing::Combine(testing::ValuesIn(kRowCases),
                                          testing::Values(Axis::Horizontal, Axis::Vertical)),
                         [](const testing::TestParamInfo<std::tuple<RowCase, Axis>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Axis::Horizontal ? "_H" : "_V");
                         });

// Awkward lengths among awkward weights: the lengths always add up to the length handed out,
// and every child is placed right after the one before it.
TEST(LinearLayoutSums, LengthsAddUpExactly) {
  // Chosen to strain rounding: 1/3 and 0.3 have no exact float value, and 1e6 is so large that the
  // other weights together earn less than a pixel.
  const float weights[] = {1.0f, 0.3f, 2.7f, 1.0f / 3.0f, 5.0f, 0.01f, 1e6f};
  for (int length : {1, 2, 7, 99, 1001, 1023, 4097}) {
    for (size_t count = 1; count <= std::size(weights); ++count) {
      std::vector<std::unique_ptr<SizedView>> views;
      os::HLayoutNode line("line");
      std::vector<LayoutNode*> nodes;
      for (size_t i = 0; i < count; ++i) {
        views.push_back(std::make_unique<SizedView>(Point(0, 0), Point(kUnlimited, kUnlimited)));
        nodes.push_back(line.AddChild(views.back().get(), weights[i]));
      }
      line.SetFrame(Rect(0, 0, static_cast<float>(length - 1), 9));
      float next = 0.0f;
      for (LayoutNode* node : nodes) {
        EXPECT_EQ(node->GetFrame().left, next) << length << " among " << count;
        // Right edges are inclusive, so the next child starts one further on. An empty child has
        // its right edge one before its left and leaves the position unchanged.
        next = node->GetFrame().right + 1;
      }
      EXPECT_EQ(next, static_cast<float>(length)) << length << " among " << count;
    }
  }
}

}  // namespace
