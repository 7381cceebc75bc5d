// os::Window: the native window, its view tree and the consumption of the display's events.
#include "gui/window.h"

#include "gui/finite.h"
#include "gui/window_private.h"

namespace os {
namespace {

Point PointField(const Message& message, const char* name) {
  Point p;
  message.FindPoint(name, &p);
  return p;
}

uint32_t ButtonsField(const Message& message) {
  int32_t buttons = 0;
  message.FindInt32("buttons", &buttons);
  return static_cast<uint32_t>(buttons);
}

}  // namespace

Window::Window(const Rect& frame, const String& name, const String& title, uint32_t flags,
               uint32_t desktopMask)
    : Window(frame, name, title, flags, desktopMask, Kind::kNormal) {}

Window::Window(const Rect& frame, const String& name, const String& title, uint32_t flags,
               uint32_t desktopMask, const String& monitor)
    : Window(frame, name, title, flags, desktopMask, Kind::kNormal, monitor) {}

Window::Window(const Rect& frame, const String& name, const String& title, uint32_t flags,
               uint32_t desktopMask, Kind kind, const String& monitor)
    : Looper(name), m(std::make_unique<Private>(*this)) {
  m->frame = Finite(frame) ? frame : Rect();
  m->title = title;
  m->flags = flags;
  m->desktopMask = desktopMask;
  m->top = std::make_unique<View>(m->Bounds(), name, CF_FOLLOW_ALL);
  NativeWindowSettings settings;
  settings.name = name;
  settings.title = title;
  settings.frame = m->frame;
  settings.flags = flags;
  settings.desktopMask = desktopMask;
  settings.eventPort = GetPort();
  settings.popup = kind == Kind::kPopup;
  settings.tooltip = kind == Kind::kTooltip;
  settings.monitor = monitor;
  m->id = display().CreateWindow(settings);
  m->scale = DeviceScale(display().WindowScale(m->id));
  m->SizeSurface();
  m->top->SetWindow(this);
  m->Damage(m->Bounds());
  AddHandler(&m->tooltips);
}

Window::~Window() {
  // The loop paints and dispatches into the state below; it has to stop before that goes. A loop
  // that has just agreed to quit is no longer running but may still be in LoopEnded, so this
  // waits whatever the state (Terminate returns at once for a loop that never started).
  if (!IsLoopThread()) Terminate();
  m->top.reset();
  if (m->id != 0 && has_display()) display().DestroyWindow(m->id);
}

void Window::Show(bool show) {
  if (show) {
    if (!m->started.exchange(true)) StartThread();
    if (!m->visible.exchange(true) && m->id != 0) display().SetVisible(m->id, true);
    // Lets the loop run its idle hook, which paints what was marked before the loop existed.
    PostMessage(M_WINDOW_WAKE);
  } else if (m->visible.exchange(false) && m->id != 0) {
    display().SetVisible(m->id, false);
  }
}

bool Window::IsVisible() const {
  return m->visible;
}

void Window::MakeFocus(bool focus) {
  if (m->focused.exchange(focus) == focus) return;
  // The focus view's look depends on whether the window has the focus. The loop sets the focus
  // view; from any other thread, once it runs, the repaint is left to it.
  if (m->started && !IsLoopThread()) {
    PostMessage(M_WINDOW_FOCUS_CHANGED);
    return;
  }
  if (m->focus != nullptr) m->focus->Invalidate();
}

bool Window::HasFocus() const {
  return m->focused;
}

void Window::SetFrame(const Rect& frame, bool notifyServer) {
  if (!Finite(frame)) return;
  m->frame = frame;
  m->SizeSurface();
  m->top->SetFrame(m->Bounds());
  m->Damage(m->Bounds());
  if (notifyServer && m->id != 0) display().SetFrame(m->id, frame);
}

Rect Window::GetFrame() const {
  return m->frame;
}

Rect Window::GetBounds() const {
  return m->Bounds();
}

double Window::GetScale() const {
  return m->scale.Factor();
}

const String& Window::GetTitle() const {
  return m->title;
}

uint32_t Window::GetFlags() const {
  return m->flags;
}

uint32_t Window::GetDesktopMask() const {
  return m->desktopMask;
}

void Window::AddChild(View* view, bool assignTabOrder) {
  m->top->AddChild(view, assignTabOrder);
}

void Window::RemoveChild(View* view) {
  if (view != nullptr && view->GetParent() == m->top.get()) m->top->RemoveChild(view);
}

View* Window::FindView(const Point& windowPosition) const {
  if (!m->Bounds().DoIntersect(windowPosition)) return nullptr;
  // The last child added lies on top, so it is asked first.
  const View* parent = m->top.get();
  Point p = windowPosition;
  View* found = nullptr;
  for (bool descended = true; descended;) {
    descended = false;
    const std::vector<View*>& children = parent->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      View* child = *it;
      if (child->IsVisible() && child->GetFrame().DoIntersect(p)) {
        p -= child->GetFrame().LeftTop();
        parent = found = child;
        descended = true;
        break;
      }
    }
  }
  return found;
}

