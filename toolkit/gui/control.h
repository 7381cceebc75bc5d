// os::Control: a view with a value, a label and an enabled state, that sends its message (as an
// Invoker) when the user acts on it.
#pragma once

#include <cstdint>

#include "core/variant.h"
#include "gui/invoker.h"
#include "gui/view.h"

namespace os {

class Control : public View, public Invoker {
 public:
  // `frame`, `name`, `resizeMask` and `flags` as for View; takes ownership of `message`, which
  // Invoke sends. A control starts enabled, with the value false.
  Control(const Rect& frame, const String& name, const String& label, Message* message,
          uint32_t resizeMask, uint32_t flags);
  ~Control() override;

  virtual Variant GetValue() const { return m_value; }
  // Stores the value and repaints when it changed; with `invoke`, also sends the message (changed
  // or not).
  virtual void SetValue(Variant value, bool invoke = false);

  bool IsEnabled() const { return m_enabled; }
  // Repaints when the state changes.
  virtual void SetEnable(bool enable);

  virtual String GetLabel() const { return m_label; }
  // Repaints when the label changes.
  virtual void SetLabel(const String& label);

 protected:
  // With no target set, the message goes to the window that holds the control.
  Looper* DefaultLooper() const override;

 private:
  Variant m_value{false};
  String m_label;
  bool m_enabled = true;
};

}  // namespace os
