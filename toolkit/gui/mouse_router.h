// os::MouseRouter: takes a window's pointer events to its views, with the implicit grab that a
// press gives the pressed view until that button is released.
#pragma once

#include <cstdint>

#include "core/geometry.h"

namespace os {

class View;
class Window;

class MouseRouter {
 public:
  explicit MouseRouter(Window& window) : m_window(window) {}

  // Positions are in window coordinates.
  void Press(const Point& where, uint32_t button);
  void Release(const Point& where, uint32_t button);
  void Move(const Point& where, uint32_t buttons);
  void Wheel(const Point& where, const Point& delta);
  // The pointer left the window: the view under it hears so, unless a press holds the grab (the
  // grab view keeps getting the moves, wherever they are).
  void Leave();

  // The press grab ends now, as its release would end it, but nobody hears of it: the release
  // will go elsewhere (a popup that the press opened has taken the pointer).
  void EndGrab();
  // A view is leaving the window: nothing may reach it any more.
  void Forget(const View* view);
  View* GetGrab() const { return m_grab; }
  // The view under the pointer while nothing holds the grab; null outside every view.
  View* GetHover() const { return m_hover; }

 private:
  // The grab view while it is still shown in the window, null otherwise (and the grab ends).
  View* LiveGrab();
  void MoveWithGrab(const Point& where, uint32_t buttons);
  void MoveHover(const Point& where, uint32_t buttons);

  Window& m_window;
  View* m_grab = nullptr;
  uint32_t m_grabButton = 0;
  bool m_grabInside = false;  // whether the pointer was inside the grab view at the last event
  View* m_hover = nullptr;    // the view under the pointer while nothing holds the grab
  Point m_last;               // where the pointer was at the last event (window coordinates)
};

}  // namespace os