View* Window::GetFocusChild() const {
  return m->focus;
}

void Window::SetFocusChild(View* view) {
  if (view != nullptr && view->GetWindow() != this) return;
  View* previous = m->focus;
  if (previous == view) return;
  m->focus = view;
  if (previous != nullptr) {
    previous->Invalidate();
    previous->Activated(false);
  }
  // The hook above may have detached the new focus view.
  if (view != nullptr && m->focus == view) {
    view->Invalidate();
    view->Activated(true);
  }
}

View* Window::GetDefaultButton() const {
  return m->defaultButton;
}

void Window::SetDefaultButton(View* view) {
  if (view != nullptr && view->GetWindow() != this) return;
  if (m->defaultButton == view) return;
  if (m->defaultButton != nullptr) m->defaultButton->Invalidate();
  m->defaultButton = view;
  if (view != nullptr) view->Invalidate();
}

void Window::DesktopActivated(int, bool) {}

void Window::ScreenModeChanged(const IPoint&) {}

void Window::ScaleChanged(double) {}

void Window::DispatchMessage(Message* message, Handler* target) {
  // Display events are addressed to the window itself; anything else is the looper's.
  if (target != this && target != nullptr) {
    Looper::DispatchMessage(message, target);
    return;
  }
  switch (message->GetCode()) {
    case M_MOUSE_DOWN:
      m->tooltips.Pressed();
      m->mouse.Press(PointField(*message, "where"), ButtonsField(*message));
      break;
    case M_MOUSE_UP:
      m->mouse.Release(PointField(*message, "where"), ButtonsField(*message));
      break;
    case M_MOUSE_MOVED: {
      const Point where = PointField(*message, "where");
      m->mouse.Move(where, ButtonsField(*message));
      // While a press holds the mouse, no tooltip starts or changes.
      if (m->mouse.GetGrab() == nullptr) m->tooltips.PointerMoved(m->mouse.GetHover(), where);
      break;
    }
    case M_MOUSE_LEFT:
      m->mouse.Leave();
      m->tooltips.PointerLeft();
      break;
    case M_WHEEL_MOVED:
      m->mouse.Wheel(PointField(*message, "where"), PointField(*message, "delta"));
      break;
    case M_EXPOSE: {
      Rect area = m->Bounds();
      message->FindRect("area", &area);
      m->Present(area);
      break;
    }
    case M_DESKTOP_ACTIVATED: {
      int32_t desktop = -1;
      bool active = true;
      message->FindInt32("desktop", &desktop);
      message->FindBool("active", &active);
      DesktopActivated(desktop, active);
      break;
    }
    case M_SCREEN_CHANGED: {
      IPoint resolution;
      message->FindIPoint("resolution", &resolution);
      ScreenModeChanged(resolution);
      break;
    }
    case M_SCALE_CHANGED: {
      double scale = 1.0;
      if (message->FindDouble("scale", &scale) != OK) break;
      const DeviceScale before = m->scale;
      m->SetScale(DeviceScale(scale));
      if (!(m->scale == before)) ScaleChanged(m->scale.Factor());
      break;
    }
    case M_WINDOW_FOCUS_CHANGED:
      if (m->focus != nullptr) m->focus->Invalidate();
      break;
    case M_WINDOW_WAKE:
    case M_POPUP_DISMISSED:  // only popups act on these, and on keys
    case M_KEY_DOWN:
      break;
    default:
      Looper::DispatchMessage(message, target);
  }
}

View* Window::GetMouseGrab() const {
  return m->mouse.GetGrab();
}

void Window::EndMouseGrab() {
  m->mouse.EndGrab();
}

void Window::Flush() {
  if (IsLoopThread()) m->PaintAndPresent();
}

void Window::Idle() {
  m->tooltips.Settle();
  m->PaintAndPresent();
}

void Window::LoopEnded() {
  m->visible = false;
  if (m->id != 0 && has_display()) display().DestroyWindow(m->id);
  m->id = 0;
}

}  // namespace os
