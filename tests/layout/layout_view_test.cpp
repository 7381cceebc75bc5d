// The layout view: installing and replacing trees, adopting their views, following its own size,
// and replacing a node's children in one go.
#include "gui/layout_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "gui/layout_linear.h"
#include "gui/layout_spacer.h"
#include "gui/size_limits.h"
#include "sized_view.h"

namespace {

using os::LayoutNode;
using os::LayoutView;
using os::Point;
using os::Rect;
using tarvo_test::SizedView;

constexpr float kUnlimited = os::SIZE_UNLIMITED;

// A row root that counts its own destruction.
class CountedRow : public os::HLayoutNode {
 public:
  explicit CountedRow(int* destroyed) : os::HLayoutNode("pcRootNode"), m_destroyed(destroyed) {}
  ~CountedRow() override { ++*m_destroyed; }

 private:
  int* m_destroyed;
};

SizedView* NewButton(int* destroyed = nullptr) {
  return new SizedView(Point(20, 40), Point(kUnlimited, kUnlimited), destroyed);
}

// Rebuilds the row the way the window list does: a new empty root with borders of 1 is
// installed first, then a spacer of at most 10 pixels and a button go in for every window.
CountedRow* Rebuild(LayoutView* view, int buttons, int* destroyedViews, int* destroyedNodes) {
  auto* root = new CountedRow(destroyedNodes);
  root->SetBorders(Rect(1, 1, 1, 1));
  view->SetRoot(root);
  for (int i = 0; i < buttons; ++i) {
    auto* spacer = new os::HLayoutSpacer("space", 0.0f, 100000.0f);
    spacer->LimitMaxSize(Point(10, 1));
    root->AddChild(spacer);
    root->AddChild(NewButton(destroyedViews), 1.0f);
  }
  view->InvalidateLayout();
  return root;
}

TEST(LayoutViewTest, SetRootReleasesThePreviousTreeWithItsViews) {
  int destroyedViews = 0;
  int destroyedNodes = 0;
  LayoutView view(Rect(0, 0, 199, 30), "pcRootView");
  Rebuild(&view, 3, &destroyedViews, &destroyedNodes);
  ASSERT_EQ(view.GetChildren().size(), 3u);
  // Borders 1, three spacers of 10, and 168 pixels shared by three buttons.
  EXPECT_EQ(view.GetChildren()[0]->GetFrame(), Rect(11, 1, 66, 29));
  EXPECT_EQ(view.GetChildren()[2]->GetFrame(), Rect(143, 1, 198, 29));

  CountedRow* second = Rebuild(&view, 2, &destroyedViews, &destroyedNodes);
  EXPECT_EQ(destroyedViews, 3);
  EXPECT_EQ(destroyedNodes, 1);
  EXPECT_EQ(view.GetRoot(), second);
  EXPECT_EQ(view.GetChildren().size(), 2u);

  view.SetRoot(nullptr);
  EXPECT_EQ(destroyedViews, 5);
  EXPECT_EQ(destroyedNodes, 2);
  EXPECT_EQ(view.GetRoot(), nullptr);
  EXPECT_TRUE(view.GetChildren().empty());
}

TEST(LayoutViewTest, ThousandsOfRebuildsKeepOnlyTheLastRow) {
  int destroyedViews = 0;
  int destroyedNodes = 0;
  int created = 0;
  int last = 0;
  {
    LayoutView view(Rect(0, 0, 1023, 30), "pcRootView");
    for (int round = 0; round < 3000; ++round) {
      last = round % 7;
      Rebuild(&view, last, &destroyedViews, &destroyedNodes);
      created += last;
      ASSERT_EQ(view.GetChildren().size(), static_cast<size_t>(last));
      ASSERT_EQ(destroyedViews, created - last);
      ASSERT_EQ(destroyedNodes, round);
    }
    for (const os::View* button : view.GetChildren()) {
      EXPECT_GE(button->GetFrame().left, 1.0f);
      EXPECT_LE(button->GetFrame().right, 1022.0f);
    }
  }
  // The view's destruction takes the last row along.
  EXPECT_EQ(destroyedViews, created);
  EXPECT_EQ(destroyedNodes, 3000);
}

TEST(LayoutViewTest, ViewsJoinTheLayoutViewWhenTheirNodeIsInstalled) {
  auto* early = NewButton();
  auto* root = new os::HLayoutNode("pcRootNode");
  root->AddChild(early, 0.0f);
  EXPECT_EQ(early->GetParent(), nullptr);

  LayoutView view(Rect(0, 0, 99, 9), "pcRootView", root);
  EXPECT_EQ(early->GetParent(), &view);

  // Added to the installed root: a child view at once, and shown even if it was hidden.
  auto* late = NewButton();
  late->Show(false);
  root->AddChild(late, 1.0f);
  EXPECT_EQ(late->GetParent(), &view);
  EXPECT_TRUE(late->IsVisible());

  // A whole subtree built apart joins with all its views.
  auto* column = new os::VLayoutNode("column");
  auto* inner = NewButton();
  column->AddChild(inner);
  EXPECT_EQ(inner->GetParent(), nullptr);
  root->AddChild(column);
  EXPECT_EQ(inner->GetParent(), &view);

  view.InvalidateLayout();
  EXPECT_EQ(early->GetFrame(), Rect(0, 0, 19, 9));
  EXPECT_EQ(late->GetFrame(), Rect(20, 0, 59, 9));
  EXPECT_EQ(column->GetFrame(), Rect(60, 0, 99, 9));
  // The root's sizes: three minima of 20 side by side, 40 high.
  EXPECT_EQ(view.GetPreferredSize(false), Point(60, 40));
  EXPECT_EQ(view.GetPreferredSize(true), Point(kUnlimited, kUnlimited));
}

// The layout view follows its frame however it changes: set directly, or through its parent and
// its resize mask (the window list's inner view is sized only that way).
TEST(LayoutViewTest, LaysOutAgainWhenItsSizeChanges) {
  for (bool throughParent : {false, true}) {
    SCOPED_TRACE(throughParent ? "through the parent" : "directly");
    os::View parent(Rect(0, 0, 99, 30), "window_view");
    auto* view = new LayoutView(parent.GetBounds(), "pcRootView", nullptr, os::CF_FOLLOW_ALL);
    parent.AddChild(view);
    auto* root = new os::HLayoutNode("pcRootNode");
    view->SetRoot(root);
    auto* left = NewButton();
    auto* right = NewButton();
    root->AddChild(left);
    root->AddChild(right);
    view->InvalidateLayout();
    ASSERT_EQ(right->GetFrame(), Rect(50, 0, 99, 30));

    const Rect wider(0, 0, 299, 20);
    if (throughParent) {
      parent.SetFrame(wider);
    } else {
      view->SetFrame(wider);
    }
    EXPECT_EQ(view->GetFrame(), wider);
    EXPECT_EQ(root->GetFrame(), wider);
    EXPECT_EQ(left->GetFrame(), Rect(0, 0, 149, 20));
    EXPECT_EQ(right->GetFrame(), Rect(150, 0, 299, 20));
  }
}

// An installed row holding one button, which counts its destruction.
struct OneButtonRow {
  int destroyed = 0;
  LayoutView view{Rect(0, 0, 99, 9), "pcRootView", new os::HLayoutNode("pcRootNode")};
  LayoutNode* root = view.GetRoot();
  SizedView* button = NewButton(&destroyed);
  LayoutNode* node = root->AddChild(button);
};

// What would give a node or a view two owners, or a tree a cycle, is refused and changes
// nothing; a root deleted behind the view's back leaves the view without a tree.
TEST(LayoutViewTest, RefusesWhatWouldBreakTheTree) {
  OneButtonRow row;
  auto& [destroyed, view, root, button, node] = row;
  ASSERT_NE(node, nullptr);

  EXPECT_EQ(root->AddChild(button), nullptr) << "the same view twice";
  EXPECT_EQ(root->AddChild(static_cast<os::View*>(nullptr)), nullptr);
  EXPECT_EQ(root->AddChild(static_cast<LayoutNode*>(nullptr)), nullptr);
  EXPECT_EQ(root->AddChild(node), nullptr) << "a node that has a parent";
  EXPECT_EQ(node->AddChild(root), nullptr) << "an installed root";

  os::View stranger(Rect(0, 0, 9, 9), "stranger");
  auto* owned = NewButton();
  stranger.AddChild(owned);
  EXPECT_EQ(root->AddChild(owned), nullptr) << "a view of another parent";
  EXPECT_EQ(owned->GetParent(), &stranger);

  os::HLayoutNode outer("outer");
  auto* middle = new os::HLayoutNode("middle", 1.0f, &outer);
  EXPECT_EQ(middle->AddChild(&outer), nullptr) << "a node inside itself";

  view.SetRoot(node);
  EXPECT_EQ(view.GetRoot(), root) << "a node that has a parent as root";
  view.SetRoot(root);
  EXPECT_EQ(view.GetRoot(), root);
  LayoutView other(Rect(0, 0, 9, 9), "other", new os::HLayoutNode("foreign"));
  view.SetRoot(other.GetRoot());
  EXPECT_EQ(view.GetRoot(), root) << "the root of another layout view";
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(root->GetChildList().size(), 1u);
  EXPECT_EQ(button->GetParent(), &view);

  delete root;
  EXPECT_EQ(view.GetRoot(), nullptr);
  view.InvalidateLayout();
  EXPECT_EQ(button->GetParent(), &view) << "views stay with the view tree";
}

// SetChildren keeps the children it is given again (their views stay where they are, not
// re-added), adopts the new ones and deletes the rest with their views.
TEST(LayoutViewTest, SetChildrenKeepsAddsAndDeletesInOnePass) {
  int destroyed = 0;
  LayoutView view(Rect(0, 0, 199, 30), "pcRootView", new os::HLayoutNode("pcRootNode"));
  LayoutNode* root = view.GetRoot();
  SizedView* a = NewButton(&destroyed);
  SizedView* b = NewButton(&destroyed);
  SizedView* c = NewButton(&destroyed);
  LayoutNode* nodeA = root->AddChild(a);
  LayoutNode* nodeB = root->AddChild(b);
  root->AddChild(c);
  auto* d = NewButton(&destroyed);
  auto* nodeD = new LayoutNode("d", 1.0f, nullptr, d);

  ASSERT_TRUE(root->SetChildren({nodeB, nodeD, nodeA}));
  view.InvalidateLayout();
  ASSERT_EQ(root->GetChildList().size(), 3u);
  EXPECT_EQ(root->GetChildList()[0].get(), nodeB);
  EXPECT_EQ(root->GetChildList()[1].get(), nodeD);
  EXPECT_EQ(root->GetChildList()[2].get(), nodeA);
  EXPECT_EQ(destroyed, 1) << "c went with its node";
  EXPECT_EQ(d->GetParent(), &view);
  EXPECT_TRUE(d->IsVisible());
  // The views, in the view tree's order of their joining, are placed in the new order.
  EXPECT_EQ(view.GetChildren(), (std::vector<os::View*>{a, b, d}));
  EXPECT_LT(b->GetFrame().left, d->GetFrame().left);
  EXPECT_LT(d->GetFrame().left, a->GetFrame().left);

  ASSERT_TRUE(root->SetChildren({}));
  EXPECT_EQ(destroyed, 4);
  EXPECT_TRUE(view.GetChildren().empty());
}

// InsertChildren puts new nodes right after the child named (or at the front) and adopts their
// views; DeleteChildren takes its children out, with their views, and leaves the others in order.
TEST(LayoutViewTest, InsertsAndDeletesChildrenInPlace) {
  int destroyed = 0;
  LayoutView view(Rect(0, 0, 199, 30), "pcRootView", new os::HLayoutNode("pcRootNode"));
  LayoutNode* root = view.GetRoot();
  SizedView* a = NewButton(&destroyed);
  LayoutNode* nodeA = root->AddChild(a);
  LayoutNode* nodeB = root->AddChild(NewButton(&destroyed));
  SizedView* c = NewButton(&destroyed);
  auto* nodeC = new LayoutNode("c", 1.0f, nullptr, c);
  SizedView* d = NewButton(&destroyed);
  auto* nodeD = new LayoutNode("d", 1.0f, nullptr, d);
  auto* nodeE = new LayoutNode("e", 1.0f, nullptr, NewButton(&destroyed));

  ASSERT_TRUE(root->InsertChildren(nodeA, {nodeC, nodeD}));
  ASSERT_TRUE(root->InsertChildren(nullptr, {nodeE}));
  const auto order = [root] {
    std::vector<const LayoutNode*> nodes;
    for (const auto& child : root->GetChildList()) nodes.push_back(child.get());
    return nodes;
  };
  EXPECT_EQ(order(), (std::vector<const LayoutNode*>{nodeE, nodeA, nodeC, nodeD, nodeB}));
  EXPECT_EQ(c->GetParent(), &view);
  EXPECT_TRUE(d->IsVisible());
  view.InvalidateLayout();
  EXPECT_LT(a->GetFrame().left, c->GetFrame().left);
  EXPECT_LT(c->GetFrame().left, d->GetFrame().left);

  // A node of another tree is no child: it is left alone.
  os::HLayoutNode elsewhere("elsewhere");
  LayoutNode* foreign = elsewhere.AddChild(NewButton());
  root->DeleteChildren({nodeA, nodeD, foreign});
  EXPECT_EQ(order(), (std::vector<const LayoutNode*>{nodeE, nodeC, nodeB}));
  EXPECT_EQ(destroyed, 2) << "a and d went with their nodes";
  EXPECT_EQ(foreign->GetParent(), &elsewhere);
  EXPECT_EQ(std::count(view.GetChildren().begin(), view.GetChildren().end(), a), 0);
  EXPECT_EQ(view.GetChildren().size(), 3u);
  delete foreign->GetView();
}

// SetChildren and InsertChildren refuse a list that would give a node or a view two owners, or the
// tree a cycle, as a whole: nothing changes, no view is adopted or deleted.
TEST(LayoutViewTest, SetAndInsertChildrenRefuseABadListAsAWhole) {
  OneButtonRow row;
  auto& [destroyed, view, root, button, node] = row;
  os::HLayoutNode elsewhere("elsewhere");
  LayoutNode* foreign = elsewhere.AddChild(NewButton());
  auto* fresh = NewButton(&destroyed);
  LayoutNode freshNode("f", 1.0f, nullptr, fresh);
  auto* shared = NewButton(&destroyed);
  LayoutNode sharing1("s1", 1.0f, nullptr, shared);
  LayoutNode sharing2("s2", 1.0f, nullptr, shared);
  struct Case {
    const char* what;
    std::function<bool()> change;
  };
  LayoutNode* const r = root;
  LayoutNode* const n = node;
  const Case bad[] = {
      {"set: a null",
       [&] {
         return r->SetChildren({n, nullptr});
       }},
      {"set: a node twice",
       [&] {
         return r->SetChildren({n, n});
       }},
      {"set: a node of another tree", [&] { return r->SetChildren({foreign}); }},
      {"set: one view in two nodes",
       [&] {
         return r->SetChildren({&sharing1, &sharing2});
       }},
      {"set: a new node twice",
       [&] {
         return r->SetChildren({&freshNode, &freshNode});
       }},
      {"set: the root", [&] { return r->SetChildren({r}); }},
      {"insert after a node that is no child",
       [&] { return r->InsertChildren(foreign, {&freshNode}); }},
      {"insert a null",
       [&] {
         return r->InsertChildren(n, {&freshNode, nullptr});
       }},
      {"insert a node twice",
       [&] {
         return r->InsertChildren(n, {&freshNode, &freshNode});
       }},
      {"insert a child again", [&] { return r->InsertChildren(nullptr, {n}); }},
      {"insert a node of another tree", [&] { return r->InsertChildren(n, {foreign}); }},
      {"insert one view in two nodes",
       [&] {
         return r->InsertChildren(n, {&sharing1, &sharing2});
       }},
      {"insert the root", [&] { return r->InsertChildren(n, {r}); }},
  };
  for (const Case& c : bad) {
    EXPECT_FALSE(c.change()) << c.what;
    ASSERT_EQ(root->GetChildList().size(), 1u) << c.what;
    EXPECT_EQ(root->GetChildList()[0].get(), node) << c.what;
  }
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(button->GetParent(), &view);
  EXPECT_EQ(fresh->GetParent(), nullptr);
  EXPECT_EQ(shared->GetParent(), nullptr);
  delete fresh;
  delete shared;
  delete foreign->GetView();
}

}  // namespace
