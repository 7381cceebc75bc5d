// os::MenuWindow: the popup window that shows an open Menu and closes itself when the user is done.
#pragma once

#include <atomic>

#include "gui/window.h"

namespace os {

class Menu;

class MenuWindow : public Window {
 public:
  // A hidden popup window at `frame` (screen coordinates) on every desktop for `menu`, named and
  // titled after it; Show starts its loop. The menu outlives the window.
  MenuWindow(const Rect& frame, Menu& menu);
  // Stops the loop first: it runs this class's DispatchMessage.
  ~MenuWindow() override;

  // On the window's loop: hides the popup at once (which lets go of the pointer) and ends the loop
  // once the current message is done, which destroys the native window. Pointer input that was
  // already queued is dropped meanwhile, so that a quick second click cannot choose again.
  void Dismiss();
  // True once the popup has gone or is going.
  bool IsDismissed() const { return m_dismissed; }

 protected:
  // A press outside the popup or Escape (M_POPUP_DISMISSED) dismisses it; keys go to the menu.
  void DispatchMessage(Message* message, Handler* target) override;

 private:
  Menu& m_menu;
  // Written on the loop only; read by the menu's owner through IsOpen.
  std::atomic<bool> m_dismissed = false;
};

}  // namespace os
