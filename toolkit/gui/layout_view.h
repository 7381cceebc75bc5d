// os::LayoutView: a view that holds a layout tree and keeps its views placed by it.
#pragma once

#include <memory>

#include "gui/layout_node.h"
#include "gui/view.h"

namespace os {

// The views of the installed tree are child views of the layout view; the tree itself (the root
// node and everything under it) belongs to the layout view. The root node gets the view's bounds
// as its frame whenever the layout is invalidated and whenever the view changes size.
class LayoutView : public View {
 public:
  // With a root, installs it as SetRoot does.
  LayoutView(const Rect& frame, const String& name, LayoutNode* root = nullptr,
             uint32_t resizeMask = CF_FOLLOW_ALL, uint32_t flags = 0);
  // Deletes the tree; its views go with the view's other children.
  ~LayoutView() override;

  // Replaces the tree: the views of the previous tree are removed from this view and deleted,
  // the previous nodes are deleted, then the views of `root` become child views and are shown,
  // and the new tree is laid out. Null leaves the view without a tree. A node that has a parent
  // or is installed elsewhere is refused and nothing changes; the current root is laid out again.
  void SetRoot(LayoutNode* root);
  LayoutNode* GetRoot() const { return m_root.get(); }

  // Lays the tree out again at once, in the view's bounds, and repaints the view.
  void InvalidateLayout();

  void FrameSized(const Point& delta) override;
  // The root's preferred size; without a root, the view's own.
  Point GetPreferredSize(bool largest) const override;

 private:
  friend class LayoutNode;

  // Removes and deletes the views of the current tree, then the tree.
  void ReleaseRoot();

  std::unique_ptr<LayoutNode> m_root;
};

}  // namespace os
