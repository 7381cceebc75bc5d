// os::View: a rectangle of a window that paints itself and receives the mouse; views form a tree.
//
// Coordinates: a view's frame is in its parent's coordinates, its bounds are (0, 0, width, height)
// with inclusive edges. Views paint into their window's backing surface, parents before children;
// a view that paints nothing leaves what its parent painted visible.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/color.h"
#include "core/geometry.h"
#include "core/handler.h"
#include "core/os_string.h"
#include "display/mouse_buttons.h"

namespace os {

class Bitmap;
class Painter;
class TextLayoutCache;
class Window;

// Resize masks: which parent edges a view's edges follow when the parent changes size. Per axis:
// the far edge alone (RIGHT, BOTTOM) moves the view along with it, both edges stretch it, the near
// edge alone or neither keep it where it is.
enum resize_mask : uint32_t {
  CF_FOLLOW_NONE = 0x00,
  CF_FOLLOW_LEFT = 0x01,
  CF_FOLLOW_RIGHT = 0x02,
  CF_FOLLOW_TOP = 0x04,
  CF_FOLLOW_BOTTOM = 0x08,
  CF_FOLLOW_ALL = 0x0f,  // keeps the same distance to all four parent edges
};

// View flags. Bits not listed are accepted, kept and have no effect.
enum view_flags : uint32_t {
  VF_FULL_UPDATE_ON_RESIZE = 0x01,  // repaint the whole view when its size changes
  // The view paints itself. Accepted and kept without effect: every view's Paint is called.
  VF_WILL_DRAW = 0x02,
  // What the parent painted shows where the view paints nothing. Accepted and kept without
  // effect: every view is drawn that way.
  VF_TRANSPARENT = 0x04,
  VF_FOCUS_ON_CLICK = 0x10,  // a press makes the view the window's focus view
};

// The `transit` of MouseMove: where the pointer is relative to the view receiving the move.
enum mouse_transit : int {
  MOUSE_ENTERED = 0,  // it has just come into the view
  MOUSE_INSIDE = 1,   // it was inside and still is
  MOUSE_EXITED = 2,   // it has just left the view
  MOUSE_OUTSIDE = 3,  // it was outside and still is (the view holds the mouse grab)
};

class View : public Handler {
 public:
  View(const Rect& frame, const String& name, uint32_t resizeMask = CF_FOLLOW_LEFT | CF_FOLLOW_TOP,
       uint32_t flags = 0);
  // Deletes the children that are still attached.
  ~View() override;

  // Tree. A view added to a parent belongs to the parent, which deletes it with itself.
  // `assignTabOrder` is accepted for compatibility; the toolkit has no keyboard navigation.
  virtual void AddChild(View* child, bool assignTabOrder = false);
  // Detaches a child without deleting it; the caller owns it again.
  virtual void RemoveChild(View* child);
  View* GetParent() const { return m_parent; }
  // Removes every view of `children` that is a child of this view, in time linear in the number
  // of children, however many go: a row of thousands of views leaves in one pass.
  void RemoveChildren(const std::vector<View*>& children);
  const std::vector<View*>& GetChildren() const { return m_children; }
  Window* GetWindow() const { return m_window; }

  // Geometry.
  Rect GetFrame() const { return m_frame; }
  Rect GetBounds() const { return m_frame.Bounds(); }
  // Moves and sizes the view; children follow by their resize masks.
  virtual void SetFrame(const Rect& frame);
  uint32_t GetResizeMask() const { return m_resizeMask; }
  uint32_t GetFlags() const { return m_flags; }
  Point ConvertToScreen(const Point& p) const;
  Rect ConvertToScreen(const Rect& r) const;
  Point ConvertFromScreen(const Point& p) const;
  Point ConvertToWindow(const Point& p) const;
  Rect ConvertToWindow(const Rect& r) const;

  // Visibility: a hidden view is neither painted nor receives the mouse, nor do its children.
  void Show(bool show = true);
  bool IsVisible() const { return m_visible; }

  // Marks (part of) the view for painting; the window paints once its queue has drained. The
  // window repaints every view that meets a marked area, so children are covered without
  // `recurse`, which is accepted for compatibility.
  void Invalidate(bool recurse = false);
  void Invalidate(const Rect& rect, bool recurse = false);

  // Hooks, called on the window's loop.
  // `update` is the area to paint, in view coordinates; drawing is clipped to it.
  virtual void Paint(const Rect& update);
  // `button`: 1 is the first (left) button; see display/display.h for the others. A press gives
  // the view the mouse until that button is released: moves and the release come here even when
  // the pointer has left the view.
  virtual void MouseDown(const Point& position, uint32_t button);
  virtual void MouseUp(const Point& position, uint32_t button);
  // `transit` is a mouse_transit; `buttons` the buttons held (bit n - 1 for button n).
  virtual void MouseMove(const Point& position, int transit, uint32_t buttons);
  virtual void WheelMoved(const Point& delta);
  // Smallest (false) or largest (true) size the view wants, in pixels; layouts use both. The
  // default is the frame's size in pixels (Width() + 1 by Height() + 1) for both.
  virtual Point GetPreferredSize(bool largest) const;
  virtual void AttachedToWindow() {}
  virtual void DetachedFromWindow() {}
  // After SetFrame changed the size; `delta` is the change of width and height.
  virtual void FrameSized(const Point& /*delta*/) {}
  // When the view becomes (true) or stops being (false) its window's focus view.
  virtual void Activated(bool /*active*/) {}

