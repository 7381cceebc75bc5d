// Preferred sizes of nodes and spacers: views, children, borders, limits and hostile numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "gui/layout_linear.h"
#include "gui/layout_spacer.h"
#include "gui/size_limits.h"
#include "sized_view.h"

namespace {

using os::LayoutNode;
using os::Point;
using os::Rect;
using tarvo_test::SizedView;

// Checks the smallest and largest sizes that layout nodes report, and that hostile numbers never
// reach a frame. Each entry of kSizeCases holds a function that builds a node and the two sizes
// expected of it; LayoutSizeTest runs once an entry and asks GetPreferredSize for both. The views
// belong to a Views vector and the nodes just point to them, so the vector is declared before the
// nodes and outlives them. The last test leaves the table and lays out one row under a series of
// frames.
constexpr float kUnlimited = os::SIZE_UNLIMITED;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

using Views = std::vector<std::unique_ptr<SizedView>>;

// The returned pointer stays valid while the vector grows, since growing moves the unique_ptrs and
// not the views.
SizedView* NewView(Views* views, Point smallest, Point largest) {
  views->push_back(std::make_unique<SizedView>(smallest, largest));
  return views->back().get();
}

// Three children: a growing view, a view of weight 0 and a window-row spacer (0 to 10 long).
void AddMixedChildren(LayoutNode* node, Views* views) {
  node->AddChild(NewView(views, Point(20, 40), Point(50, 60)), 1.0f);
  node->AddChild(NewView(views, Point(6, 6), Point(30, 100)), 0.0f);
  // Passing `node` as parent makes the spacer its child, so there is no AddChild. The limit then
  // cuts its maximum length from 100000 to 10.
  auto* spacer = new os::HLayoutSpacer("space", 0.0f, 100000.0f, node);
  spacer->LimitMaxSize(Point(10, 1));
}

// `make` runs inside the test, so each run gets a fresh node whose views go into that test's own
// vector.
struct SizeCase {
  const char* name;
  std::function<std::unique_ptr<LayoutNode>(Views*)> make;
  Point smallest;
  Point largest;
};

std::unique_ptr<LayoutNode> ViewNode(Views* views, Point smallest, Point largest) {
  return std::make_unique<LayoutNode>("node", 1.0f, nullptr, NewView(views, smallest, largest));
}

// Builds the same children and borders of 1 for each node type, so that the expected sizes differ
// just by how the type combines them.
template <typename Node>
std::unique_ptr<LayoutNode> MixedNode(Views* views) {
  auto node = std::make_unique<Node>("node");
  node->SetBorders(Rect(1, 1, 1, 1));
  AddMixedChildren(node.get(), views);
  return node;
}

// The mixed cases add 2 for the borders. The row's smallest size is 20 + 6 + 0 + 2 = 28 by 40 + 2
// = 42. In its largest size the view of weight 0 still counts with its smallest width: 50 + 6 + 10
// + 2 = 68, by 100 + 2 = 102. The column does the same downwards: 40 + 6 + 2 = 48 and 60 + 6 + 2 =
// 68. The stack takes the larger value in both directions.
const SizeCase kSizeCases[] = {
    {"ViewAsItAnswers",
     [](Views* v) { return ViewNode(v, Point(20, 40), Point(kUnlimited, kUnlimited)); },
     Point(20, 40), Point(kUnlimited, kUnlimited)},
    {"LimitMaxSizeCapsBoth",
     [](Views* v) {
       auto node = ViewNode(v, Point(20, 40), Point(kUnlimited, kUnlimited));
       // A maximum below the view's minimum wins: 20 x 40 comes down to 10 x 1.
       node->LimitMaxSize(Point(10, 1));
       return node;
     },
     Point(10, 1), Point(10, 1)},
    {"ExtendMinSizeRaisesTheSmallest",
     [](Views* v) {
       auto node = ViewNode(v, Point(20, 40), Point(kUnlimited, kUnlimited));
       // Works on each axis alone: the width rises from 20 to 30, the height stays 40 because 10
       // is less.
       node->ExtendMinSize(Point(30, 10));
       return node;
     },
     Point(30, 40), Point(kUnlimited, kUnlimited)},
    {"LimitMinSizeLowersTheSmallest",
     [](Views* v) {
       auto node = ViewNode(v, Point(20, 40), Point(80, 80));
       // Takes the lower value on each axis: 5 instead of 20, but 40 and not 50.
       node->LimitMinSize(Point(5, 50));
       return node;
     },
     Point(5, 40), Point(80, 80)},
    {"ExtendMaxSizeRaisesTheLargest",
     [](Views* v) {
       auto node = ViewNode(v, Point(20, 20), Point(30, 30));
       node->ExtendMaxSize(Point(100, 10));
       return node;
     },
     Point(20, 20), Point(100, 30)},
    {"LatestLimitWins",
     [](Views* v) {
       auto node = ViewNode(v, Point(20, 20), Point(30, 30));
       node->ExtendMaxSize(Point(100, 100));
       node->LimitMaxSize(Point(50, 25));
       return node;
     },
     Point(20, 20), Point(50, 25)},
    {"HostileAnswersAreCleaned",
     [](Views* v) { return ViewNode(v, Point(kNaN, -5), Point(kInfinity, 1e30f)); }, Point(0, 0),
     Point(kUnlimited, kUnlimited)},
    {"LargestNeverBelowSmallest",
     [](Views* v) { return ViewNode(v, Point(20, 20), Point(10, kNaN)); }, Point(20, 20),
     Point(20, 20)},
    {"WindowRowSpacer",
     [](Views*) {
       auto spacer = std::make_unique<os::HLayoutSpacer>("space", 0.0f, 100000.0f);
       // The height limit of 1 has no effect, since a horizontal spacer's height is 0.
       spacer->LimitMaxSize(Point(10, 1));
       return std::unique_ptr<LayoutNode>(std::move(spacer));
     },
     Point(0, 0), Point(10, 0)},
    {"VerticalSpacer",
     [](Views*) { return std::make_unique<os::VLayoutSpacer>("space", 3.0f, 9.0f); }, Point(0, 3),
     Point(0, 9)},
    {"SpacerMaximumBelowItsMinimum",
     [](Views*) {
       return std::make_unique<os::LayoutSpacer>("space", 1.0f, nullptr, Point(20, 20),
                                                 Point(10, 10));
     },
     Point(10, 10), Point(10, 10)},
    {"RowSumsAlongAndTakesTheLargestAcross", MixedNode<os::HLayoutNode>, Point(28, 42),
     Point(68, 102)},
    {"ColumnSumsDownAndTakesTheLargestAcross", MixedNode<os::VLayoutNode>, Point(22, 48),
     Point(52, 68)},
    {"StackTakesTheLargestBothWays", MixedNode<LayoutNode>, Point(22, 42), Point(52, 102)},
    {"RowLimitsApplyAfterChildren",
     [](Views* v) {
       auto node = MixedNode<os::HLayoutNode>(v);
       // The limit applies to the finished sum with borders: the largest width drops from 68 to
       // 40, while the smallest, 28, is already below it.
       node->LimitMaxSize(Point(40, kUnlimited));
       return node;
     },
     Point(28, 42), Point(40, 102)},
};

// GoogleTest finds this through the argument's namespace and prints the name in place of the
// struct's raw bytes.
void PrintTo(const SizeCase& sizeCase, std::ostream* out) {
  *out << sizeCase.name;
}

class LayoutSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(LayoutSizeTest, SmallestAndLargest) {
  Views views;
  const std::unique_ptr<LayoutNode> node = GetParam().make(&views);
  EXPECT_EQ(node->GetPreferredSize(false), GetParam().smallest);
  EXPECT_EQ(node->GetPreferredSize(true), GetParam().largest);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutSizeTest, testing::ValuesIn(kSizeCases),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                           // GoogleTest accepts letters, digits and underscores here and needs
                           // unique names, which binds the names in the table.
                           return std::string(info.param.name);
                         });

