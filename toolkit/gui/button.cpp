// os::Button: pressing, tracking and releasing, and the default look.
#include "gui/button.h"

#include <algorithm>

#include "display/display.h"
#include "gui/default_colors.h"
#include "gui/window.h"
#include "render/painter.h"

namespace os {
namespace {

// Room around the label: a frame of two pixels and some air.
constexpr float kPaddingX = 16.0f;
constexpr float kPaddingY = 8.0f;

}  // namespace

Button::Button(Rect frame, const String& name, const String& label, Message* message,
               uint32_t resizeMask, uint32_t flags)
    : Control(frame, name, label, message, resizeMask, flags) {}

Button::~Button() = default;

void Button::Paint(const Rect&) {
  Rect r = GetBounds();
  const bool pressed = GetValue().AsBool() && IsEnabled();
  // The window's default button carries the outline even without the focus, a disabled button
  // never does.
  const bool outlined =
      IsEnabled() && (HasFocus() || (GetWindow() && GetWindow()->GetDefaultButton() == this));
  SetEraseColor(get_default_color(COLOR_NORMAL));
  if (outlined) {
    SetFgColor(get_default_color(COLOR_FOCUS));
    DrawLine(Point(r.left, r.top), Point(r.right, r.top));
    // Each one-point call continues from the end of the line before, so the order of the calls
    // traces the outline clockwise.
    DrawLine(Point(r.right, r.bottom));
    DrawLine(Point(r.left, r.bottom));
    DrawLine(Point(r.left, r.top));
    // The frame moves in by one pixel on each side, or it would paint over the outline.
    r.Resize(1.0f, 1.0f, -1.0f, -1.0f);
  }
  DrawFrame(r, pressed ? FRAME_RECESSED : FRAME_RAISED);
  if (pressed) r.MoveTo(1.0f, 1.0f);
  SetFgColor(get_default_color(IsEnabled() ? COLOR_WINDOW_TEXT : COLOR_DISABLED_TEXT));
  DrawText(r, GetLabel(), DTF_CENTER | DTF_ALIGN_MIDDLE);
}

void Button::MouseDown(const Point&, uint32_t button) {
  if (button != MOUSE_BUTTON_LEFT || !IsEnabled()) return;
  m_tracking = true;
  SetValue(true);
}

void Button::MouseMove(const Point& position, int, uint32_t) {
  // SetValue repaints only on a change, so moves that stay on one side of the edge cost no
  // painting.
  if (m_tracking) SetValue(GetBounds().DoIntersect(position));
}

void Button::MouseUp(const Point& position, uint32_t button) {
  if (!m_tracking || button != MOUSE_BUTTON_LEFT) return;
  m_tracking = false;
  // The value falls back before the message goes out, so whoever reads it during Invoke finds the
  // button released.
  SetValue(false);
  if (IsEnabled() && GetBounds().DoIntersect(position)) Invoke();
}

Point Button::GetPreferredSize(bool) const {
  const Point text = GetTextExtent(GetLabel());
  // A label of 40 by 14 gives 56 by 22; one of 10 by 8 would give 26 by 16 and is raised to 32 by
  // 20.
  return Point(std::max(text.x + kPaddingX, kMinWidth), std::max(text.y + kPaddingY, kMinHeight));
}

}  // namespace os
