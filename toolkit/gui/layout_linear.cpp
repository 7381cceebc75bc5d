// os::HLayoutNode and os::VLayoutNode: nodes that set their children in a row or a column.
#include "gui/layout_linear.h"

#include <algorithm>

#include "gui/prefetch.h"
#include "gui/view.h"

namespace os {

namespace {

// Both passes below visit every child and its view. A child's view is found through the child, so
// the child is asked for twice as far ahead as its view.
[[gnu::always_inline]] inline void PrefetchChildren(
    const std::vector<std::unique_ptr<LayoutNode>>& children, size_t i) {
  PrefetchAhead(
      children, i, [](const auto& node) { return node.get(); }, 2 * PREFETCH_AHEAD);
  PrefetchAhead(children, i, [](const auto& node) { return node->GetView(); });
}

}  // namespace

using layout::Along;
using layout::Other;

LinearLayoutNode::LinearLayoutNode(layout::Axis axis, const String& name, float weight,
                                   LayoutNode* parent, View* view)
    : LayoutNode(name, weight, parent, view), m_axis(axis) {}

Point LinearLayoutNode::GetChildrenSize(bool largest) const {
  float along = 0.0f;
  float across = 0.0f;
  for (const auto& child : GetChildList()) {
    const Point size = child->GetPreferredSize(largest);
    // A child of weight 0 never grows along the axis, so its smallest length is its largest.
    const bool fixed = largest && child->GetWeight() == 0.0f;
    along += Along(fixed ? child->GetPreferredSize(false) : size, m_axis);
    across = std::max(across, Along(size, Other(m_axis)));
  }
  return layout::MakePoint(m_axis, along, across);
}

void LinearLayoutNode::PlaceChildren(const layout::PixelBox& inner) {
  const auto& children = GetChildList();
  std::vector<layout::Want> along;
  std::vector<int64_t> acrossMax;
  along.reserve(children.size());
  acrossMax.reserve(children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    PrefetchChildren(children, i);
    const auto& child = children[i];
    const Point smallest = child->GetPreferredSize(false);
    const Point largest = child->GetPreferredSize(true);
    const float weight = child->GetWeight();
    along.push_back(layout::MakeWant(Along(smallest, m_axis), Along(largest, m_axis), weight));
    acrossMax.push_back(
        layout::MakeWant(Along(smallest, Other(m_axis)), Along(largest, Other(m_axis)), weight)
            .max);
  }
  const std::vector<int64_t> lengths = layout::ShareAlong(inner.Length(m_axis), along);

  int64_t position = inner.Start(m_axis);
  for (size_t i = 0; i < children.size(); ++i) {
    PrefetchChildren(children, i);
    const layout::Span across =
        layout::PlaceAcross(inner.Start(Other(m_axis)), inner.Length(Other(m_axis)), acrossMax[i]);
    layout::PixelBox box;
    box.SetSpan(m_axis, position, lengths[i]);
    box.SetSpan(Other(m_axis), across.start, across.length);
    children[i]->SetFrame(box.ToRect());
    position += lengths[i];
  }
}

}  // namespace os
