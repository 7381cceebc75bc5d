// os::LayoutNode: one box of a layout tree; it sizes its view and places its child boxes.
#include "gui/layout_node.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "gui/layout_view.h"
#include "gui/view.h"

namespace os {

using layout::CleanSize;
using layout::PixelBox;

namespace {

Point Min(const Point& a, const Point& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
Point Max(const Point& a, const Point& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

// The ceiling is applied last and would win over the floor; Limit and Extend keep the floor from
// passing it.
Point LayoutNode::Range::Clamp(const Point& size) const {
  return Min(Max(size, floor), ceiling);
}

// Lowers the ceiling and pulls the floor down with it: a range of 20 to 100 limited to 10 becomes
// 10 to 10. The latest call wins, so the order of Limit and Extend matters.
void LayoutNode::Range::Limit(const Point& size) {
  ceiling = Min(ceiling, CleanSize(size));
  floor = Min(floor, ceiling);
}

// The mirror of Limit: a range of 20 to 50 extended to 80 becomes 80 to 80.
void LayoutNode::Range::Extend(const Point& size) {
  floor = Max(floor, CleanSize(size));
  ceiling = Max(ceiling, floor);
}

LayoutNode::LayoutNode(const String& name, float weight, LayoutNode* parent, View* view)
    : m_name(name), m_weight(layout::CleanWeight(weight)), m_view(view) {
  // A parent that refuses the node leaves it without a parent, still owned by whoever created it.
  if (parent) parent->AddChild(this);
}

LayoutNode::~LayoutNode() {
  // Deleted from outside while still held: let go of the holder's pointer to this node.
  if (m_host) m_host->m_root.release();
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    auto self = std::find_if(siblings.begin(), siblings.end(),
                             [this](const auto& sibling) { return sibling.get() == this; });
    // Released before the erase, which would otherwise delete this node a second time.
    self->release();
    siblings.erase(self);
  }
  // The children are deleted with the vector; they must not look for this node any more.
  for (auto& child : m_children) child->m_parent = nullptr;
}

LayoutNode* LayoutNode::AddChild(View* view, float weight) {
  if (!view) return nullptr;
  // Built without a parent so that a refusal can be seen: the node is then deleted on return,
  // while the view stays with the caller.
  auto node = std::make_unique<LayoutNode>(view->GetName(), weight, nullptr, view);
  if (!AddChild(node.get())) return nullptr;
  return node.release();
}

// Ownership passes only on success; after a null result the caller still owns the child.
LayoutNode* LayoutNode::AddChild(LayoutNode* child) {
  if (!child || !Accepts(*child)) return nullptr;
  m_children.emplace_back(child);
  child->m_parent = this;
  if (LayoutView* host = Host()) child->AdoptViews(host);
  return child;
}

// Takes the list as the new children in the given order. With A, B, C present and C, D, A listed,
// D joins, B is deleted, and A and C keep their views in place. Every check comes before the first
// change, so false leaves the tree and the ownership as they were.
bool LayoutNode::SetChildren(const std::vector<LayoutNode*>& children) {
  std::unordered_set<const LayoutNode*> current;
  for (const auto& child : m_children) current.insert(child.get());
  std::unordered_set<const LayoutNode*> listed;
  std::vector<LayoutNode*> joining;
  for (LayoutNode* child : children) {
    if (!child || !listed.insert(child).second) return false;
    if (!current.count(child)) joining.push_back(child);
  }
  if (!AcceptsAll(joining)) return false;

  std::vector<LayoutNode*> leaving;
  for (auto& child : m_children) {
    if (!listed.count(child.get())) leaving.push_back(child.get());
    // Each pointer is let go, so that the clear below deletes no node.
    child.release();
  }
  m_children.clear();
  m_children.reserve(children.size());
  LayoutView* host = Host();
  for (LayoutNode* child : children) {
    m_children.emplace_back(child);
    const bool joins = !current.count(child);
    child->m_parent = this;
    if (joins && host) child->AdoptViews(host);
  }
  // The views go first, because they are found through the nodes that are deleted next.
  if (host) DeleteViews(leaving, host);
  for (LayoutNode* node : leaving) {
    // The node has already left m_children, so its destructor must not search for itself there.
    node->m_parent = nullptr;
    delete node;
  }
  return true;
}

bool LayoutNode::InsertChildren(const LayoutNode* after, const std::vector<LayoutNode*>& children) {
  auto at = m_children.begin();
  // Without `after` the children go to the front.
  if (after) {
    at = std::find_if(m_children.begin(), m_children.end(),
                      [after](const auto& child) { return child.get() == after; });
    if (at == m_children.end()) return false;
    ++at;
  }
  std::unordered_set<const LayoutNode*> listed;
  for (const LayoutNode* child : children) {
    if (!child || !listed.insert(child).second) return false;
  }
  if (!AcceptsAll(children)) return false;
  std::vector<std::unique_ptr<LayoutNode>> owned;
  owned.reserve(children.size());
  for (LayoutNode* child : children) owned.emplace_back(child);
  // One insert for the whole run shifts the later siblings only once.
  m_children.insert(at, std::make_move_iterator(owned.begin()),
                    std::make_move_iterator(owned.end()));
  LayoutView* host = Host();
  for (LayoutNode* child : children) {
    child->m_parent = this;
    if (host) child->AdoptViews(host);
  }
  return true;
}

void LayoutNode::DeleteChildren(const std::vector<const LayoutNode*>& children) {
  const std::unordered_set<const LayoutNode*> doomed(children.begin(), children.end());
  std::vector<LayoutNode*> leaving;
  // The given pointers are only compared, so one that is not a child here is ignored.
  std::erase_if(m_children, [&](std::unique_ptr<LayoutNode>& child) {
    if (!doomed.count(child.get())) return false;
    leaving.push_back(child.release());
    return true;
  });
  if (LayoutView* host = Host()) DeleteViews(leaving, host);
  for (LayoutNode* node : leaving) {
    node->m_parent = nullptr;
    delete node;
  }
}

bool LayoutNode::AcceptsAll(const std::vector<LayoutNode*>& children) const {
  std::unordered_set<const View*> joiningViews;
  std::vector<View*> views;
  for (const LayoutNode* child : children) {
    if (!child || !Accepts(*child)) return false;
    // Accepts looks at each new node against the tree, not against the other new ones.
    views.clear();
    child->CollectViews(&views);
    for (const View* view : views) {
      // Two new nodes that share a view, or one that holds it twice, refuse the whole list.
      if (!joiningViews.insert(view).second) return false;
    }
  }
  return true;
}

bool LayoutNode::Accepts(const LayoutNode& child) const {
  if (child.m_parent || child.m_host) return false;
  for (const LayoutNode* node = this; node; node = node->m_parent) {
    // A node placed under itself or its own descendant would close a loop, and the walks to the
    // root would not end.
    if (node == &child) return false;
  }
  std::vector<View*> joining;
  child.CollectViews(&joining);
  const View* host = Host();
  // Every view of an installed tree is a child of its host, so a view without a parent cannot be
  // in it yet: only views that could already belong to the tree need the walk over it, which keeps
  // filling an installed tree linear in its size.
  std::vector<View*> present;
  bool collected = false;
  return std::none_of(joining.begin(), joining.end(), [&](const View* view) {
    // Without a host, a view with any parent at all is refused.
    if (view->GetParent() && view->GetParent() != host) return true;
    if (host && !view->GetParent()) return false;
    if (!collected) {
      Root()->CollectViews(&present);
      collected = true;
    }
    return std::find(present.begin(), present.end(), view) != present.end();
  });
}

void LayoutNode::SetBorders(const Rect& borders) {
  m_borders = Rect(CleanSize(borders.left), CleanSize(borders.top), CleanSize(borders.right),
                   CleanSize(borders.bottom));
}

void LayoutNode::LimitMaxSize(const Point& size) {
  m_max.Limit(size);
}
void LayoutNode::ExtendMaxSize(const Point& size) {
  m_max.Extend(size);
}
void LayoutNode::LimitMinSize(const Point& size) {
  m_min.Limit(size);
}
void LayoutNode::ExtendMinSize(const Point& size) {
  m_min.Extend(size);
}

void LayoutNode::SetWeight(float weight) {
  m_weight = layout::CleanWeight(weight);
}

// The maximum has the last word over the minimum: a view that wants 50, with a minimum extended to
// 60 and then a maximum limited to 40, reports 40. The largest size is never below the smallest.
Point LayoutNode::GetPreferredSize(bool largest) const {
  auto unlimited = [this](bool large) {
    // A view speaks for the whole node: the children and borders then add nothing to its size.
    if (m_view) return CleanSize(m_view->GetPreferredSize(large));
    const Point borders(m_borders.left + m_borders.right, m_borders.top + m_borders.bottom);
    return CleanSize(GetChildrenSize(large) + borders);
  };
  const Point smallest = Min(m_min.Clamp(unlimited(false)), m_max.ceiling);
  if (!largest) return smallest;
  return Max(m_max.Clamp(unlimited(true)), smallest);
}

// By default the children share one area, so each axis takes its largest child: 30 by 10 and 20 by
// 40 need 30 by 40. Nodes that set children side by side override this together with
// PlaceChildren.
Point LayoutNode::GetChildrenSize(bool largest) const {
  Point size;
  for (const auto& child : m_children) size = Max(size, child->GetPreferredSize(largest));
  return size;
}

void LayoutNode::SetFrame(const Rect& frame) {
  m_frame = PixelBox::FromRect(frame).ToRect();
  Layout();
}

void LayoutNode::Layout() {
  if (m_view) m_view->SetFrame(m_frame);
  // Each child's SetFrame leads back to Layout, so one call settles the whole subtree, parents
  // before children.
  PlaceChildren(PixelBox::FromRect(m_frame).Inset(m_borders));
}

void LayoutNode::PlaceChildren(const PixelBox& inner) {
  // Every child is placed in the same box, regardless of its siblings, so children can overlap.
  // One whose largest width is 60 in a box 100 wide is centred, 20 pixels in.
  for (const auto& child : m_children) {
    const Point smallest = child->GetPreferredSize(false);
    const Point largest = child->GetPreferredSize(true);
    const float weight = child->GetWeight();
    const auto x =
        layout::PlaceAcross(inner.x, inner.w, layout::MakeWant(smallest.x, largest.x, weight).max);
    const auto y =
        layout::PlaceAcross(inner.y, inner.h, layout::MakeWant(smallest.y, largest.y, weight).max);
    child->SetFrame(PixelBox{x.start, y.start, x.length, y.length}.ToRect());
  }
}

const LayoutNode* LayoutNode::Root() const {
  const LayoutNode* node = this;
  while (node->m_parent) node = node->m_parent;
  return node;
}

LayoutView* LayoutNode::Host() const {
  // Only the root is asked, so a node finds its host as soon as it is linked into an installed
  // tree.
  return Root()->m_host;
}

void LayoutNode::CollectViews(std::vector<View*>* views) const {
  // A node's view comes before those of its children, and AdoptViews adds them to the host in that
  // order.
  if (m_view) views->push_back(m_view);
  for (const auto& child : m_children) child->CollectViews(views);
}

void LayoutNode::AdoptViews(LayoutView* host) const {
  std::vector<View*> views;
  CollectViews(&views);
  for (View* view : views) {
    if (!view->GetParent()) host->AddChild(view);
    // A view that found another parent meanwhile stays with it and out of this tree's care.
    if (view->GetParent() == host) view->Show(true);
  }
}

void LayoutNode::DeleteViews(const std::vector<LayoutNode*>& nodes, LayoutView* host) {
  std::vector<View*> views;
  for (const LayoutNode* node : nodes) node->CollectViews(&views);
  // Views that are not children of the host are left alive, as they belong elsewhere.
  std::erase_if(views, [host](const View* view) { return view->GetParent() != host; });
  // All at once: one at a time would search the host's children for each.
  host->RemoveChildren(views);
  for (View* view : views) delete view;
}

}  // namespace os
