// os::LayoutNode: one box of a layout tree; it sizes its view and places its child boxes.
#pragma once

#include <memory>
#include <vector>

#include "core/geometry.h"
#include "core/os_string.h"
#include "gui/layout_sizes.h"
#include "gui/size_limits.h"

namespace os {

class LayoutView;
class View;

// A layout tree is made of nodes and installed in a LayoutView (layout_view.h). A node may hold a
// view, which it gives its own frame, and owns its child nodes, which it places inside its frame
// minus its borders. Frames are in the coordinates of the LayoutView: every view of an installed
// tree is a direct child view of it. Views belong to the view tree, never to the nodes.
//
// Sizes are pixel counts. A node's smallest and largest sizes (GetPreferredSize(false) and
// (true)) come from its view when it has one, otherwise from its children plus its borders; then
// the node's limits apply. Each of the two has a floor and a ceiling per axis, moved by
// ExtendMinSize / LimitMinSize (the smallest size) and ExtendMaxSize / LimitMaxSize (the largest
// size); a call that crosses the other bound moves it along, so the latest call wins. A ceiling
// set with LimitMaxSize caps the smallest size as well, and the largest size is never below the
// smallest. Whatever views answer, the results are finite: NaN and negative sizes count as 0,
// larger than SIZE_UNLIMITED as SIZE_UNLIMITED.
//
// This base node stacks its children: each gets the whole inner area, limited by its largest
// size and centred. HLayoutNode and VLayoutNode set them in a row or a column
// (layout_linear.h).
//
// Bad input is refused, never half applied: AddChild returns null and changes nothing for a
// null argument, for a node that already has a parent or is installed in a LayoutView, for a
// node that would contain itself, and for a view that is already in the tree or belongs to
// another view than the tree's LayoutView.
class LayoutNode {
 public:
  // With a parent, the node joins it as its last child, as by parent->AddChild(this).
  LayoutNode(const String& name, float weight = 1.0f, LayoutNode* parent = nullptr,
             View* view = nullptr);
  // Deletes the child nodes, not their views; leaves its parent or LayoutView first.
  virtual ~LayoutNode();
  LayoutNode(const LayoutNode&) = delete;
  LayoutNode& operator=(const LayoutNode&) = delete;

  // Wraps `view` in a new child node of that weight (named after the view) and returns it. In an
  // installed tree the view becomes a child view of the LayoutView at once and is shown; the
  // layout itself is updated by the next LayoutView::InvalidateLayout.
  LayoutNode* AddChild(View* view, float weight = 1.0f);
  // Takes `child` as the last child; its views join the LayoutView likewise. Returns `child`.
  LayoutNode* AddChild(LayoutNode* child);
  // Makes `children` the node's children, in that order, in one pass however many there are:
  // children in the list stay (a view keeps its place in the view tree, with its grab, focus and
  // tooltip), nodes new to it join as by AddChild, and children not in the list are deleted, in an
  // installed tree with their views, as LayoutView::SetRoot does with a replaced tree. A list with
  // a null, a node twice, or a new node (or view) that AddChild would refuse is refused as a whole:
  // false, and nothing changes. The layout is updated by the next LayoutView::InvalidateLayout.
  bool SetChildren(const std::vector<LayoutNode*>& children);
  // Inserts `children`, in that order, right after the child `after` (at the front when null),
  // as SetChildren takes new nodes. Refused as a whole (false, nothing changes) when `after` is
  // not a child of this node, or for a null, a node twice, or a node that AddChild would refuse.
  bool InsertChildren(const LayoutNode* after, const std::vector<LayoutNode*>& children);
  // Deletes those of `children` that are children of this node, in an installed tree with their
  // views, in one pass however many there are. The layout is updated by the next
  // LayoutView::InvalidateLayout.
  void DeleteChildren(const std::vector<const LayoutNode*>& children);

  // Gaps inside the node, around its children: left, top, right, bottom in pixels.
  void SetBorders(const Rect& borders);
  Rect GetBorders() const { return m_borders; }

  void LimitMaxSize(const Point& size);
  void ExtendMaxSize(const Point& size);
  void LimitMinSize(const Point& size);
  void ExtendMinSize(const Point& size);

  // Share of the free space along a row or column; 0 keeps the node at its smallest size.
  void SetWeight(float weight);
  float GetWeight() const { return m_weight; }

  virtual Point GetPreferredSize(bool largest) const;
  // Gives the view the node's frame and places the children.
  virtual void Layout();

  // Sets the frame, rounded to whole pixels, and lays the node out.
  void SetFrame(const Rect& frame);
  Rect GetFrame() const { return m_frame; }

  const String& GetName() const { return m_name; }
  LayoutNode* GetParent() const { return m_parent; }
  View* GetView() const { return m_view; }
  const std::vector<std::unique_ptr<LayoutNode>>& GetChildList() const { return m_children; }

 protected:
  // The children's size without borders and limits.
  virtual Point GetChildrenSize(bool largest) const;
  // Places the children inside `inner`, the frame minus the borders.
  virtual void PlaceChildren(const layout::PixelBox& inner);

 private:
  friend class LayoutView;

  // Floor and ceiling of one of the two preferred sizes.
  struct Range {
    Point floor{0.0f, 0.0f};
    Point ceiling{SIZE_UNLIMITED, SIZE_UNLIMITED};
    Point Clamp(const Point& size) const;
    void Limit(const Point& size);
    void Extend(const Point& size);
  };

  const LayoutNode* Root() const;
  // The LayoutView the tree is installed in, or null.
  LayoutView* Host() const;
  void CollectViews(std::vector<View*>* views) const;
  bool Accepts(const LayoutNode& child) const;
  // Whether every node of `children` may join as new children together: none null or twice, each
  // accepted, no view in two of them.
  bool AcceptsAll(const std::vector<LayoutNode*>& children) const;
  // Makes the subtree's views child views of `host` and shows them.
  void AdoptViews(LayoutView* host) const;
  // Removes the views of the subtrees of `nodes` from `host` and deletes them.
  static void DeleteViews(const std::vector<LayoutNode*>& nodes, LayoutView* host);

  String m_name;
  float m_weight;
  LayoutNode* m_parent = nullptr;
  LayoutView* m_host = nullptr;  // set on the root of an installed tree only
  View* m_view;
  std::vector<std::unique_ptr<LayoutNode>> m_children;
  Rect m_borders{0.0f, 0.0f, 0.0f, 0.0f};
  Range m_min;
  Range m_max;
  Rect m_frame;
};

}  // namespace os
