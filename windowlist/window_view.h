// WindowView: the dock's row of window buttons for the active desktop, and the window list behind
// it.
//
// The view keeps one master WindowButton per window the registry has registered, in order of
// registration, and shows a duplicate of every master that is on the active desktop, each after a
// spacer of at most 10 pixels. Every change of the list and every desktop switch replaces the whole
// row. A click on a button comes back here as its click message and asks the window to come to the
// front. Everything runs on the dock window's loop.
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
  // when the field is absent. Every other code goes to the inherited handling.
  void HandleMessage(os::Message* pcMessage) override;
  // Unlimited in both directions, whatever is asked.
  os::Point GetPreferredSize(bool bLargest) const override;

  // Rebuilds the row for the desktop that is active now; the list is left alone.
  void UpdateWindowView();
  // Applies one registry notification to the list and rebuilds the row. The message stays the
  // caller's. An update or unregistration of an id that is not listed prints one error line on
  // standard output and changes nothing. The "active" and "urgent" flags of a registration or
  // update are false when absent; a window that becomes active makes every other one inactive.
  void UpdateWindowView(os::Message* pcMessage);

 private:
  class _Private;
  std::unique_ptr<_Private> m;
};
