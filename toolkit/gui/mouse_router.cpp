// Routing of presses, releases, moves and wheel steps to the views of a window.
#include "gui/mouse_router.h"

#include "gui/view.h"
#include "gui/window.h"

namespace os {
namespace {

// Subtracts the window position of the view's origin: with the origin at (10, 20), window point
// (15, 50) becomes (5, 30).
Point Local(const View* view, const Point& where) {
  return where - view->ConvertToWindow(Point(0.0f, 0.0f));
}

// Hidden views (or views under a hidden ancestor) take no mouse events.
bool Shown(const View* view) {
  for (const View* v = view; v != nullptr; v = v->GetParent()) {
    if (!v->IsVisible()) return false;
  }
  return true;
}

}  // namespace

View* MouseRouter::LiveGrab() {
  // Hiding a view does not itself end its grab, so each use checks here; a grab dropped this way
  // does not return when the view is shown again.
  if (m_grab != nullptr && !Shown(m_grab)) m_grab = nullptr;
  return m_grab;
}

void MouseRouter::Press(const Point& where, uint32_t button) {
  m_last = where;
  View* target = LiveGrab();
  // A second button pressed during a grab goes to the grab view too, but m_grabButton keeps the
  // first, whose release alone ends the grab.
  if (target == nullptr) {
    target = m_window.FindView(where);
    if (target == nullptr) return;
    m_grab = m_hover = target;
    m_grabButton = button;
    m_grabInside = true;
  }
  if (target->GetFlags() & VF_FOCUS_ON_CLICK) {
    m_window.SetFocusChild(target);
    // The focus change may have removed the view from the window.
    if (m_grab != target) return;
  }
  target->MouseDown(Local(target, where), button);
}

void MouseRouter::Release(const Point& where, uint32_t button) {
  m_last = where;
  View* target = LiveGrab();
  if (target == nullptr) {
    target = m_window.FindView(where);
  } else if (button == m_grabButton) {
    // The grab ends before MouseUp runs, while target still receives the release. If the pointer
    // was outside, hover becomes null, so the next move enters whatever view lies there.
    m_hover = m_grabInside ? m_grab : nullptr;
    m_grab = nullptr;
  }
  if (target != nullptr) target->MouseUp(Local(target, where), button);
}

void MouseRouter::Move(const Point& where, uint32_t buttons) {
  m_last = where;
  if (LiveGrab() != nullptr) {
    MoveWithGrab(where, buttons);
  } else {
    MoveHover(where, buttons);
  }
}

void MouseRouter::MoveWithGrab(const Point& where, uint32_t buttons) {
  const Point p = Local(m_grab, where);
  const bool inside = m_grab->GetBounds().DoIntersect(p);
  int transit;
  if (inside) {
    // m_grabInside still holds the previous event's state: going from true to false gives
    // MOUSE_EXITED once, then further moves outside give MOUSE_OUTSIDE.
    transit = m_grabInside ? MOUSE_INSIDE : MOUSE_ENTERED;
  } else {
    transit = m_grabInside ? MOUSE_EXITED : MOUSE_OUTSIDE;
  }
  m_grabInside = inside;
  m_grab->MouseMove(p, transit, buttons);
}

void MouseRouter::MoveHover(const Point& where, uint32_t buttons) {
  View* under = m_window.FindView(where);
  if (under == m_hover) {
    if (under != nullptr) under->MouseMove(Local(under, where), MOUSE_INSIDE, buttons);
    return;
  }
  if (m_hover != nullptr) {
    View* left = m_hover;
    // Cleared before the hook runs, so a nested event cannot send this view a second exit.
    m_hover = nullptr;
    left->MouseMove(Local(left, where), MOUSE_EXITED, buttons);
    // The exit hook may have changed the view tree.
    under = m_window.FindView(where);
  }
  // Stored before the call, so that a Forget from within the hook can still clear it.
  m_hover = under;
  if (under != nullptr) under->MouseMove(Local(under, where), MOUSE_ENTERED, buttons);
}

void MouseRouter::Leave() {
  if (LiveGrab() != nullptr || m_hover == nullptr) return;
  View* left = m_hover;
  m_hover = nullptr;
  // Leaving brings no position of its own, so the last known one is used.
  left->MouseMove(Local(left, m_last), MOUSE_EXITED, 0);
}

void MouseRouter::Wheel(const Point& where, const Point& delta) {
  View* target = LiveGrab();
  if (target == nullptr) target = m_window.FindView(where);
  if (target != nullptr) target->WheelMoved(delta);
}

void MouseRouter::EndGrab() {
  if (LiveGrab() == nullptr) return;
  m_hover = m_grabInside ? m_grab : nullptr;
  m_grab = nullptr;
}

void MouseRouter::Forget(const View* view) {
  // Only the pointers are cleared; the view gets no release or exit event.
  if (m_grab == view) m_grab = nullptr;
  if (m_hover == view) m_hover = nullptr;
}

}  // namespace os
