// os::HLayoutNode and os::VLayoutNode: nodes that set their children in a row or a column.
#include "gui/layout_linear.h"

#include <algorithm>

namespace os {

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
  for (const auto& child : children) {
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
