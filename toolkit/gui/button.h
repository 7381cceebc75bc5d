// os::Button: a push button that sends its message when the first mouse button is pressed and
// released over it.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace os {

class Button : public Control {
 public:
  // `label` is drawn centred; takes ownership of `message`. `resizeMask` and `flags` as for View.
  Button(Rect frame, const String& name, const String& label, Message* message,
         uint32_t resizeMask = CF_FOLLOW_LEFT | CF_FOLLOW_TOP,
         uint32_t flags = VF_FULL_UPDATE_ON_RESIZE);
  ~Button() override;

  // The value is true while the button shows pressed.
  void Paint(const Rect& update) override;
  // Button 1 on an enabled button presses it and starts tracking; any other button does nothing.
  void MouseDown(const Point& position, uint32_t button) override;
  // While tracking, the button shows pressed exactly while the pointer is over it.
  void MouseMove(const Point& position, int transit, uint32_t buttons) override;
  // Releasing button 1 ends the tracking and the pressed look; over the button (and still
  // enabled) it sends the message, elsewhere nothing.
  void MouseUp(const Point& position, uint32_t button) override;
  // The label's extent plus a margin, at least kMinWidth by kMinHeight; the same for both.
  Point GetPreferredSize(bool largest) const override;

  static constexpr float kMinWidth = 32.0f;
  static constexpr float kMinHeight = 20.0f;

 protected:
  bool IsTracking() const { return m_tracking; }

 private:
  bool m_tracking = false;
};

}  // namespace os
