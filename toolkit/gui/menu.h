// os::Menu: a list of items that opens in a popup window of its own at a screen point; the item
// the user chooses sends its message to the items' target, and the menu closes.
//
// Opening: the menu never covers the point it is opened at. It opens below the point when it fits
// there on the screen, else above it (so from a strip along the bottom of the screen it opens
// upwards), kPointerGap pixels away from the point, and is moved left as far as needed to stay on
// the screen. Only a screen too small for the menu on either side puts it over the point.
//
// Choosing: the item under the pointer is highlighted; releasing a mouse button over an item that
// can be chosen sends a copy of its message and closes the menu. A release only counts once the
// pointer has been pressed in the menu or has moved onto an item since Open. So the release of the
// very press that opened the menu (which the popup's pointer grab delivers here) chooses nothing
// unless the user dragged onto an item and let go there; a release where the press was, or after
// a tremble of a few pixels that reaches no item, leaves the menu open for a click.
//
// Keys (fed by the popup): Up and Down move the highlight to the previous or next item that can
// be chosen, skipping separators and disabled items and wrapping around at the ends; Home and End
// go to the first and last that can; Enter or space chooses the highlighted item; Escape closes
// the menu.
//
// A press outside the popup or Escape closes the menu and sends nothing.
//
// Threads: the menu is built, opened, closed and deleted on one thread, its owner's (normally the
// loop of the window whose view opens it). While it is open the popup window's own loop paints it
// and feeds it the pointer. Every call of the owner that changes the items or the popup (Open,
// Close, AddItem, SetTargetForItems, the destructor) first closes the popup and waits for its loop
// to end, so the two threads never touch the menu at the same time. A chosen item's message goes
// through a Messenger, resolved when it is delivered: a target that is gone by then gets nothing.
// So a menu may be deleted while it is open: its popup window closes before the menu goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/messenger.h"
#include "gui/menu_item.h"
#include "gui/view.h"

namespace os {

class MenuWindow;

class Menu : public View {
 public:
  // `frame` is the view's frame until the menu opens; open, the menu is sized to its items and
  // fills its popup. `resizeMask` and `flags` are kept as for any view (GetResizeMask, GetFlags);
  // the popup sizes the menu itself, so they change nothing there.
  Menu(Rect frame, const String& name, MenuLayout_e layout,
       uint32_t resizeMask = CF_FOLLOW_LEFT | CF_FOLLOW_TOP, uint32_t flags = 0);
  // Closes the popup if the menu is open, then deletes the items.
  ~Menu() override;

  // Appends an item; the menu owns it from then on. A null item, or one the menu already holds,
  // is refused (false). Closes the menu if it is open.
  bool AddItem(MenuItem* item);
  // Appends a text item made of these (the item takes `message` and `image`).
  bool AddItem(const String& label, Message* message, const String& shortcut = "",
               BitmapImage* image = nullptr);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // The item at `index` in the order added, still owned by the menu; null outside the range.
  MenuItem* GetItemAt(int index) const;
  MenuLayout_e GetLayout() const { return m_layout; }
  // Where the item at `index` lies in the menu (menu coordinates) as its items are laid out now:
  // in a column each item spans the menu's width, in a row its height, inside the frame. The
  // invalid Rect() outside the range.
  Rect GetItemFrame(int index) const;

  // Makes `target` the target of every item the menu holds now (items added later keep their own).
  // A null handler leaves the items without a target: choosing them sends nothing. Closes the menu
  // if it is open.
  status_t SetTargetForItems(const Handler* target);
  status_t SetTargetForItems(const Messenger& target);

  // Shows the menu in a popup window next to `screenPosition` on the screen of the current
  // desktop, placed as the top of this file says. Opening an open menu moves it there (in a new
  // popup). An empty menu, or a position that is not a finite point, opens nothing.
  void Open(Point screenPosition);
  // Closes the popup without sending anything; nothing when the menu is not open. From the
  // owner's thread it returns once the popup window is gone.
  void Close();
  // True while the popup is up: opened and neither chosen from nor dismissed. Safe from the
  // owner's thread.
  bool IsOpen() const;

  // The menu's look: its background and raised frame, each item, the highlighted one in the
  // highlight colour.
  void Paint(const Rect& update) override;
  void MouseDown(const Point& position, uint32_t button) override;
  void MouseUp(const Point& position, uint32_t button) override;
  void MouseMove(const Point& position, int transit, uint32_t buttons) override;
  // A key pressed while the menu is open ("key" of M_KEY_DOWN); called on the popup's loop.
  void KeyDown(int key);
  // The size the items need, frame included; the same for both.
  Point GetPreferredSize(bool largest) const override;
  // The item highlighted in the open menu, or -1.
  int GetHighlight() const { return m_highlight; }

  // The width of the raised frame around the items.
  static constexpr float kBorder = 2.0f;
  // The rows left free between the point a menu opens at and the menu's edge.
  static constexpr float kPointerGap = 3.0f;

 private:
  struct Layout {
    std::vector<Rect> frames;  // of the items, in menu coordinates
    Point size;                // of the whole menu, in pixels
  };
  Layout LayoutItems() const;
  // Lays the items out, sizes the menu for a popup next to `screenPosition` and returns the
  // popup's frame (screen coordinates).
  Rect PlaceAt(Point screenPosition);
  // Ends the popup's loop and deletes the popup window; owner's thread only.
  void ClosePopup();
  // The choosable item at a point (menu coordinates), or -1.
  int ItemAt(const Point& position) const;
  // The next choosable item from `from` in steps of `step` (+1 or -1), wrapping around; -1 when
  // the menu has none.
  int NextChoosable(int from, int step) const;
  void SetHighlight(int index);
  void Choose(int index);

  MenuLayout_e m_layout;
  std::vector<std::unique_ptr<MenuItem>> m_items;
  // Set by Open for the popup's loop; the owner does not change them while the popup runs.
  std::vector<Rect> m_itemFrames;
  int m_highlight = -1;
  bool m_armed = false;  // a release may choose (see the top of this file)
  Point m_openPoint;     // where the menu was opened, in menu coordinates
  std::unique_ptr<MenuWindow> m_window;
};

}  // namespace os
