// os::Menu: painting, the highlight under the pointer and the choice of an item.
#include <cmath>

#include "gui/default_colors.h"
#include "gui/menu.h"
#include "gui/menu_window.h"
#include "render/painter.h"

namespace os {

void Menu::Paint(const Rect&) {
  SetEraseColor(get_default_color(COLOR_MENU_BACKGROUND));
  DrawFrame(GetBounds(), FRAME_RAISED);
  for (size_t i = 0; i < m_itemFrames.size() && i < m_items.size(); ++i) {
    m_items[i]->Draw(*this, m_itemFrames[i], m_layout, int(i) == m_highlight);
  }
}

int Menu::ItemAt(const Point& position) const {
  for (size_t i = 0; i < m_itemFrames.size() && i < m_items.size(); ++i) {
    if (m_itemFrames[i].DoIntersect(position)) return m_items[i]->IsSelectable() ? int(i) : -1;
  }
  return -1;
}

void Menu::SetHighlight(int index) {
  if (index == m_highlight) return;
  if (m_highlight >= 0) Invalidate(m_itemFrames[size_t(m_highlight)]);
  m_highlight = index;
  if (index >= 0) Invalidate(m_itemFrames[size_t(index)]);
}

void Menu::MouseDown(const Point& position, uint32_t) {
  m_armed = true;
  SetHighlight(ItemAt(position));
}

void Menu::MouseMove(const Point& position, int, uint32_t) {
  // Whole pixels: a backend may report the opening point again, which is no move.
  if (std::floor(position.x) != m_openPoint.x || std::floor(position.y) != m_openPoint.y) {
    m_armed = true;
  }
  SetHighlight(ItemAt(position));
}

void Menu::MouseUp(const Point& position, uint32_t) {
  if (!m_armed) return;
  const int index = ItemAt(position);
  if (index >= 0) Choose(index);
}

void Menu::Choose(int index) {
  // The popup goes first: the target may react (even delete this menu) as soon as the message is
  // out, and the pointer should be free by then.
  m_window->Dismiss();
  m_items[size_t(index)]->Invoke();
}

}  // namespace os
