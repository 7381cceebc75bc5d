// os::MenuWindow: the popup's dismissal.
#include "gui/menu_window.h"

#include "core/codes.h"
#include "core/message.h"
#include "display/display.h"
#include "gui/menu.h"

namespace os {
namespace {

bool IsPointerEvent(int code) {
  return code == M_MOUSE_DOWN || code == M_MOUSE_UP || code == M_MOUSE_MOVED ||
         code == M_WHEEL_MOVED;
}

}  // namespace

MenuWindow::MenuWindow(const Rect& frame, Menu& menu)
    : Window(frame, menu.GetName(), menu.GetName(), 0, ALL_DESKTOPS, Kind::kPopup), m_menu(menu) {}

MenuWindow::~MenuWindow() {
  Terminate();
}

void MenuWindow::Dismiss() {
  // A choice, Escape and M_POPUP_DISMISSED can each lead here, so only the first call hides the
  // window and posts M_QUIT.
  if (m_dismissed) return;
  m_dismissed = true;
  Show(false);
  PostMessage(M_QUIT);
}

void MenuWindow::DispatchMessage(Message* message, Handler* target) {
  // Messages addressed to another handler skip these checks and go straight to the base class.
  if (target == this || target == nullptr) {
    if (message->GetCode() == M_POPUP_DISMISSED) {
      Dismiss();
      return;
    }
    if (m_dismissed && IsPointerEvent(message->GetCode())) return;
    if (message->GetCode() == M_KEY_DOWN) {
      int32_t key = 0;
      // After dismissal, or without a "key" field, the key is swallowed: neither the menu nor the
      // base class sees it.
      if (!m_dismissed && message->FindInt32("key", &key) == OK) m_menu.KeyDown(key);
      return;
    }
  }
  Window::DispatchMessage(message, target);
}

}  // namespace os
