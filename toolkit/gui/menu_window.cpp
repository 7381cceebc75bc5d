// os::MenuWindow: the popup's dismissal.
#include "gui/menu_window.h"

#include "core/codes.h"
#include "core/message.h"
#include "display/display.h"

namespace os {
namespace {

bool IsPointerEvent(int code) {
  return code == M_MOUSE_DOWN || code == M_MOUSE_UP || code == M_MOUSE_MOVED ||
         code == M_WHEEL_MOVED;
}

}  // namespace

MenuWindow::MenuWindow(const Rect& frame, const String& name)
    : Window(frame, name, name, 0, ALL_DESKTOPS, Kind::kPopup) {}

MenuWindow::~MenuWindow() {
  Terminate();
}

void MenuWindow::Dismiss() {
  if (m_dismissed) return;
  m_dismissed = true;
  Show(false);
  PostMessage(M_QUIT);
}

void MenuWindow::DispatchMessage(Message* message, Handler* target) {
  if (target == this || target == nullptr) {
    if (message->GetCode() == M_POPUP_DISMISSED) {
      Dismiss();
      return;
    }
    if (m_dismissed && IsPointerEvent(message->GetCode())) return;
  }
  Window::DispatchMessage(message, target);
}

}  // namespace os
