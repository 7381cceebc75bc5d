// DockView: the strip's gradient and bottom line.
#include "background/dock_view.h"

#include <algorithm>

#include "background/colour_helpers.h"
#include "gui/default_colors.h"

namespace {

constexpr int GRADIENT_ROWS = 30;  // rows 0..29; row 30 carries the line
constexpr float LINE_ROW = 30.0f;

// Per-channel step of the gradient: (start - end) / 30 as signed integers, kept as its low 8 bits
// so that subtracting it in 8-bit arithmetic walks from the start towards the end colour.
os::Color32_s GradientStep(const os::Color32_s& sStart, const os::Color32_s& sEnd) {
  return os::Color32_s((int(sStart.red) - int(sEnd.red)) / GRADIENT_ROWS,
                       (int(sStart.green) - int(sEnd.green)) / GRADIENT_ROWS,
                       (int(sStart.blue) - int(sEnd.blue)) / GRADIENT_ROWS, 0);
}

// sColour - nTimes * sStep per channel, modulo 256; alpha stays opaque.
os::Color32_s StepBack(const os::Color32_s& sColour, const os::Color32_s& sStep, int nTimes) {
  return os::Color32_s(int(sColour.red) - nTimes * int(sStep.red),
                       int(sColour.green) - nTimes * int(sStep.green),
                       int(sColour.blue) - nTimes * int(sStep.blue), 255);
}

// Truncates a row coordinate toward zero; rows far outside the strip are brought into a range in
// which the arithmetic stays exact (they are outside the view and never drawn anyway).
int TruncateRow(float vY) {
  return static_cast<int>(std::clamp(vY, -1.0f, float(GRADIENT_ROWS + 1)));
}

}  // namespace

DockView::DockView(const os::Rect& cFrame, const os::String& cName, os::LayoutNode* pcRoot,
                   uint32_t nResizeMask, uint32_t nFlags)
    : os::LayoutView(cFrame, cName, pcRoot, nResizeMask, nFlags) {}

DockView::~DockView() = default;

void DockView::Paint(const os::Rect& cUpdateRect) {
  const os::Color32_s sStart(255, 0, 0, 255);
  const os::Color32_s sBorder = os::get_default_color(os::COLOR_INACTIVE_WINDOW_BORDER);
  const os::Color32_s sShadow = os::get_default_color(os::COLOR_SHADOW);
  const os::Color32_s sEnd = BlendColours(sShadow, sBorder, 0.5f);
  const os::Color32_s sStep = GradientStep(sStart, sEnd);

  SetFgColor(Tint(sShadow, 0.5f));

  os::Rect cBounds = GetBounds();
  if (cUpdateRect.DoIntersect(os::Rect(0.0f, LINE_ROW, cBounds.right, LINE_ROW))) {
    DrawLine(os::Point(cUpdateRect.left, LINE_ROW), os::Point(cUpdateRect.right, LINE_ROW));
  }

  cBounds = GetBounds();
  if (!cUpdateRect.DoIntersect(os::Rect(0.0f, 0.0f, cBounds.right, GRADIENT_ROWS - 1))) return;

  // Rows above the view are never visible; starting at row 0 at the earliest keeps the loop short
  // whatever update area arrives, and every row keeps the colour of a full paint.
  const int nFirstRow = std::max(0, TruncateRow(cUpdateRect.top));
  const int nLastTruncated = TruncateRow(cUpdateRect.bottom);
  const int nEndRow = nLastTruncated > GRADIENT_ROWS - 1 ? GRADIENT_ROWS : nLastTruncated + 1;

  os::Color32_s sColour = StepBack(sStart, sStep, nFirstRow);
  for (int y = nFirstRow; y < nEndRow; ++y) {
    SetFgColor(sColour);
    DrawLine(os::Point(cUpdateRect.left, float(y)), os::Point(cUpdateRect.right, float(y)));
    sColour = StepBack(sColour, sStep, 1);
  }
}
