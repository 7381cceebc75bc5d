// os::Control: value, label and enabled state, each repainting the control when it changes.
#include "gui/control.h"

#include "gui/window.h"

namespace os {

Control::Control(const Rect& frame, const String& name, const String& label, Message* message,
                 uint32_t resizeMask, uint32_t flags)
    : View(frame, name, resizeMask, flags), Invoker(message), m_label(label) {}

Control::~Control() = default;

void Control::SetValue(Variant value, bool invoke) {
  // An equal value skips the repaint, but not the send below.
  if (!(value == m_value)) {
    m_value = value;
    Invalidate();
  }
  // Sent after the value is stored, so GetValue already answers the new one.
  if (invoke) Invoke();
}

void Control::SetEnable(bool enable) {
  if (enable == m_enabled) return;
  m_enabled = enable;
  Invalidate();
}

void Control::SetLabel(const String& label) {
  if (label == m_label) return;
  m_label = label;
  Invalidate();
}

Looper* Control::DefaultLooper() const {
  // Asked at each send rather than stored, so the answer follows the control's current window;
  // null makes Invoke return ERR_NOT_FOUND.
  return GetWindow();
}

}  // namespace os
