// os::MenuItem: one entry of a Menu — a label with an optional shortcut text and image — that
// sends its message (as an Invoker) when the user chooses it.
#pragma once

#include <atomic>
#include <memory>

#include "core/geometry.h"
#include "core/os_string.h"
#include "gui/invoker.h"

namespace os {

class BitmapImage;
class View;

// How a menu lines up its items: one under the other, or side by side.
enum MenuLayout_e { ITEMS_IN_COLUMN = 0, ITEMS_IN_ROW = 1 };

class MenuItem : public Invoker {
 public:
  // Takes ownership of `message` and `image` (both may be null). The shortcut text is only shown,
  // right of the label; the menu binds no key to it.
  MenuItem(const String& label, Message* message, const String& shortcut = "",
           BitmapImage* image = nullptr);
  ~MenuItem() override;

  const String& GetLabel() const { return m_label; }
  const String& GetShortcut() const { return m_shortcut; }
  // The image shown left of the label, still owned by the item; null when it has none.
  BitmapImage* GetImage() const { return m_image.get(); }

  // A disabled item is drawn greyed and cannot be chosen: the pointer does not highlight it, the
  // keys pass over it and a release on it sends nothing. Items start enabled. May be called while
  // the menu is open, from its owner's thread; the popup shows the change when it next paints.
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }

  // Whether the user can choose the item: a chosen item is highlighted under the pointer and sends
  // its message. A text item can while it is enabled.
  virtual bool IsSelectable() const { return IsEnabled(); }
  // Room the item needs in `menu` (whose font measures the text), padding included. In a column
  // the menu stretches every item to the widest; in a row to the tallest.
  virtual Point GetContentSize(const View& menu, MenuLayout_e layout) const;
  // Paints the item into `frame` (menu coordinates) during the menu's Paint, over the menu's
  // background; `highlighted` while the pointer is over it.
  virtual void Draw(View& menu, const Rect& frame, MenuLayout_e layout, bool highlighted) const;

 private:
  String m_label;
  String m_shortcut;
  std::unique_ptr<BitmapImage> m_image;
  // Read by the popup's loop while the owner may change it.
  std::atomic<bool> m_enabled{true};
};

}  // namespace os