  // The tooltip: a text shown in a small window near the pointer once it has rested on the view
  // (or on a child without a tooltip of its own) for TOOLTIP_DELAY; it goes when the pointer
  // leaves, a button is pressed, the text changes or the view leaves the window. An empty text
  // (the default) means no tooltip.
  void SetTooltip(const String& text);
  const String& GetTooltip() const { return m_tooltip; }

  // Focus: the window's focus view. HasFocus is true while this view is the focus view and the
  // window itself has the focus.
  virtual void MakeFocus(bool focus = true);
  bool HasFocus() const;

  // Drawing state.
  void SetFgColor(Color32_s color) { m_fgColor = color; }
  void SetFgColor(int r, int g, int b, int a = 255) { m_fgColor = Color32_s(r, g, b, a); }
  void SetBgColor(Color32_s color) { m_bgColor = color; }
  void SetBgColor(int r, int g, int b, int a = 255) { m_bgColor = Color32_s(r, g, b, a); }
  void SetEraseColor(Color32_s color) { m_eraseColor = color; }
  void SetEraseColor(int r, int g, int b, int a = 255) { m_eraseColor = Color32_s(r, g, b, a); }
  Color32_s GetFgColor() const { return m_fgColor; }
  Color32_s GetBgColor() const { return m_bgColor; }
  Color32_s GetEraseColor() const { return m_eraseColor; }
  void SetDrawingMode(int mode) { m_drawingMode = mode; }
  int GetDrawingMode() const { return m_drawingMode; }
  void SetFont(const String& font) { m_font = font; }
  const String& GetFont() const { return m_font; }

  // Drawing, in view coordinates, with the foreground colour unless said otherwise. Outside
  // Paint, drawing is clipped to the view and the drawn area is presented at the next idle.
  void MovePenTo(const Point& p) { m_penPosition = p; }
  Point GetPenPosition() const { return m_penPosition; }
  // Both ends are drawn; the pen moves to `to`.
  void DrawLine(const Point& from, const Point& to);
  // Continues from the end of the previous line (the pen position).
  void DrawLine(const Point& to);
  void FillRect(const Rect& rect);
  void FillRect(const Rect& rect, Color32_s color);
  void EraseRect(const Rect& rect);  // in the erase colour
  // A frame in the style's look, filled with the erase colour unless FRAME_TRANSPARENT.
  void DrawFrame(const Rect& rect, uint32_t style);
  // Text in the foreground colour, laid out in `rect` by the text flags of render/painter.h.
  void DrawText(const Rect& rect, const String& text, uint32_t flags = 0);
  // Size one line of `text` needs in this view's font.
  Point GetTextExtent(const String& text) const;
  // A bitmap with its top left corner at `at`, in the current drawing mode.
  void DrawBitmap(const Bitmap* bitmap, const Point& at);

 protected:
  friend class Window;
  void SetWindow(Window* window);

 private:
  // Runs `draw(painter, offset)`: inside Paint with the paint's painter, otherwise with one
  // clipped to the view's visible area, and marks `touched` (view coordinates) for presenting.
  template <typename Draw>
  void WithPainter(const Rect& touched, Draw&& draw);
  void ApplyParentResize(const Point& delta);
  // The part of the window this view shows in (window coordinates): its frame cut by every
  // ancestor's. Invalid while the view or an ancestor is hidden, or without a window.
  Rect VisibleArea() const;
  // Tells the window to repaint `rect` (window coordinates).
  void DamageWindow(const Rect& rect) const;

  Rect m_frame;
  uint32_t m_resizeMask;
  uint32_t m_flags;
  bool m_visible = true;
  View* m_parent = nullptr;
  Window* m_window = nullptr;
  std::vector<View*> m_children;

  Color32_s m_fgColor{0, 0, 0, 255};
  Color32_s m_bgColor{255, 255, 255, 255};
  Color32_s m_eraseColor{255, 255, 255, 255};
  int m_drawingMode = 0;
  String m_font{"Sans 9"};
  String m_tooltip;
  Point m_penPosition;
  Painter* m_painter = nullptr;  // set while Paint runs: clipped to the update area
  // The layouts of the texts the view drew last, made on its first DrawText: a repaint of the same
  // text in the same room lays nothing out again.
  std::unique_ptr<TextLayoutCache> m_textLayouts;
};

}  // namespace os
