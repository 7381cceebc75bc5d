// WindowButton::Paint: the dock's look of a window button — outline, frame, icon and title.
#include "buttons/window_button.h"

#include <optional>

#include "buttons/window_button_private.h"
#include "gui/default_colors.h"
#include "gui/window.h"
#include "render/painter.h"

namespace {

// The colour of a minimized window's title and of the upper layer of an embossed title.
constexpr os::Color32_s kGreyTitle(100, 100, 100, 255);
// Room left of the icon, and between the icon and the title.
constexpr float kIconInset = 3.0f;
constexpr float kIconGap = 9.0f;
// The face of a window that asks for attention: a warm amber that stands out from the grey row
// and the blue-grey strip, and keeps black and grey titles readable.
constexpr os::Color32_s kUrgentFace(250, 196, 80, 255);
// The active window's title: the bold cut of the views' default font, as held-down taskbar
// buttons have long shown it.
constexpr char kActiveTitleFont[] = "Sans Bold 9";

}  // namespace

// The face of the button: the control face of the palette, its lit colour for the active window
// (the face of a button held down into the light) or amber while the window asks for attention,
// which wins so that the request is never hidden.
os::Color32_s WindowButton::_Private::_FaceColour() const {
  if (bUrgent) return kUrgentFace;
  return os::get_default_color(bActive ? os::COLOR_LIGHT : os::COLOR_NORMAL);
}

// The whole button is painted whatever the update area: the toolkit clips the drawing to it, and
// the button is small enough that working out the affected parts would cost more than it saves.
void WindowButton::Paint(const os::Rect&) {
  os::Rect cR = GetBounds();
  const os::Color32_s cFace = m->_FaceColour();
  SetEraseColor(cFace);
  // A disabled button never looks pressed, though its content still shifts below. The active
  // window's button is held down, recessed without a press.
  const uint32_t nFrameStyle =
      (GetValue().AsBool() && IsEnabled()) || m->bActive ? os::FRAME_RECESSED : os::FRAME_RAISED;

  const os::Window* pcWindow = GetWindow();
  const bool bDefault = pcWindow != nullptr && pcWindow->GetDefaultButton() == this;
  if (IsEnabled() && (HasFocus() || bDefault)) {
    SetFgColor(HasFocus() ? os::get_default_color(os::COLOR_FOCUS) : os::Color32_s(0, 0, 0, 255));
    DrawLine(os::Point(cR.left, cR.top), os::Point(cR.right, cR.top));
    DrawLine(os::Point(cR.right, cR.bottom));
    DrawLine(os::Point(cR.left, cR.bottom));
    DrawLine(os::Point(cR.left, cR.top));
    cR.Resize(1.0f, 1.0f, -1.0f, -1.0f);
  }
  DrawFrame(cR, nFrameStyle);

  SetFgColor(IsEnabled() ? os::Color32_s(0, 0, 0, 255) : os::Color32_s(255, 255, 255, 255));
  SetBgColor(cFace);
  // The content moves with the press; the frame above stays where it is.
  if (GetValue().AsBool()) cR.MoveTo(1.0f, 1.0f);

  uint32_t nTextFlags = os::DTF_CENTER | os::DTF_ALIGN_MIDDLE;
  if (m->pcImage != nullptr) {
    SetDrawingMode(os::DM_BLEND);
    // In a button too narrow to show any of it (many windows in one row) the icon would start
    // beyond the right edge, and so would the title after it: neither is looked at.
    const bool bIconShows = cR.left + kIconInset <= GetBounds().right;
    const os::Point cSize = bIconShows ? m->pcImage->GetSize() : os::Point(0.0f, 0.0f);
    if (bIconShows) {
      const float vCentreY = cR.top + (cR.bottom - cR.top) / 2.0f;
      const os::Point cIconPos(cR.left + kIconInset, vCentreY + cSize.y / -2.0f);
      // Both images are set together, so the minimized one is there whenever the icon is; its
      // place and the title's come from the icon's size in either case.
      const os::BitmapImage* pcShown =
          GetMinimized() ? m->pcMinimizedImage.get() : m->pcImage.get();
      pcShown->Draw(cIconPos, this);
    }
    SetDrawingMode(os::DM_OVER);
    cR.left = cR.left + cSize.x + kIconGap;
    nTextFlags = os::DTF_ALIGN_MIDDLE;
  }
  cR.right = cR.right - 2.0f;

  if (GetMinimized()) SetFgColor(kGreyTitle);
  // A button too narrow for any of its title (many windows in one row) lays none out.
  const bool bRoom = cR.left <= cR.right;
  std::optional<os::String> cFont;
  if (m->bActive) {
    cFont = GetFont();
    SetFont(kActiveTitleFont);
  }
  if (bRoom) DrawText(cR, GetLabel(), nTextFlags);
  if (!IsEnabled()) {
    // Embossed: the lighter title shows one pixel down and right of the grey one laid over it.
    SetFgColor(kGreyTitle);
    SetDrawingMode(os::DM_OVER);
    cR.MoveTo(-1.0f, -1.0f);
    if (bRoom) DrawText(cR, GetLabel(), nTextFlags);
    SetDrawingMode(os::DM_COPY);
  }
  if (cFont) SetFont(*cFont);
  // The drawing mode is left as it is now; the next paint starts with it.
}
