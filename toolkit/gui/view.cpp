// os::View: the view tree, geometry, visibility, invalidation, focus and the default hooks.
#include "gui/view.h"

#include <algorithm>
#include <unordered_set>

#include "gui/finite.h"
#include "gui/window_private.h"
#include "render/text_layout_cache.h"

namespace os {
// Keeps the tree of views and its tie to a window, and turns changes of place, size or visibility
// into damage for the window to repaint. Adding or removing a child passes the window pointer down
// its subtree through SetWindow, which registers handlers and calls the attach and detach hooks.
// Positions come from climbing the parent chain, and VisibleArea does the same while cutting by
// each ancestor. That area depends on the current parent, window, frame and visibility, so it is
// read before a change that takes it away.
View::View(const Rect& frame, const String& name, uint32_t resizeMask, uint32_t flags)
    : Handler(name), m_frame(frame), m_resizeMask(resizeMask), m_flags(flags) {}

// Leaving the parent or window first also takes the window from the whole subtree, so the children
// are deleted when already detached. An override of DetachedFromWindow in a derived class is not
// reached for this view, because that part of the object is gone by now.
View::~View() {
  if (m_parent != nullptr) {
    m_parent->RemoveChild(this);
  } else if (m_window != nullptr) {
    SetWindow(nullptr);
  }
  // Each child takes itself out of m_children as it goes.
  while (!m_children.empty()) delete m_children.back();
}

void View::AddChild(View* child, bool) {
  if (child == nullptr) return;
  for (const View* v = this; v != nullptr; v = v->m_parent) {
    if (v == child) return;  // a view cannot hold itself or an ancestor
  }
  // Adding a child again to its own parent moves it to the end of the list, and so on top of its
  // siblings.
  if (child->m_parent != nullptr) child->m_parent->RemoveChild(child);
  m_children.push_back(child);
  child->m_parent = this;
  child->SetWindow(m_window);
  child->Invalidate();
}

void View::RemoveChild(View* child) {
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return;
  // What the child covered shows its parent again.
  DamageWindow(child->VisibleArea());
  // Off the list before SetWindow, so that detach hooks find a tree without the child.
  m_children.erase(it);
  child->m_parent = nullptr;
  child->SetWindow(nullptr);
}

void View::RemoveChildren(const std::vector<View*>& children) {
  std::unordered_set<const View*> leaving;
  for (View* child : children) {
    if (child != nullptr && child->m_parent == this) leaving.insert(child);
  }
  if (leaving.empty()) return;
  Rect uncovered;
  for (const View* child : leaving) uncovered = uncovered | child->VisibleArea();
  DamageWindow(uncovered);
  std::erase_if(m_children, [&](const View* child) { return leaving.count(child) != 0; });
  for (View* child : children) {
    // Erasing from the set while walking the caller's list detaches a child once even when it is
    // listed twice.
    if (child == nullptr || !leaving.erase(child)) continue;
    child->m_parent = nullptr;
    child->SetWindow(nullptr);
  }
}

// Leaving runs children first, and the hook still sees m_window. Joining runs the parent first,
// with m_window set and the handler added before its hook. A child added inside AttachedToWindow
// is attached by AddChild already, and the loop's second call returns at once.
void View::SetWindow(Window* window) {
  if (window == m_window) return;
  if (m_window != nullptr) {
    for (View* child : m_children) child->SetWindow(nullptr);
    DetachedFromWindow();
    m_window->m->Forget(this);
    m_window->RemoveHandler(this);
    m_window = nullptr;
  }
  if (window != nullptr) {
    m_window = window;
    window->AddHandler(this);
    AttachedToWindow();
    for (View* child : m_children) child->SetWindow(window);
  }
}

void View::SetFrame(const Rect& frame) {
  if (!Finite(frame)) return;  // a NaN frame would spread to every child and never heal
  const Rect old = m_frame;
  if (frame == old) return;
  DamageWindow(VisibleArea());
  m_frame = frame;
  // A pure move gives a zero delta: child frames are relative to this view and need no change.
  const Point delta = frame.Size() - old.Size();
  if (delta.x != 0.0f || delta.y != 0.0f) {
    // By index, since SetFrame and FrameSized can be overridden and might change m_children during
    // the loop.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->ApplyParentResize(delta);
    FrameSized(delta);
  }
  DamageWindow(VisibleArea());
}

void View::ApplyParentResize(const Point& delta) {
  // Per axis: the far edge alone moves the view along, both edges stretch it, the near edge or
  // none keeps it where it is.
  Rect frame = m_frame;
  // With d = 10, edges 20 and 59 become 30 and 69 for the far bit alone, and 20 and 69 for both
  // bits.
  const auto follow = [](float& nearEdge, float& farEdge, bool nearBit, bool farBit, float d) {
    if (farBit) {
      farEdge += d;
      if (!nearBit) nearEdge += d;
    }
  };
  follow(frame.left, frame.right, m_resizeMask & CF_FOLLOW_LEFT, m_resizeMask & CF_FOLLOW_RIGHT,
         delta.x);
  follow(frame.top, frame.bottom, m_resizeMask & CF_FOLLOW_TOP, m_resizeMask & CF_FOLLOW_BOTTOM,
         delta.y);
  SetFrame(frame);
}

Point View::ConvertToWindow(const Point& p) const {
  Point result = p;
  for (const View* v = this; v != nullptr; v = v->m_parent) result += v->m_frame.LeftTop();
  return result;
}

Rect View::ConvertToWindow(const Rect& r) const {
  return r + ConvertToWindow(Point(0.0f, 0.0f));
}

Point View::ConvertToScreen(const Point& p) const {
  Point result = ConvertToWindow(p);
  if (m_window != nullptr) result += m_window->GetFrame().LeftTop();
  return result;
}

Rect View::ConvertToScreen(const Rect& r) const {
  return r + ConvertToScreen(Point(0.0f, 0.0f));
}

Point View::ConvertFromScreen(const Point& p) const {
  return p - ConvertToScreen(Point(0.0f, 0.0f));
}

void View::Show(bool show) {
  if (show == m_visible) return;
  // A hidden view has no visible area, so it is marked before the flag goes off, or after it comes
  // on.
  if (!show) DamageWindow(VisibleArea());
  m_visible = show;
  if (show) DamageWindow(VisibleArea());
}

Rect View::VisibleArea() const {
  if (m_window == nullptr) return Rect();
  // Climb to the top view, cutting the area by each ancestor on the way.
  Rect area = GetBounds();
  // A child framed 10 to 49 across, in a parent framed 100 to 129, starts as 0 to 39, moves to 10
  // to 49, is cut to 10 to 29 and ends as 110 to 129.
  for (const View* v = this; v != nullptr; v = v->m_parent) {
    if (!v->m_visible) return Rect();
    area = area + v->m_frame.LeftTop();
    if (v->m_parent != nullptr) area = area & v->m_parent->GetBounds();
  }
  return area & m_window->GetBounds();
}

void View::DamageWindow(const Rect& rect) const {
  if (m_window != nullptr) m_window->m->Damage(rect);
}

void View::Invalidate(bool) {
  DamageWindow(VisibleArea());
}

void View::Invalidate(const Rect& rect, bool) {
  DamageWindow(ConvertToWindow(rect) & VisibleArea());
}

void View::SetTooltip(const String& text) {
  // Setting the same text again must not reach TextChanged, which would hide a tooltip being
  // shown.
  if (text == m_tooltip) return;
  m_tooltip = text;
  if (m_window != nullptr) m_window->m->tooltips.TextChanged(this);
}

void View::Paint(const Rect&) {}

void View::MouseDown(const Point&, uint32_t) {}

void View::MouseUp(const Point&, uint32_t) {}

void View::MouseMove(const Point&, int, uint32_t) {}

void View::WheelMoved(const Point&) {}

Point View::GetPreferredSize(bool) const {
  return Point(m_frame.Width() + 1.0f, m_frame.Height() + 1.0f);
}

// Without a window the request is dropped, not remembered. Passing false clears the focus only if
// this view holds it.
void View::MakeFocus(bool focus) {
  if (m_window == nullptr) return;
  if (focus) {
    m_window->SetFocusChild(this);
  } else if (m_window->GetFocusChild() == this) {
    m_window->SetFocusChild(nullptr);
  }
}

bool View::HasFocus() const {
  return m_window != nullptr && m_window->GetFocusChild() == this && m_window->HasFocus();
}

}  // namespace os
