// os::LayoutView: a view that holds a layout tree and keeps its views placed by it.
#include "gui/layout_view.h"

namespace os {

LayoutView::LayoutView(const Rect& frame, const String& name, LayoutNode* root, uint32_t resizeMask,
                       uint32_t flags)
    : View(frame, name, resizeMask, flags) {
  if (root) SetRoot(root);
}

LayoutView::~LayoutView() {
  // Only the nodes go here; the views are children and leave with View's destructor.
  if (m_root) m_root->m_host = nullptr;
  m_root.reset();
}

void LayoutView::SetRoot(LayoutNode* root) {
  // The current root has this view as its host, so installing it again is refused as well.
  if (!root || (!root->m_parent && !root->m_host)) {
    ReleaseRoot();
    if (root) {
      m_root.reset(root);
      root->m_host = this;
      root->AdoptViews(this);
    }
  }
  InvalidateLayout();
}

void LayoutView::ReleaseRoot() {
  if (!m_root) return;
  m_root->m_host = nullptr;
  LayoutNode::DeleteViews({m_root.get()}, this);
  m_root.reset();
}

void LayoutView::InvalidateLayout() {
  // The whole view first: what each moved child damages then lies inside it, which the damage
  // list takes without merging.
  Invalidate();
  if (m_root) m_root->SetFrame(GetBounds());
}

void LayoutView::FrameSized(const Point& /*delta*/) {
  InvalidateLayout();
}

Point LayoutView::GetPreferredSize(bool largest) const {
  return m_root ? m_root->GetPreferredSize(largest) : View::GetPreferredSize(largest);
}

}  // namespace os
