// os::TooltipTracker: a window's tooltips. It follows the pointer over the window's views and,
// once the pointer has rested on a view with a tooltip text for TOOLTIP_DELAY, shows that text
// in a TooltipWindow near the pointer, above the view.
//
// The wait is a one-shot timer of the window's looper on the toolkit's clock, started only while
// the pointer rests on such a view and not yet shown, so a window with no pointer on it has no
// timer at all. The tooltip goes when the pointer leaves the view or the window, when a button is
// pressed (and stays away until the pointer has left the view), when the text changes, and when
// the view leaves the window, unless a view with the same text takes its place under the pointer
// by the window's next idle (a view tree rebuilt around a resting pointer keeps its tooltip).
//
// Runs on the window's loop only, as a handler attached to the window.
#pragma once

#include <memory>

#include "core/geometry.h"
#include "core/handler.h"
#include "core/os_string.h"
#include "core/timer_clock.h"

namespace os {

class TooltipWindow;
class View;
class Window;

// How long the pointer rests on a view before its tooltip shows.
inline constexpr bigtime_t TOOLTIP_DELAY = 600000;

class TooltipTracker : public Handler {
 public:
  explicit TooltipTracker(Window& window);
  // Closes a tooltip that is shown.
  ~TooltipTracker() override;

  // The pointer moved to `where` (window coordinates) over `view`, the deepest view under it
  // (null when there is none).
  void PointerMoved(View* view, const Point& where);
  void PointerLeft();
  void Pressed();
  void TextChanged(const View* view);
  // `view` is leaving the window.
  void Forget(const View* view);
  // At the window's idle: settles a tooltip whose view left the window (see above).
  void Settle();

  void TimerTick(int id) override;

  // The tooltip shown now, or null.
  const TooltipWindow* Shown() const { return m_tip.get(); }

 private:
  // Hides the tooltip and stops the wait; the view stays the one under the pointer.
  void Hide();
  void Show();

  Window& m_window;
  View* m_view = nullptr;   // the view whose tooltip is waited for or shown
  bool m_spent = false;     // a press on m_view: no tooltip until the pointer leaves it
  bool m_orphaned = false;  // m_view left the window; Settle decides what takes its place
  bool m_waiting = false;   // the timer runs
  Point m_where;            // the pointer, in window coordinates
  String m_text;            // the text of the tooltip shown or waited for
  std::unique_ptr<TooltipWindow> m_tip;
};

}  // namespace os
