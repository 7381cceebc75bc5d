// WindowButton: the mouse press that opens the context menu, and the commands of its items.
#include <libintl.h>

#include "buttons/window_button_private.h"
#include "buttons/window_menu.h"
#include "core/message.h"
#include "gui/menu.h"
#include "gui/menu_separator.h"
#include "gui/window.h"
#include "platform/window_requests.h"

void WindowButton::MouseDown(const os::Point& cPosition, uint32_t nButton) {
  if (nButton == os::MOUSE_BUTTON_LEFT) {
    os::Button::MouseDown(cPosition, nButton);
    return;
  }
  if (m->pcMenu == nullptr) {
    m->pcMenu = std::make_unique<os::Menu>(os::Rect(), WINDOW_MENU_NAME, WINDOW_MENU_LAYOUT,
                                           WINDOW_MENU_RESIZE_MASK, WINDOW_MENU_FLAGS);
    // TRANSLATORS: the window menu's commands, in the words the desktop's own window menus use.
    m->pcMenu->AddItem(gettext("Minimize"), new os::Message(MENU_MINIMIZE), "", nullptr);
    // TRANSLATORS: brings the window in front of the others (raises it), as a window menu says it.
    m->pcMenu->AddItem(gettext("Top"), new os::Message(MENU_TOP), "", nullptr);
    m->pcMenu->AddItem(new os::MenuSeparator());
    m->pcMenu->AddItem(gettext("Close"), new os::Message(MENU_CLOSE), "", nullptr);
    m->pcMenu->SetTargetForItems(this);
  }
  m->pcMenu->GetItemAt(WINDOW_MENU_MINIMIZE_ITEM)
      ->SetEnabled(m->nAllowedActions & os::WINDOW_ACTION_MINIMIZE);
  m->pcMenu->GetItemAt(WINDOW_MENU_CLOSE_ITEM)
      ->SetEnabled(m->nAllowedActions & os::WINDOW_ACTION_CLOSE);
  m->pcMenu->Open(ConvertToScreen(cPosition));
  // The menu's popup has the pointer now: the release of this press goes there, not to this
  // button, so the press must not keep the strip's later presses for this button.
  if (os::Window* pcWindow = GetWindow()) pcWindow->EndMouseGrab();
}

void WindowButton::HandleMessage(os::Message* pcMessage) {
  switch (pcMessage->GetCode()) {
    case MENU_MINIMIZE:
      os::SendWindowRequest(m->nMsgPort, os::WINDOW_REQUEST_MINIMIZE);
      break;
    case MENU_TOP:
      os::SendWindowRequest(m->nMsgPort, os::WINDOW_REQUEST_RAISE);
      break;
    case MENU_CLOSE:
      os::SendWindowRequest(m->nMsgPort, os::WINDOW_REQUEST_CLOSE);
      break;
    case MENU_SPARE_1:
    case MENU_SPARE_3:
    case MENU_SPARE_4:
      // Codes between the commands are taken and dropped, not handed on.
      break;
    default:
      os::Handler::HandleMessage(pcMessage);
  }
}

const os::Menu* WindowButton::GetMenu() const {
  return m->pcMenu.get();
}
