// os::LayoutSpacer and its horizontal and vertical forms: empty space between layout nodes.
#pragma once

#include "gui/layout_node.h"
#include "gui/size_limits.h"

namespace os {

// A node without a view whose smallest size is `minSize` and whose largest size is `maxSize`
// (the node's limits, so LimitMaxSize and the others narrow them further). It paints nothing:
// it only takes up space in a row or column.
class LayoutSpacer : public LayoutNode {
 public:
  LayoutSpacer(const String& name, float weight = 1.0f, LayoutNode* parent = nullptr,
               const Point& minSize = Point(0.0f, 0.0f),
               const Point& maxSize = Point(SIZE_UNLIMITED, SIZE_UNLIMITED));
};

// A spacer between `minWidth` and `maxWidth` wide and of no height.
class HLayoutSpacer : public LayoutSpacer {
 public:
  HLayoutSpacer(const String& name, float minWidth = 0.0f, float maxWidth = SIZE_UNLIMITED,
                LayoutNode* parent = nullptr, float weight = 1.0f);
};

// A spacer between `minHeight` and `maxHeight` high and of no width.
class VLayoutSpacer : public LayoutSpacer {
 public:
  VLayoutSpacer(const String& name, float minHeight = 0.0f, float maxHeight = SIZE_UNLIMITED,
                LayoutNode* parent = nullptr, float weight = 1.0f);
};

}  // namespace os