// Large values such as 1e30 pass; NaN and either infinity do not.
bool Finite(const Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}
bool Finite(const Rect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
         std::isfinite(r.bottom);
}

// Hostile numbers everywhere: views answering NaN, infinity and negative sizes, garbage borders,
// weights and frames. Every frame stays finite, and a sane frame is still shared exactly.
TEST(LayoutHostileNumbers, FramesStayFiniteAndExact) {
  Views views;
  os::HLayoutNode row("row");
  row.SetBorders(Rect(kNaN, -3, kInfinity, 1e30f));
  std::vector<LayoutNode*> nodes;
  nodes.push_back(row.AddChild(NewView(&views, Point(kNaN, kNaN), Point(kNaN, kNaN)), kNaN));
  nodes.push_back(row.AddChild(NewView(&views, Point(-5, -5), Point(kInfinity, -1)), kInfinity));
  nodes.push_back(row.AddChild(NewView(&views, Point(1e30f, 3), Point(-kInfinity, 1e30f)), -2));
  nodes.push_back(row.AddChild(NewView(&views, Point(0, 0), Point(kUnlimited, kUnlimited)), 1));

  // The third frame has its left edge far beyond its right one, and Rect() is the default frame.
  // The sane frame comes last, after all the hostile ones have gone through the same row.
  for (const Rect& frame : {Rect(kNaN, kNaN, kNaN, kNaN), Rect(-kInfinity, 0, kInfinity, 10),
                            Rect(1e30f, -1e30f, -1e30f, 1e30f), Rect(), Rect(0, 0, 99, 9)}) {
    row.SetFrame(frame);
    EXPECT_TRUE(Finite(row.GetFrame()));
    EXPECT_TRUE(Finite(row.GetPreferredSize(false)) && Finite(row.GetPreferredSize(true)));
    for (LayoutNode* node : nodes) {
      ASSERT_NE(node, nullptr);
      EXPECT_TRUE(Finite(node->GetFrame()));
      EXPECT_TRUE(Finite(node->GetView()->GetFrame()));
    }
  }

  // Borders of NaN and -3 count as 0, so the row's 100 pixels are all handed out: the view that
  // claims a minimum of 1e30 is cut down to what the others leave, the others keep 0.
  row.SetBorders(Rect(0, 0, 0, 0));
  row.SetFrame(Rect(0, 0, 99, 9));
  // Right edges are inclusive, hence the + 1: 99 + 1 - 0 = 100.
  EXPECT_EQ(nodes.back()->GetFrame().right + 1 - nodes.front()->GetFrame().left, 100.0f);
  EXPECT_EQ(nodes[2]->GetFrame(), Rect(0, 0, 99, 9));
}

}  // namespace
