// os::Menu: painting, the highlight under the pointer or moved by keys, and the choice of an item.
#include <algorithm>
#include <cmath>

#include "display/display.h"
#include "gui/default_colors.h"
#include "gui/menu.h"
#include "gui/menu_window.h"
#include "render/painter.h"

namespace os {

void Menu::Paint(const Rect&) {
  SetEraseColor(get_default_color(COLOR_MENU_BACKGROUND));
  DrawFrame(GetBounds(), FRAME_RAISED);
  for (size_t i = 0; i < m_itemFrames.size() && i < m_items.size(); ++i) {
    // An item disabled while it was highlighted loses the highlight's look with its choice.
    const bool highlighted = int(i) == m_highlight && m_items[i]->IsSelectable();
    m_items[i]->Draw(*this, m_itemFrames[i], m_layout, highlighted);
  }
}

int Menu::ItemAt(const Point& position) const {
  for (size_t i = 0; i < m_itemFrames.size() && i < m_items.size(); ++i) {
    if (m_itemFrames[i].DoIntersect(position)) return m_items[i]->IsSelectable() ? int(i) : -1;
  }
  return -1;
}

int Menu::NextChoosable(int from, int step) const {
  const int count = int(std::min(m_itemFrames.size(), m_items.size()));
  if (count == 0) return -1;
  // From no highlight, down starts before the first item and up after the last.
  int index = from >= 0 ? from : (step > 0 ? -1 : count);
  for (int tried = 0; tried < count; ++tried) {
    index = ((index + step) % count + count) % count;
    if (m_items[size_t(index)]->IsSelectable()) return index;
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
  const int index = ItemAt(position);
  // Whole pixels: a backend may report the opening point again, which is no move. Only reaching
  // an item arms the release; a tremble next to the opening point does not.
  const bool moved =
      std::floor(position.x) != m_openPoint.x || std::floor(position.y) != m_openPoint.y;
  if (moved && index >= 0) m_armed = true;
  SetHighlight(index);
}

void Menu::MouseUp(const Point& position, uint32_t) {
  if (!m_armed) return;
  const int index = ItemAt(position);
  if (index >= 0) Choose(index);
}

void Menu::KeyDown(int key) {
  switch (key) {
    case KEY_NAV_DOWN:
      return SetHighlight(NextChoosable(m_highlight, 1));
    case KEY_NAV_UP:
      return SetHighlight(NextChoosable(m_highlight, -1));
    case KEY_NAV_HOME:
      return SetHighlight(NextChoosable(-1, 1));
    case KEY_NAV_END:
      return SetHighlight(NextChoosable(-1, -1));
    case KEY_RETURN:
    case ' ':
      if (m_highlight >= 0) Choose(m_highlight);
      return;
    case KEY_ESCAPE:
      if (m_window != nullptr) m_window->Dismiss();
      return;
    default:
      return;
  }
}

void Menu::Choose(int index) {
  // The highlight may rest on an item that was disabled since.
  if (!m_items[size_t(index)]->IsSelectable()) return;
  // The popup goes first: the target may react (even delete this menu) as soon as the message is
  // out, and the pointer should be free by then.
  m_window->Dismiss();
  m_items[size_t(index)]->Invoke();
}

}  // namespace os
