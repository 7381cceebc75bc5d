// os::MenuItem: the size and the look of a text item.
#include "gui/menu_item.h"

#include <algorithm>
#include <cmath>

#include "core/message.h"
#include "gui/default_colors.h"
#include "gui/view.h"
#include "images/bitmap_image.h"
#include "render/painter.h"

namespace os {
namespace {

constexpr float kPadX = 8.0f;          // left of the image or label, right of the last text
constexpr float kPadY = 3.0f;          // above and below the tallest content
constexpr float kImageGap = 6.0f;      // between image and label
constexpr float kShortcutGap = 20.0f;  // between label and shortcut text

}  // namespace

MenuItem::MenuItem(const String& label, Message* message, const String& shortcut,
                   BitmapImage* image)
    : Invoker(message), m_label(label), m_shortcut(shortcut), m_image(image) {}

MenuItem::~MenuItem() = default;

Point MenuItem::GetContentSize(const View& menu, MenuLayout_e) const {
  const Point label = menu.GetTextExtent(m_label);
  float width = kPadX + label.x + kPadX;
  float height = label.y;
  if (m_image != nullptr) {
    const Point image = m_image->GetSize();
    width += image.x + kImageGap;
    height = std::max(height, image.y);
  }
  if (!m_shortcut.empty()) {
    const Point shortcut = menu.GetTextExtent(m_shortcut);
    width += kShortcutGap + shortcut.x;
    height = std::max(height, shortcut.y);
  }
  return Point(width, height + 2.0f * kPadY);
}

void MenuItem::Draw(View& menu, const Rect& frame, MenuLayout_e, bool highlighted) const {
  if (highlighted) menu.FillRect(frame, get_default_color(COLOR_MENU_HIGHLIGHT));
  // The highlight has the selection's colour, so the text on it takes the selection's text colour.
  // A disabled item is never highlighted; its text is greyed.
  const int textColour =
      !IsEnabled() ? COLOR_DISABLED_TEXT : (highlighted ? COLOR_SELECTION_TEXT : COLOR_MENU_TEXT);
  menu.SetFgColor(get_default_color(textColour));
  Rect text(frame.left + kPadX, frame.top, frame.right - kPadX, frame.bottom);
  if (m_image != nullptr) {
    const Point size = m_image->GetSize();
    const int mode = menu.GetDrawingMode();
    menu.SetDrawingMode(DM_BLEND);
    m_image->Draw(Point(text.left, std::floor(frame.top + (frame.Height() - size.y + 1.0f) / 2.0f)),
                  &menu);
    menu.SetDrawingMode(mode);
    text.left += size.x + kImageGap;
  }
  if (!m_shortcut.empty()) menu.DrawText(text, m_shortcut, DTF_ALIGN_RIGHT | DTF_ALIGN_MIDDLE);
  const float shortcutRoom =
      m_shortcut.empty() ? 0.0f : menu.GetTextExtent(m_shortcut).x + kShortcutGap;
  menu.DrawText(Rect(text.left, text.top, text.right - shortcutRoom, text.bottom), m_label,
                DTF_ALIGN_MIDDLE);
}

}  // namespace os
