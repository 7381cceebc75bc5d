// WindowView: the dock's row of window buttons for the active desktop, and the window list behind
// it.
//
// The view keeps one master WindowButton per window the registry has registered, in order of
// registration, and shows a duplicate of every master that is on the active desktop, each after a
// spacer of at most 10 pixels. Every change of the list and every desktop switch replaces the whole
// row. A click on a button comes back here as its click message and asks the window to come to the
// front. Everything runs on the dock window's loop.
//
// Rebuilds under load, a decision. Rebuilding the row for every notification made n windows
// arriving or leaving cost O(n^2) and let a client retitling itself flat out freeze the dock, so
// the rebuild is deferred: a notification changes the list at once, but the row it asks for is
// built only once the dock window's queue holds nothing more (the rest of a burst would change it
// again), and at most once a frame (ROW_FRAME_US, about 16 ms) while notifications keep coming:
// after a rebuild the next waits for the frame timer, and a row that has waited a whole frame is
// built even though more is queued. So n notifications in a burst cost one rebuild, a stream costs
// at most one per frame, and the row is never more than about a frame behind. Each notification
// is handled in time independent of the rate of changes, and the registries queue at most one
// notification per window at a time (backends/registry/listed_window.h), so a click or a new
// window queued behind a storm is reached within about a frame, and the queue and memory stay
// bounded by the number of windows. What the row shows once the queue has drained is exactly what
// a rebuild after each notification would show, in the same order, since every rebuild reads the
// whole list as it is. Until the rebuild the row that was drawn stays in place, so a click queued
// meanwhile reaches the window whose button was under the pointer; while a button is held down
// the row waits for its release, so the click ends on the button it began on; a new row is
// presented as soon as it is built. Outside a running window's loop (tests that call the view
// directly) nothing could come back later, so each change rebuilds at once.
//
// Open menus. A button's menu stays open across rebuilds: its duplicate is taken out of the row,
// hidden, and kept until the menu closes, so that its choice still goes to its window. When that
// window unregisters, its menus close.
#pragma once

#include <memory>

#include "core/geometry.h"
#include "gui/view.h"

namespace os {
class Message;
}

class WindowView : public os::View {
 public:
  // An empty list and an empty row; the dock window's layout gives the view its frame.
  WindowView();
  // Deletes the masters; the row goes with the view tree.
  ~WindowView() override;

  // MSG_ACTIVATE_WINDOW (a click): sends os::WINDOW_REQUEST_RAISE to the port it carries, nothing
  // when the field is absent. MSG_REBUILD_ROW: a deferred rebuild comes up. Every other code goes
  // to the inherited handling.
  void HandleMessage(os::Message* pcMessage) override;
  // Unlimited in both directions, whatever is asked.
  os::Point GetPreferredSize(bool bLargest) const override;
  // The frame timer of a deferred rebuild (see UpdateWindowView).
  void TimerTick(int nID) override;

  // Rebuilds the row for the desktop that is active now, at once; the list is left alone.
  void UpdateWindowView();
  // Applies one registry notification to the list and has the row rebuilt (deferred, as above).
  // The message stays the caller's. An update or unregistration of an id that is not listed prints
  // one error line on standard output and changes nothing. The "active" and "urgent" flags of a
  // registration or update are false when absent; a window that becomes active makes every other
  // one inactive.
  void UpdateWindowView(os::Message* pcMessage);

 private:
  class _Private;
  std::unique_ptr<_Private> m;
};
