// WindowButton: the dock's button for one window of the registry, its duplication and its menu.
//
// The window list keeps one master per window; masters carry the window's state and are never
// placed in a view. The row shows duplicates made by Duplicate(), which hold their own images and
// their own copy of the click message, so that deleting a master leaves its duplicates intact.
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "core/os_string.h"
#include "gui/button.h"

namespace os {
class BitmapImage;
class Menu;
class Message;
}  // namespace os

// The resize mask and the flags with which every window button is made.
inline constexpr uint32_t WINDOW_BUTTON_RESIZE_MASK = os::CF_FOLLOW_LEFT | os::CF_FOLLOW_TOP;
inline constexpr uint32_t WINDOW_BUTTON_FLAGS =
    os::VF_FULL_UPDATE_ON_RESIZE | os::VF_WILL_DRAW | os::VF_TRANSPARENT;

class WindowButton : public os::Button {
 public:
  // Frame, view name, label, click message (taken by the button), resize mask and flags, all
  // passed to os::Button unchanged.
  WindowButton(os::Rect cFrame, const os::String& cName, const os::String& cLabel,
               os::Message* pcMessage, uint32_t nResizeMask, uint32_t nFlags);
  // Deletes the context menu too, closing it if it is open.
  ~WindowButton() override;

  // The commands of the context menu's items: MENU_MINIMIZE, MENU_TOP and MENU_CLOSE
  // (buttons/window_menu.h) send os::WINDOW_REQUEST_MINIMIZE, os::WINDOW_REQUEST_RAISE and
  // os::WINDOW_REQUEST_CLOSE to the window's port, whatever port the button holds, and ignore
  // the result. The spare codes between them are dropped; every other code goes to
  // os::Handler::HandleMessage.
  void HandleMessage(os::Message* pcMessage) override;

  // Paints the whole button in the dock's look, whatever the update area: an outline when it has
  // the focus or is the default button, a raised frame (recessed while pressed), the icon (or the
  // minimized image) beside the title, content shifted by one pixel while pressed, a grey title
  // for a minimized window and an embossed one when disabled. It leaves the drawing mode as it
  // ends: DM_OVER after an icon, DM_COPY after a disabled button.
  // The active window's button is held down: a recessed frame around a lighter face and a bold
  // title, with the content where it is when raised (only a press shifts it). A window that asks
  // for attention gets an amber face. A button that is neither looks exactly as above.
  void Paint(const os::Rect& cUpdate) override;

  // Mouse button 1 is the toolkit button's press, which ends in the click. Any other button (0
  // included) opens the context menu at the press point: "Minimize", "Top", a separator and
  // "Close", made on the first such press, targeting this button, and kept for its whole life.
  // Each opening enables "Minimize" and "Close" as the window's allowed actions say.
  void MouseDown(const os::Point& cPosition, uint32_t nButton) override;

  // (20, 40) as the smallest size; unlimited in both directions as the largest.
  os::Point GetPreferredSize(bool bLargest) const override;

  // The window's 24 x 24 icon, or null; the button keeps it.
  os::BitmapImage* GetImage() const;
  // The icon as drawn while the window is minimized: a copy of the icon through the toolkit's
  // IMAGE_FILTER_INACTIVE filter (desaturated to grey and faded to half its alpha), which reads as
  // "not on screen" at 24 x 24. Null exactly when GetImage() is null.
  const os::BitmapImage* GetMinimizedImage() const;
  // Takes a new 24 x 24 icon, releases the two images it replaces and derives the minimized image
  // from the new icon. A null icon leaves the button without images.
  void SetImage(std::unique_ptr<os::BitmapImage> pcImage);

  // The window's message port, where its requests go; os::NO_WINDOW_PORT until set.
  int GetMsgPort() const;
  void SetMsgPort(int nPort);
  bool GetMinimized() const;
  void SetMinimized(bool bMinimized);
  // Whether the window has the focus; the window list keeps at most one button active.
  bool GetActive() const;
  void SetActive(bool bActive);
  // Whether the window asks for the user's attention.
  bool GetUrgent() const;
  void SetUrgent(bool bUrgent);
  // What the window allows: the os::WINDOW_ACTION_* bits of the requests it takes
  // (platform/window_notification.h); every one until set. The menu greys out "Minimize" and
  // "Close" for a window that does not take them.
  int64_t GetAllowedActions() const;
  void SetAllowedActions(int64_t nActions);
  // The desktops the window is on: bit n for desktop n.
  uint32_t GetDesktopMask() const;
  void SetDesktopMask(uint32_t nMask);
  // The window's id in the registry, the key of the window list.
  os::String GetID() const;
  void SetID(os::String cID);
  os::String GetTitle() const;
  // Stores the title and makes it the button's label and its tooltip, where a title too long for
  // the button can be read in full.
  void SetTitle(os::String cTitle);

  // The context menu; null until the first press that asks for it, then always the same one.
  const os::Menu* GetMenu() const;

  // True when the window is on one of the desktops in `nDesktopMask`; minimized windows count.
  bool GetVisible(uint32_t nDesktopMask) const;

  // A new button for the same window: same frame, name, label, a copy of the click message with the
  // same target, its own copies of the icon and of the minimized image (copied, not filtered
  // again, so that rebuilding a row costs no image work), and the same port, id, title,
  // minimized, active and urgent flags, allowed actions and mask. The menu is not copied. The
  // caller owns the result.
  std::unique_ptr<WindowButton> Duplicate();
  // Brings a duplicate up to date with its master, `cMaster`: afterwards it is what
  // cMaster.Duplicate() would give, but for its own frame, click message and menu, which stay. The
  // icons are copied again only when the master got a new one since, and the button is repainted
  // only when its look changed.
  void UpdateFrom(const WindowButton& cMaster);

 private:
  class _Private;
  std::unique_ptr<_Private> m;
};
