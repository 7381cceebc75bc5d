// The process's one display: installed by tests or opened on first use through the default backend.
#include "display/display.h"

#include <mutex>

#include "core/status.h"

namespace os {
namespace {

struct DisplaySlot {
  std::mutex lock;
  std::unique_ptr<Display> display;
  // Under its own lock: the default backend reads it while display() holds `lock`.
  std::mutex hintLock;
  String missingHint;
  DisplayOptions options;
};

// Never destroyed: window threads that are still running while the process exits may ask for the
// display, and must not find a destroyed mutex.
DisplaySlot& slot() {
  static DisplaySlot* s = new DisplaySlot;
  return *s;
}

}  // namespace

Display& display() {
  DisplaySlot& s = slot();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.display) {
    // The weak symbol is null unless the program links a default backend.
    if (open_default_display == nullptr) {
      throw errno_exception("no display backend: none was installed and the program links none",
                            ENODEV);
    }
    s.display = open_default_display(s.options);
    if (!s.display)
      throw errno_exception("no display backend: the default backend gave none", ENODEV);
  }
  return *s.display;
}

void set_display(std::unique_ptr<Display> display) {
  DisplaySlot& s = slot();
  std::unique_ptr<Display> previous;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    previous = std::move(s.display);
    s.display = std::move(display);
  }
  // Destroyed outside the lock: a backend that shuts down its threads may still be asked for the
  // display by them.
}

void set_missing_display_hint(const String& hint) {
  DisplaySlot& s = slot();
  std::lock_guard<std::mutex> guard(s.hintLock);
  s.missingHint = hint;
}

String missing_display_hint() {
  DisplaySlot& s = slot();
  std::lock_guard<std::mutex> guard(s.hintLock);
  return s.missingHint;
}

bool has_display() {
  DisplaySlot& s = slot();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.display != nullptr;
}

void set_display_options(const DisplayOptions& options) {
  DisplaySlot& s = slot();
  std::lock_guard<std::mutex> guard(s.lock);
  s.options = options;
}

}  // namespace os
