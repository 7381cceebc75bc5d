// os::Window: a top-level window with its own looper thread, view tree and backing surface.
//
// Painting: Invalidate marks areas; once the window's queue has drained it paints every visible
// view that meets a marked area (parents first, each clipped to that area) and presents the area
// through the display. The window consumes the display's events (display/display.h): presses go
// to the deepest visible view under the pointer, which holds the mouse until that button is
// released; exposes are presented again from the backing surface without painting. M_QUIT is the
// looper's: OkToQuit decides, and when the loop ends the native window is destroyed.
//
// Threads: before the first Show the window and its views may be set up from one thread; after it
// they belong to the window's loop, and other threads reach them by posting messages.
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "core/looper.h"
#include "display/window_flags.h"

namespace os {

class View;

class Window : public Looper {
 public:
  // `frame` in screen coordinates; `flags` as in display/window_flags.h (WND_DOCK ...);
  // `desktopMask` the desktops the window shows on (ALL_DESKTOPS: every desktop). The native window
  // is created hidden through display() (which throws when there is no display); the loop starts
  // with the first Show. A frame with a coordinate that is not a finite number is taken as the
  // empty Rect().
  Window(const Rect& frame, const String& name, const String& title, uint32_t flags = 0,
         uint32_t desktopMask = ALL_DESKTOPS);
  // A window that belongs to one monitor (display/monitor.h's name; a dock along its edge).
  Window(const Rect& frame, const String& name, const String& title, uint32_t flags,
         uint32_t desktopMask, const String& monitor);
  // Ends the loop if it still runs, deletes the views and destroys the native window.
  ~Window() override;

  // The first Show starts the loop; Show shows or hides the native window.
  void Show(bool show = true);
  // Paints and presents what is damaged now instead of once the queue has drained; on the
  // window's loop only (elsewhere it does nothing). For work done while messages keep coming,
  // which would otherwise stay unseen until they stop.
  void Flush();
  bool IsVisible() const;
  // Gives the window the toolkit's focus: its focus view then reports HasFocus. A dock window
  // never takes the keyboard focus from other applications; this is the toolkit's own notion.
  // Any thread: once the loop runs, the focus view, which the loop owns, is repainted there.
  void MakeFocus(bool focus = true);
  bool HasFocus() const;

  // Moves and sizes the window: the backing surface takes the frame's size (right - left + 1 by
  // bottom - top + 1, at most 16384 a side), the views follow by their resize masks and all is
  // repainted. `notifyServer` false only records a frame the display already has. Frames with a
  // coordinate that is not a finite number are ignored.
  void SetFrame(const Rect& frame, bool notifyServer = true);
  Rect GetFrame() const;
  Rect GetBounds() const;
  // Device pixels per logical pixel of the window's backing surface (1, 1.5, 2 ...), as the
  // display gives it. Frames, bounds and every drawing call stay logical; a change of the scale
  // (M_SCALE_CHANGED) repaints the whole window. On the window's loop once it runs.
  double GetScale() const;
  const String& GetTitle() const;
  uint32_t GetFlags() const;
  uint32_t GetDesktopMask() const;

  // The window's top-level views. `assignTabOrder` as for View::AddChild.
  void AddChild(View* view, bool assignTabOrder = false);
  void RemoveChild(View* view);
  // The deepest visible view under a point; null when there is none but the window itself.
  View* FindView(const Point& windowPosition) const;
  // The view that a press gave the pointer to, until that button is released; null otherwise.
  // On the window's loop.
  View* GetMouseGrab() const;
  // Ends the grab that a press gave a view, without a release: for a view whose press opened a
  // popup, which takes the pointer, so that this window never sees that release. Otherwise the
  // view would keep every later press and move until some release came. On the window's loop.
  void EndMouseGrab();

  // The focus view and the default button: views of this window (others are refused) or null,
  // cleared when the view leaves the window. Both repaint the views they change.
  View* GetFocusChild() const;
  void SetFocusChild(View* view);
  View* GetDefaultButton() const;
  void SetDefaultButton(View* view);

  // Hooks, called on the window's loop. DesktopActivated runs after each switch of the active
  // desktop (and `active` tells whether the window shows on the new desktop); ScreenModeChanged
  // after the screen resolution changed; ScaleChanged after the window's device scale changed
  // (GetScale), before the window is painted at it.
  virtual void DesktopActivated(int desktop, bool active);
  virtual void ScreenModeChanged(const IPoint& resolution);
  virtual void ScaleChanged(double scale);

 protected:
  // What the native window is for.
  //  - kPopup (a menu's): created with NativeWindowSettings::popup, undecorated and holding the
  //    pointer while shown; the display posts M_POPUP_DISMISSED to it when a press falls outside
  //    it or Escape is pressed. The window itself ignores that code and key presses; a popup
  //    subclass acts on them in DispatchMessage.
  //  - kTooltip: created with NativeWindowSettings::tooltip, above the others, never focused,
  //    and the pointer passes through it.
  enum class Kind { kNormal, kPopup, kTooltip };
  Window(const Rect& frame, const String& name, const String& title, uint32_t flags,
         uint32_t desktopMask, Kind kind, const String& monitor = String());

  void DispatchMessage(Message* message, Handler* target) override;
  void Idle() override;
  void LoopEnded() override;

 private:
  friend class View;
  struct Private;
  std::unique_ptr<Private> m;
};

}  // namespace os
