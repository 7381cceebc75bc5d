// os::ImageButton: placing image and label, and the optional frame.
#include "gui/image_button.h"

#include <algorithm>
#include <cmath>

#include "gui/default_colors.h"
#include "images/bitmap_image.h"
#include "render/painter.h"

namespace os {

ImageButton::ImageButton(Rect frame, const String& name, const String& label, Message* message,
                         BitmapImage* image, uint32_t textPosition, bool drawFrame, bool showLabel,
                         bool frameOnHover, uint32_t resizeMask, uint32_t flags)
    : Button(frame, name, label, message, resizeMask, flags),
      m_image(image),
      m_textPosition(textPosition),
      m_drawFrame(drawFrame),
      m_showLabel(showLabel),
      m_frameOnHover(frameOnHover) {}

ImageButton::~ImageButton() = default;

void ImageButton::SetImage(BitmapImage* image) {
  // This deletes the previous image, so a pointer obtained earlier from GetImage ends here.
  m_image.reset(image);
  Invalidate();
}

// Paint and GetPreferredSize both take their sizes from here, so the size asked for fits what is
// drawn. An image of 16 by 16 with a label of 30 by 12 on its right forms a block of 50 by 16;
// with the label below, 30 by 32.
ImageButton::Parts ImageButton::Measure() const {
  Parts parts;
  parts.image = m_image && m_image->IsValid() ? m_image->GetSize() : Point(0.0f, 0.0f);
  parts.label = m_showLabel && !GetLabel().empty() ? GetTextExtent(GetLabel()) : Point(0.0f, 0.0f);
  parts.beside = m_textPosition == IB_TEXT_LEFT || m_textPosition == IB_TEXT_RIGHT;
  // A part that stands alone gets no gap, which would push it off centre.
  parts.gap = parts.image.x > 0.0f && parts.label.x > 0.0f ? kLabelGap : 0.0f;
  const Point& image = parts.image;
  const Point& label = parts.label;
  parts.block = parts.beside ? Point(image.x + parts.gap + label.x, std::max(image.y, label.y))
                             : Point(std::max(image.x, label.x), image.y + parts.gap + label.y);
  return parts;
}

void ImageButton::Paint(const Rect&) {
  const Rect bounds = GetBounds();
  const bool pressed = GetValue().AsBool();
  if (m_drawFrame || (m_frameOnHover && (m_hover || pressed))) {
    SetEraseColor(get_default_color(COLOR_NORMAL));
    DrawFrame(bounds, pressed ? FRAME_RECESSED : FRAME_RAISED);
  }

  // The block of image and label, centred in the button on whole pixels.
  const Parts parts = Measure();
  const Point& image = parts.image;
  const Point& label = parts.label;
  const Point& block = parts.block;
  const float gap = parts.gap;
  // Edges are inclusive, hence the added 1: bounds from 0 to 59 are 60 pixels wide, and a block of
  // 50 starts at 5. A block larger than the button gets a negative origin and sticks out on both
  // sides.
  Point origin(std::floor((bounds.Width() + 1.0f - block.x) / 2.0f),
               std::floor((bounds.Height() + 1.0f - block.y) / 2.0f));
  if (pressed) origin += Point(1.0f, 1.0f);

  Point imageAt = origin;
  Point labelAt = origin;
  // Only the part that comes second along the block moves, past the first part and the gap.
  switch (m_textPosition) {
    case IB_TEXT_LEFT:
      imageAt.x += label.x + gap;
      break;
    case IB_TEXT_RIGHT:
      labelAt.x += image.x + gap;
      break;
    case IB_TEXT_TOP:
      imageAt.y += label.y + gap;
      break;
    default:
      labelAt.y += image.y + gap;
      break;
  }
  // Centre each part across the block.
  if (parts.beside) {
    // The larger part moves by 0 here and the smaller by half the difference: a label 12 high
    // beside an image 16 high moves down by 2.
    imageAt.y += std::floor((block.y - image.y) / 2.0f);
    labelAt.y += std::floor((block.y - label.y) / 2.0f);
  } else {
    imageAt.x += std::floor((block.x - image.x) / 2.0f);
    labelAt.x += std::floor((block.x - label.x) / 2.0f);
  }

  if (image.x > 0.0f) {
    // The view keeps its drawing mode between calls, so the old one is put back after the image.
    const int mode = GetDrawingMode();
    SetDrawingMode(DM_BLEND);
    m_image->Draw(imageAt, this);
    SetDrawingMode(mode);
  }
  if (label.x > 0.0f) {
    SetFgColor(get_default_color(IsEnabled() ? COLOR_WINDOW_TEXT : COLOR_DISABLED_TEXT));
    // The far corner is inclusive, so a label 30 wide spans x to x + 29.
    DrawText(Rect(labelAt, labelAt + Point(label.x - 1.0f, label.y - 1.0f)), GetLabel(),
             DTF_NO_ELLIPSIS);
  }
}

void ImageButton::MouseMove(const Point& position, int transit, uint32_t buttons) {
  const bool hover = transit == MOUSE_ENTERED || transit == MOUSE_INSIDE;
  // The hover state is kept up to date in any case, but only a frame that depends on it needs the
  // repaint.
  if (hover != m_hover) {
    m_hover = hover;
    if (m_frameOnHover) Invalidate();
  }
  // Button follows the pointer during a press, so it must see every move, not just those that
  // change the hover state.
  Button::MouseMove(position, transit, buttons);
}

Point ImageButton::GetPreferredSize(bool) const {
  // A block of 50 by 16 asks for 58 by 24; with nothing to show, the padding alone makes 8, raised
  // to 16.
  const Point block = Measure().block;
  return Point(std::max(block.x + 2.0f * kPadding, kMinSide),
               std::max(block.y + 2.0f * kPadding, kMinSide));
}

}  // namespace os
