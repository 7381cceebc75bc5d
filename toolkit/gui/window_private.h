// os::Window::Private: a window's state, shared by the window and the views that paint into it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "display/display.h"
#include "gui/damage_list.h"
#include "gui/mouse_router.h"
#include "gui/tooltip_tracker.h"
#include "gui/view.h"
#include "gui/window.h"
#include "render/surface.h"

namespace os {

// Posted by a window to itself so that its loop wakes up and paints: after the first Show, and
// when another thread marks an area while the loop waits.
inline constexpr int M_WINDOW_WAKE = M_TOOLKIT_FIRST + 0x200;
// Posted by MakeFocus called from another thread while the loop runs: the loop then repaints the
// focus view, which only the loop may read.
inline constexpr int M_WINDOW_FOCUS_CHANGED = M_TOOLKIT_FIRST + 0x201;

struct Window::Private {
  explicit Private(Window& owner) : window(owner), mouse(owner), tooltips(owner) {}

  // Marks an area (window coordinates) to be painted and presented at the next idle.
  void Damage(const Rect& area);
  // Marks an area that was drawn outside Paint: presented at the next idle, not painted again.
  void Drawn(const Rect& area);
  // On the loop, once the queue has drained: paints the damaged areas, then presents them and
  // what was drawn outside Paint.
  void PaintAndPresent();
  // Presents an area again from the backing surface.
  void Present(const Rect& area);
  // A view is leaving the window: forgets every reference to it.
  void Forget(const View* view);
  // Sizes the backing surface to the frame at the window's scale.
  void SizeSurface();
  // Takes a new device scale: a fresh surface of that scale, all of it to paint.
  void SetScale(const DeviceScale& newScale);
  Rect Bounds() const { return frame.Bounds(); }
  // The bounds as far as the backing surface reaches.
  Rect Drawable() const;

  Window& window;
  NativeWindowId id = 0;
  String title;
  Rect frame;
  uint32_t flags = 0;
  uint32_t desktopMask = 0;
  std::unique_ptr<Surface> surface;
  DeviceScale scale;  // the loop's; the surface's scale follows it
  std::atomic<bool> started{false};
  std::atomic<bool> visible{false};
  std::atomic<bool> focused{false};

  View* focus = nullptr;
  View* defaultButton = nullptr;
  MouseRouter mouse;
  // Declared before `top`, whose views tell it when they leave.
  TooltipTracker tooltips;

 private:
  void Mark(DamageList& list, const Rect& area);
  void PaintTree(View* view, const Point& parentOffset, const Rect& parentArea, const Rect& area);

  std::mutex damageLock;  // areas may be marked from other threads than the loop's
  DamageList damage;      // to paint, then present
  DamageList drawn;       // only to present
  bool wakePosted = false;

 public:
  // Holds the views added to the window; its frame is the bounds. Declared last so that it goes
  // first: its views tell the members above that they leave.
  std::unique_ptr<View> top;
};

}  // namespace os
