// os::ImageButton: a button that shows an image, optionally with its label beside it and with or
// without a frame.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/button.h"

namespace os {

class BitmapImage;

// Where an ImageButton's label stands relative to its image (`textPosition`). Any other value is
// taken as IB_TEXT_BOTTOM.
enum image_button_text_position : uint32_t {
  IB_TEXT_LEFT = 1,
  IB_TEXT_RIGHT = 2,
  IB_TEXT_TOP = 3,
  IB_TEXT_BOTTOM = 4,
};

class ImageButton : public Button {
 public:
  // Takes ownership of `message` and `image` (which may be null or hold no picture: the button
  // then shows only its label, if any).
  // `textPosition`: an image_button_text_position.
  // `drawFrame`: always draw the button frame; without it, and unless `frameOnHover` shows it,
  //   the button draws no background and what lies behind it shows around the image.
  // `showLabel`: draw the label next to the image; otherwise the image stands alone.
  // `frameOnHover`: draw the frame while the pointer is over the button or it is pressed.
  // `resizeMask` and `flags` as for View.
  // Image and label are centred as one block in the button, and shift by one pixel right and
  // down while the button is pressed. The image is blended by its alpha.
  ImageButton(Rect frame, const String& name, const String& label, Message* message,
              BitmapImage* image, uint32_t textPosition, bool drawFrame, bool showLabel,
              bool frameOnHover, uint32_t resizeMask = CF_FOLLOW_LEFT | CF_FOLLOW_TOP,
              uint32_t flags = VF_FULL_UPDATE_ON_RESIZE);
  ~ImageButton() override;

  // Replaces the image (taking ownership) and repaints.
  void SetImage(BitmapImage* image);
  BitmapImage* GetImage() const { return m_image.get(); }

  void Paint(const Rect& update) override;
  void MouseMove(const Point& position, int transit, uint32_t buttons) override;
  // Image and label with kPadding on each side, at least kMinSide on each axis; the same for both.
  Point GetPreferredSize(bool largest) const override;

  static constexpr float kPadding = 4.0f;
  static constexpr float kMinSide = 16.0f;
  // Between image and label.
  static constexpr float kLabelGap = 4.0f;

 private:
  // Sizes of the parts as drawn ((0, 0) for a part not shown) and of the block they form.
  struct Parts {
    Point image;
    Point label;
    Point block;
    float gap;    // between image and label
    bool beside;  // label left or right of the image
  };
  Parts Measure() const;

  std::unique_ptr<BitmapImage> m_image;
  uint32_t m_textPosition;
  bool m_drawFrame;
  bool m_showLabel;
  bool m_frameOnHover;
  bool m_hover = false;
};

}  // namespace os
