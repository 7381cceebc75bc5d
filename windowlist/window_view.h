// WindowView: the dock's row of window buttons for the active desktop, and the window list behind
// it.
//
// The view keeps one master WindowButton per window the registry has registered, in order of
// registration, and shows a duplicate of every master that is on the active desktop, each after a
// spacer of at most 10 pixels. A click on a button comes back here as its click message and asks
// the window to come to the front. Everything runs on the dock window's loop.
//
// The row follows the list in place, a decision (docs/decisions/row-in-place.md): a window whose
// title, icon or state changes repaints its own button; a window that comes, goes or changes
// desktops has its button put in or taken out, and the row is laid out again; a desktop switch
// takes out the buttons of windows not on the new desktop and puts in those of windows only on it.
// Buttons that stay are kept, with their menus. What the row shows is always what rebuilding it
// from the list would show: the same buttons in the same order with the same looks and pixels.
//
// Pace under load. A notification changes the list at once; the row follows once the dock window's
// queue holds nothing more (the rest of a burst would change it again), and at most once a frame
// (ROW_FRAME_US, about 16 ms) while notifications keep coming: after an update the next waits for
// the frame timer, and a row that has waited a whole frame is updated even though more is queued.
// So a change after a quiet frame shows at once, n notifications in a burst cost one update, and a
// stream costs at most one a frame. The registries queue at most one notification per window at a
// time (backends/registry/listed_window.h), so a click or a new window queued behind a storm is
// reached within about a frame, and the queue and memory stay bounded by the number of windows.
// Until the update the row that was drawn stays in place, so a click queued meanwhile reaches the
// window whose button was under the pointer; while a button is held down the row waits for its
// release, so the click ends on the button it began on; an updated row is presented at once.
// Outside a running window's loop (tests that call the view directly) nothing could come back
// later, so each change is followed at once.
//
// Open menus. A button's menu is not part of the row: it stays open while its button stays, so its
// choice still goes to its window, and it closes when that button leaves the row.
//
// Minimize targets. Each window is told where its button is on the screen
// (os::WINDOW_REQUEST_ICON_GEOMETRY), so that the window manager can minimize it towards it: after
// every update of the row that may have moved buttons, only the windows whose rectangle changed,
// and a window whose button leaves the row (or the view goes) has its rectangle withdrawn. Of the
// strips that show a window, one tells it (docs/decisions/minimize-targets.md).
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
  // when the field is absent. MSG_UPDATE_ROW: a deferred update comes up. Every other code goes
  // to the inherited handling.
  void HandleMessage(os::Message* pcMessage) override;
  // Unlimited in both directions, whatever is asked.
  os::Point GetPreferredSize(bool bLargest) const override;
  // The frame timer of a deferred update (see above).
  void TimerTick(int nID) override;

  // Brings the row up to date for the desktop that is active now, at once; the list is left alone.
  void UpdateWindowView();
  // Applies one registry notification to the list; the row follows (deferred, as above).
  // The message stays the caller's. An update or unregistration of an id that is not listed prints
  // one error line on standard output and changes nothing. The "active" and "urgent" flags of a
  // registration or update are false when absent; a window that becomes active makes every other
  // one inactive.
  void UpdateWindowView(os::Message* pcMessage);
  // The strip's monitor (display/monitor.h's name). The row keeps to the windows on it, as the
  // registry's "monitor" fields tell (a window they say nothing of counts as on every monitor),
  // unless `bAllWindows`. Empty, the default: the whole screen's strip, every window of the
  // desktop. Set before the row is first built (the dock window's constructor does); later rows
  // follow it.
  void SetMonitor(const os::String& cName, bool bAllWindows = false);

 private:
  class _Private;
  std::unique_ptr<_Private> m;
};
