// Painting and presenting a window's damaged areas, and the window's backing surface.
#include "gui/window_private.h"

#include <algorithm>
#include <cmath>

#include "gui/prefetch.h"
#include "render/painter.h"
#include "render/pixel_rect.h"

namespace os {
namespace {

// Backing surfaces are kept within what display servers accept, so that a wild frame cannot
// ask for gigabytes.
constexpr int kMaxSurfaceSide = 16384;

// Device pixels of a side whose logical edges lie `edgeDistance` apart.
int SurfaceSide(float edgeDistance, const DeviceScale& scale) {
  const double pixels = std::floor(double(edgeDistance)) + 1.0;
  if (!(pixels >= 1.0)) return 1;  // also catches NaN
  const int device = pixels > kMaxSurfaceSide ? kMaxSurfaceSide : scale.Length(int64_t(pixels));
  return std::clamp(device, 1, kMaxSurfaceSide);
}

// Clears a view's paint painter however Paint leaves.
struct PainterScope {
  Painter*& slot;
  PainterScope(Painter*& s, Painter* p) : slot(s) { slot = p; }
  ~PainterScope() { slot = nullptr; }
};

}  // namespace

Rect Window::Private::Drawable() const {
  const PixelRect reach =
      ToLogical(PixelRect{0, 0, surface->Width() - 1, surface->Height() - 1}, surface->Scale());
  return Bounds() & Rect(0.0f, 0.0f, float(reach.right), float(reach.bottom));
}

void Window::Private::Mark(DamageList& list, const Rect& area) {
  const Rect clipped = area & Drawable();
  if (!clipped.IsValid()) return;
  // On the loop, Idle follows the current message anyway; a waiting loop needs a nudge, one
  // until the next paint.
  const bool fromOutside = !window.IsLoopThread() && window.IsRunning();
  bool wake = false;
  {
    std::lock_guard<std::mutex> guard(damageLock);
    list.Add(clipped);
    if (fromOutside && !wakePosted) wake = wakePosted = true;
  }
  if (wake) window.PostMessage(M_WINDOW_WAKE);
}

void Window::Private::Damage(const Rect& area) {
  Mark(damage, area);
}

void Window::Private::Drawn(const Rect& area) {
  Mark(drawn, area);
}

void Window::Private::PaintAndPresent() {
  std::vector<Rect> toPaint;
  DamageList toPresent;
  {
    std::lock_guard<std::mutex> guard(damageLock);
    toPaint = damage.Take();
    wakePosted = false;
    for (const Rect& r : drawn.Take()) toPresent.Add(r);
  }
  for (const Rect& r : toPaint) {
    PaintTree(top.get(), Point(0.0f, 0.0f), Bounds(), r);
    toPresent.Add(r);
  }
  for (const Rect& r : toPresent.Rects()) Present(r);
}

void Window::Private::PaintTree(View* view, const Point& parentOffset, const Rect& parentArea,
                                const Rect& area) {
  if (!view->IsVisible()) return;
  // The view's origin in the window: its parent's plus its own place in the parent.
  const Point offset = parentOffset + view->GetFrame().LeftTop();
  const Rect visibleArea = (view->GetBounds() + offset) & parentArea;
  const Rect update = visibleArea & area;
  // Children lie inside their parent's visible area, so nothing below needs painting either.
  if (!update.IsValid()) return;
  {
    Painter painter(*surface, update);
    PainterScope scope(view->m_painter, &painter);
    view->Paint(update - offset);
  }
  // By index: a Paint hook that changes the tree must not leave us on a stale iterator.
  for (size_t i = 0; i < view->GetChildren().size(); ++i) {
    PrefetchAhead(view->GetChildren(), i, [](const View* child) { return child; });
    PaintTree(view->GetChildren()[i], offset, visibleArea, area);
  }
}

void Window::Private::Present(const Rect& area) {
  const Rect clipped = area & Drawable();
  if (id == 0 || !clipped.IsValid() || !has_display()) return;
  display().Present(id, *surface, clipped);
}

void Window::Private::Forget(const View* view) {
  if (focus == view) focus = nullptr;
  if (defaultButton == view) defaultButton = nullptr;
  mouse.Forget(view);
  tooltips.Forget(view);
}

void Window::Private::SizeSurface() {
  const int width = SurfaceSide(frame.right - frame.left, scale);
  const int height = SurfaceSide(frame.bottom - frame.top, scale);
  if (!surface) {
    surface = std::make_unique<Surface>(width, height);
    surface->SetScale(scale);
  } else if (surface->Width() != width || surface->Height() != height) {
    surface->Resize(width, height);
  }
}

void Window::Private::SetScale(const DeviceScale& newScale) {
  if (newScale == scale && surface) return;
  scale = newScale;
  // Pixels of another scale are of no use: the whole window is painted afresh.
  surface.reset();
  SizeSurface();
  Damage(Bounds());
}

}  // namespace os
