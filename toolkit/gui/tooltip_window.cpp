// os::TooltipWindow: a tooltip's window and the view that paints its text.
#include "gui/tooltip_window.h"

#include <algorithm>
#include <cmath>

#include "gui/default_colors.h"
#include "gui/view.h"
#include "render/painter.h"

namespace os {
namespace {

// A one-pixel border in the text's colour, then room around the text.
constexpr float kBorder = 1.0f;
constexpr float kPaddingX = 4.0f;
constexpr float kPaddingY = 2.0f;
constexpr char kFont[] = "Sans 9";

class TooltipView : public View {
 public:
  TooltipView(const Rect& frame, const String& text)
      : View(frame, "tooltip", CF_FOLLOW_ALL), m_text(text) {
    SetFont(kFont);
  }

  void Paint(const Rect&) override {
    Rect r = GetBounds();
    FillRect(r, get_default_color(COLOR_TOOLTIP_TEXT));
    r.Resize(kBorder, kBorder, -kBorder, -kBorder);
    FillRect(r, get_default_color(COLOR_TOOLTIP_BACKGROUND));
    SetFgColor(get_default_color(COLOR_TOOLTIP_TEXT));
    r.Resize(kPaddingX, 0.0f, -kPaddingX, 0.0f);
    DrawText(r, m_text, DTF_ALIGN_MIDDLE);
  }

 private:
  String m_text;
};

}  // namespace

TooltipWindow::TooltipWindow(const Rect& frame, const String& text)
    : Window(frame, "tooltip", text, 0, ALL_DESKTOPS, Kind::kTooltip) {
  AddChild(new TooltipView(GetBounds(), text));
}

TooltipWindow::~TooltipWindow() {
  // Its view paints on the loop: the loop ends before the view goes.
  Terminate();
}

Point TooltipWindow::SizeFor(const String& text, float maxWidth, double scale) {
  const IPoint extent = Painter::TextExtent(text, kFont, DeviceScale(scale));
  const float width = float(extent.x) + 2.0f * (kBorder + kPaddingX);
  const float height = float(extent.y) + 2.0f * (kBorder + kPaddingY);
  return Point(std::min(std::ceil(width), std::floor(maxWidth)), std::ceil(height));
}

}  // namespace os
