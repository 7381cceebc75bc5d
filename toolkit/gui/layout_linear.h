// os::HLayoutNode and os::VLayoutNode: nodes that set their children in a row or a column.
#pragma once

#include "gui/layout_node.h"

namespace os {

// Children follow each other along the node's axis in the order they were added (left to right,
// or top to bottom), inside the frame minus the borders.
//
// Along the axis, every child first gets its smallest size. The space that remains goes to the
// children in proportion to their weights, none beyond its largest size; what a child at its
// largest size cannot take is shared again among the others by weight, until nothing is left or
// every child has reached its largest size. Weight-0 children stay at their smallest size. Space
// left over when every child is at its largest size stays at the end.
//
// When even the smallest sizes do not fit, the largest of them are cut down to one common length,
// the longest that lets all children fit, and the smaller ones stay whole: a fixed-size button
// beside a part that asks for all the room keeps its size, and many equal parts shrink alike.
//
// Across the axis, a child gets the available size limited by its largest size, centred; it never
// gets more than the available size, even when its smallest size is larger.
//
// Positions and sizes are whole pixels; a child's smallest size is rounded up and its largest
// rounded down (never below the smallest). Rounding neither loses nor adds pixels: the children's
// lengths sum exactly to the space handed out, and the pixels that rounding leaves go one each
// to the children with the largest fractional shares. A child placed at x with length w has the
// inclusive frame x .. x + w - 1; no space at all gives children of length 0.
//
// The node's own size along the axis is the sum of its children's sizes (a weight-0 child counts
// with its smallest size for the largest too, since it never grows), across the axis the largest
// of theirs, plus the borders.
class LinearLayoutNode : public LayoutNode {
 protected:
  LinearLayoutNode(layout::Axis axis, const String& name, float weight, LayoutNode* parent,
                   View* view);

  Point GetChildrenSize(bool largest) const override;
  void PlaceChildren(const layout::PixelBox& inner) override;

 private:
  layout::Axis m_axis;
};

class HLayoutNode : public LinearLayoutNode {
 public:
  HLayoutNode(const String& name, float weight = 1.0f, LayoutNode* parent = nullptr,
              View* view = nullptr)
      : LinearLayoutNode(layout::Axis::Horizontal, name, weight, parent, view) {}
};

class VLayoutNode : public LinearLayoutNode {
 public:
  VLayoutNode(const String& name, float weight = 1.0f, LayoutNode* parent = nullptr,
              View* view = nullptr)
      : LinearLayoutNode(layout::Axis::Vertical, name, weight, parent, view) {}
};

}  // namespace os
