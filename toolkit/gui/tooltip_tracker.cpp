// os::TooltipTracker: when a window's tooltips show and go.
#include "gui/tooltip_tracker.h"

#include <cmath>

#include "display/display.h"
#include "gui/screen_fit.h"
#include "gui/tooltip_window.h"
#include "gui/view.h"
#include "gui/window.h"

namespace os {
namespace {

constexpr int kRestTimer = 1;
// Room between the tooltip and the view it belongs to.
constexpr float kGap = 2.0f;

// The view whose tooltip applies at a view: the view itself or its nearest ancestor with a text.
View* TooltipOwner(View* view) {
  while (view != nullptr && view->GetTooltip().empty()) view = view->GetParent();
  return view;
}

}  // namespace

TooltipTracker::TooltipTracker(Window& window) : Handler("tooltips"), m_window(window) {}

TooltipTracker::~TooltipTracker() = default;

void TooltipTracker::PointerMoved(View* view, const Point& where) {
  m_where = where;
  View* owner = TooltipOwner(view);
  if (owner != m_view || m_orphaned) {
    Hide();
    m_view = owner;
    m_spent = false;
    m_orphaned = false;
  }
  if (m_view == nullptr || m_spent || m_tip != nullptr) return;
  // Every move while waiting starts the wait again: the pointer has to rest.
  m_text = m_view->GetTooltip();
  m_waiting = m_window.AddTimer(this, kRestTimer, TOOLTIP_DELAY) == OK;
}

void TooltipTracker::PointerLeft() {
  Hide();
  m_view = nullptr;
  m_spent = false;
  m_orphaned = false;
}

void TooltipTracker::Pressed() {
  Hide();
  m_spent = true;
}

void TooltipTracker::TextChanged(const View* view) {
  // The view's own text, or the text it lends to the child under the pointer.
  if (view == m_view) Hide();
}

void TooltipTracker::Forget(const View* view) {
  if (view == m_view && !m_orphaned) m_orphaned = true;
}

void TooltipTracker::Settle() {
  if (!m_orphaned) return;
  m_orphaned = false;
  View* owner = TooltipOwner(m_window.FindView(m_where));
  if (owner != nullptr && owner->GetTooltip() == m_text && !m_spent) {
    m_view = owner;  // the tooltip (or the wait for it) carries on for the view in its place
    return;
  }
  Hide();
  m_view = nullptr;
  m_spent = false;
}

void TooltipTracker::TimerTick(int id) {
  if (id != kRestTimer || !m_waiting) return;
  m_waiting = false;
  if (m_view != nullptr && !m_spent && !m_orphaned && m_tip == nullptr) Show();
}

void TooltipTracker::Hide() {
  if (m_waiting) m_window.RemoveTimer(this, kRestTimer);
  m_waiting = false;
  m_tip.reset();
}

void TooltipTracker::Show() {
  const IPoint screen = display().ScreenSize(display().CurrentDesktop());
  const Point size = TooltipWindow::SizeFor(m_text, float(screen.x), m_window.GetScale());
  const Rect anchor = m_view->ConvertToScreen(m_view->GetBounds());
  const Point pointer = m_where + m_window.GetFrame().LeftTop();
  // Centred on the pointer, above the view (below it when there is no room above).
  const float left = KeepOnScreen(std::floor(pointer.x - size.x / 2.0f), size.x, screen.x);
  float top = std::floor(anchor.top) - kGap - size.y;
  if (top < 0.0f) top = std::floor(anchor.bottom) + 1.0f + kGap;
  top = KeepOnScreen(top, size.y, screen.y);
  m_tip = std::make_unique<TooltipWindow>(
      Rect(left, top, left + size.x - 1.0f, top + size.y - 1.0f), m_text);
  m_tip->Show();
}

}  // namespace os
