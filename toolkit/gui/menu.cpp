// os::Menu: its items, their layout, and opening and closing the popup window.
#include "gui/menu.h"

#include <algorithm>
#include <cmath>

#include "display/display.h"
#include "gui/finite.h"
#include "gui/menu_window.h"
#include "gui/screen_fit.h"

namespace os {
namespace {

// The top of a menu `size` pixels high opened at row `at`: below the row when it fits, else above
// it, kPointerGap rows away either way; on a screen too small for both, on the roomier side, kept
// on the screen.
float TopBeside(float at, float size, int screen) {
  const float below = at + 1.0f + Menu::kPointerGap;
  const float above = at - Menu::kPointerGap - size;
  if (below + size <= float(screen)) return KeepOnScreen(below, size, screen);
  if (above >= 0.0f) return KeepOnScreen(above, size, screen);
  const bool roomierBelow = float(screen) - below > at;
  return KeepOnScreen(roomierBelow ? below : above, size, screen);
}

}  // namespace

Menu::Menu(Rect frame, const String& name, MenuLayout_e layout, uint32_t resizeMask, uint32_t flags)
    : View(frame, name, resizeMask, flags), m_layout(layout) {}

Menu::~Menu() {
  ClosePopup();
}

bool Menu::AddItem(MenuItem* item) {
  if (item == nullptr) return false;
  for (const auto& held : m_items) {
    if (held.get() == item) return false;
  }
  ClosePopup();
  m_items.emplace_back(item);
  return true;
}

bool Menu::AddItem(const String& label, Message* message, const String& shortcut,
                   BitmapImage* image) {
  return AddItem(new MenuItem(label, message, shortcut, image));
}

MenuItem* Menu::GetItemAt(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return m_items[size_t(index)].get();
}

Rect Menu::GetItemFrame(int index) const {
  if (index < 0 || index >= GetItemCount()) return Rect();
  return LayoutItems().frames[size_t(index)];
}

status_t Menu::SetTargetForItems(const Handler* target) {
  return SetTargetForItems(Messenger(target));
}

status_t Menu::SetTargetForItems(const Messenger& target) {
  ClosePopup();
  for (const auto& item : m_items) item->SetTarget(target);
  return OK;
}

Menu::Layout Menu::LayoutItems() const {
  std::vector<Point> sizes;
  Point content;  // width and height the items take together
  for (const auto& item : m_items) {
    const Point s = item->GetContentSize(*this, m_layout);
    sizes.emplace_back(std::ceil(s.x), std::ceil(s.y));
    if (m_layout == ITEMS_IN_ROW) {
      content = Point(content.x + sizes.back().x, std::max(content.y, sizes.back().y));
    } else {
      content = Point(std::max(content.x, sizes.back().x), content.y + sizes.back().y);
    }
  }
  // Every item is stretched across the menu: to the widest in a column, the tallest in a row.
  Layout layout;
  Point at(kBorder, kBorder);
  for (const Point& s : sizes) {
    if (m_layout == ITEMS_IN_ROW) {
      layout.frames.emplace_back(at.x, at.y, at.x + s.x - 1.0f, at.y + content.y - 1.0f);
      at.x += s.x;
    } else {
      layout.frames.emplace_back(at.x, at.y, at.x + content.x - 1.0f, at.y + s.y - 1.0f);
      at.y += s.y;
    }
  }
  layout.size = Point(content.x + 2.0f * kBorder, content.y + 2.0f * kBorder);
  return layout;
}

Point Menu::GetPreferredSize(bool) const {
  return LayoutItems().size;
}

void Menu::Open(Point screenPosition) {
  if (m_items.empty() || !Finite(screenPosition)) {
    return;
  }
  ClosePopup();
  Rect frame = PlaceAt(screenPosition);
  m_window = std::make_unique<MenuWindow>(frame, *this);
  m_window->AddChild(this);
  // Text is measured at the popup's scale, which is known once it exists: at another scale than
  // 1 the items may need other sizes.
  if (m_window->GetScale() != 1.0) {
    frame = PlaceAt(screenPosition);
    m_window->SetFrame(frame);
    // The window's new size moved the menu's edges by its resize mask; it fills the popup.
    SetFrame(frame.Bounds());
  }
  m_window->Show();
}

Rect Menu::PlaceAt(Point screenPosition) {
  Layout layout = LayoutItems();
  const IPoint screen = display().ScreenSize(display().CurrentDesktop());
  const Point size = layout.size;
  const float left = KeepOnScreen(std::floor(screenPosition.x), size.x, screen.x);
  const float top = TopBeside(std::floor(screenPosition.y), size.y, screen.y);
  const Rect frame(left, top, left + size.x - 1.0f, top + size.y - 1.0f);

  // Set before the popup's loop starts, which then owns them until ClosePopup.
  m_itemFrames = std::move(layout.frames);
  m_highlight = -1;
  m_armed = false;
  m_openPoint =
      Point(std::floor(screenPosition.x), std::floor(screenPosition.y)) - Point(left, top);
  SetFrame(frame.Bounds());
  return frame;
}

bool Menu::IsOpen() const {
  return m_window != nullptr && !m_window->IsDismissed();
}

void Menu::Close() {
  if (m_window == nullptr) return;
  if (m_window->IsLoopThread()) {
    m_window->Dismiss();
  } else {
    ClosePopup();
  }
}

void Menu::ClosePopup() {
  if (m_window == nullptr) return;
  // From here on only this thread touches the popup and the menu.
  m_window->Terminate();
  m_window->RemoveChild(this);
  m_window.reset();
}

}  // namespace os
