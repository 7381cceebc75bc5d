// WindowButton::_Private: the state of one window button, shared by the button's source files.
#pragma once

#include <cstdint>
#include <memory>

#include "buttons/window_button.h"
#include "core/color.h"
#include "core/os_string.h"
#include "gui/menu.h"
#include "images/bitmap_image.h"
#include "platform/window_notification.h"
#include "platform/window_requests.h"

class WindowButton::_Private {
 public:
  // Takes copies of `cFrom`'s images, and the count that says which they are.
  void _CopyImagesFrom(const _Private& cFrom);

  // The colour of the button's face for the window's state (window_button_paint.cpp).
  os::Color32_s _FaceColour() const;

  // The context menu, made on the first press that asks for it and kept for the button's life.
  std::unique_ptr<os::Menu> pcMenu;
  // Both images are set or both are null; they change only together, in SetImage.
  std::unique_ptr<os::BitmapImage> pcImage;
  std::unique_ptr<os::BitmapImage> pcMinimizedImage;
  // Which of its master's icons a duplicate holds: a master counts its SetImage calls, and a
  // duplicate takes the count with the copies.
  uint64_t nImageSerial = 0;
  os::String cID;
  os::String cTitle;  // kept equal to the button's label by SetTitle
  bool bMinimized = false;
  bool bActive = false;  // the window has the focus
  bool bUrgent = false;  // the window asks for attention
  // The WINDOW_ACTION_* bits of the requests the window takes (platform/window_notification.h).
  int64_t nAllowedActions = os::WINDOW_ACTIONS_ALL;
  int32_t nMsgPort = os::NO_WINDOW_PORT;
  uint32_t nDesktopMask = 0;
};
