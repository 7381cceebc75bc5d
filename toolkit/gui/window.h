// os::Window: a top-level window with its own looper thread, view tree and backing surface.
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "core/looper.h"

namespace os {

class View;

class Window : public Looper {
 public:
  // `frame` in screen coordinates; `flags` as in display/display.h (WND_DOCK ...); `desktopMask`
  // the desktops the window shows on (0xffffffff: every desktop). The native window is created
  // hidden; the loop starts with the first Show.
  Window(const Rect& frame, const String& name, const String& title, uint32_t flags = 0,
         uint32_t desktopMask = 0xffffffff);
  ~Window() override;

  void Show(bool show = true);
  bool IsVisible() const;
  // Gives the window the toolkit's focus: its focus view then reports HasFocus. A dock window
  // never takes the keyboard focus from other applications; this is the toolkit's own notion.
  void MakeFocus(bool focus = true);
  bool HasFocus() const;

  // Moves and sizes the window; `notifyServer` false only records a frame the display already has.
  void SetFrame(const Rect& frame, bool notifyServer = true);
  Rect GetFrame() const;
  Rect GetBounds() const;
  const String& GetTitle() const;
  uint32_t GetFlags() const;
  uint32_t GetDesktopMask() const;

  // The window's top-level views. `assignTabOrder` as for View::AddChild.
  void AddChild(View* view, bool assignTabOrder = false);
  void RemoveChild(View* view);
  View* FindView(const Point& windowPosition) const;

  View* GetFocusChild() const;
  void SetFocusChild(View* view);
  View* GetDefaultButton() const;
  void SetDefaultButton(View* view);

  // Hooks, called on the window's loop. DesktopActivated runs after each switch of the active
  // desktop (and `active` tells whether the window shows on the new desktop); ScreenModeChanged
  // after the screen resolution changed.
  virtual void DesktopActivated(int desktop, bool active);
  virtual void ScreenModeChanged(const IPoint& resolution);

 protected:
  void DispatchMessage(Message* message, Handler* target) override;
  void Idle() override;
  void LoopEnded() override;

 private:
  friend class View;
  struct Private;
  std::unique_ptr<Private> m;
};

}  // namespace os
