// os::LayoutSpacer and its horizontal and vertical forms: empty space between layout nodes.
#include "gui/layout_spacer.h"

namespace os {

LayoutSpacer::LayoutSpacer(const String& name, float weight, LayoutNode* parent,
                           const Point& minSize, const Point& maxSize)
    : LayoutNode(name, weight, parent) {
  // Raising the floor and lowering the ceiling to the same value pins each of the two sizes.
  ExtendMinSize(minSize);
  LimitMinSize(minSize);
  ExtendMaxSize(maxSize);
  LimitMaxSize(maxSize);
}

HLayoutSpacer::HLayoutSpacer(const String& name, float minWidth, float maxWidth, LayoutNode* parent,
                             float weight)
    : LayoutSpacer(name, weight, parent, Point(minWidth, 0.0f), Point(maxWidth, 0.0f)) {}

VLayoutSpacer::VLayoutSpacer(const String& name, float minHeight, float maxHeight,
                             LayoutNode* parent, float weight)
    : LayoutSpacer(name, weight, parent, Point(0.0f, minHeight), Point(0.0f, maxHeight)) {}

}  // namespace os
