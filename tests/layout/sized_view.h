// A view for layout tests: it answers fixed preferred sizes and can count its own destruction.
#pragma once

#include "gui/view.h"

namespace tarvo_test {

class SizedView : public os::View {
 public:
  SizedView(const os::Point& smallest, const os::Point& largest, int* destroyed = nullptr)
      : os::View(os::Rect(), "sized"),
        m_smallest(smallest),
        m_largest(largest),
        m_destroyed(destroyed) {}
  ~SizedView() override {
    if (m_destroyed) ++*m_destroyed;
  }

  os::Point GetPreferredSize(bool largest) const override {
    return largest ? m_largest : m_smallest;
  }

 private:
  os::Point m_smallest;
  os::Point m_largest;
  int* m_destroyed;
};

}  // namespace tarvo_test
