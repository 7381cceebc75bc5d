// A toolkit window as a Wayland surface with a role, and the path of its pixels.
#include "backends/wayland/display/native_window.h"

#include <algorithm>
#include <cmath>

#include "backends/wayland/display/dock_placement.h"
#include "backends/wayland/display/globals.h"
#include "backends/wayland/display/protocols.h"
#include "backends/wayland/display/wl_connection.h"
#include "core/message.h"
#include "core/ports.h"
#include "render/pixel_rect.h"
#include "render/surface.h"

namespace os::wayland {
namespace {

// Protocol events reach the window through listeners that cast their data pointer back to it and
// call an entry point. Show creates the surface and its role and commits them without a buffer;
// the configure that answers asks for the whole window to be painted. Present copies pixels into a
// buffer and gathers damage, which TryCommit sends once the surface is configured and no frame
// callback is outstanding. FrameDone tries again for what gathered meanwhile. DestroyRole takes
// the protocol objects down, so that a later Show can start over.
NativeWindow* self(void* data) {
  return static_cast<NativeWindow*>(data);
}

void on_layer_configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t,
                        uint32_t) {
  // The acknowledgement has to precede the commit that answers the configure, and Configured may
  // commit at once when pixels are already gathered. The suggested size is not read: the window
  // keeps the size PlaceDock asked for.
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  self(data)->Configured(serial, true);
}

void on_layer_closed(void* data, zwlr_layer_surface_v1*) {
  self(data)->RoleClosed();
}

const zwlr_layer_surface_v1_listener layer_listener = {on_layer_configure, on_layer_closed};

void on_xdg_configure(void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  self(data)->Configured(serial, false);
}

const xdg_surface_listener xdg_listener = {on_xdg_configure};

void on_popup_configure(void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {}

void on_popup_done(void* data, xdg_popup*) {
  self(data)->RoleClosed();
}

// Version 3's repositioned event is never sent: version 2 is bound.
const xdg_popup_listener popup_listener = {on_popup_configure, on_popup_done, nullptr};

// The suggested size is ignored, since CreateToplevel and SetFrame fix the size with equal minimum
// and maximum.
void on_toplevel_configure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}

void on_toplevel_close(void* data, xdg_toplevel*) {
  self(data)->RoleClosed();
}

// The events of versions 4 and 5 are never sent: version 2 is bound.
const xdg_toplevel_listener toplevel_listener = {on_toplevel_configure, on_toplevel_close, nullptr,
                                                 nullptr};

void on_frame_done(void* data, wl_callback*, uint32_t) {
  self(data)->FrameDone();
}

const wl_callback_listener frame_listener = {on_frame_done};

void on_closed_settled(void* data, wl_callback*, uint32_t) {
  self(data)->ClosedSettled();
}

const wl_callback_listener closed_settled_listener = {on_closed_settled};

void on_enter(void* data, wl_surface*, wl_output* output) {
  self(data)->Entered(output);
}

void on_leave(void* data, wl_surface*, wl_output* output) {
  self(data)->Left(output);
}

const wl_surface_listener surface_listener = {on_enter, on_leave};

void on_preferred_scale(void* data, wp_fractional_scale_v1*, uint32_t scale120) {
  self(data)->PreferredScale(scale120);
}

const wp_fractional_scale_v1_listener fractional_listener = {on_preferred_scale};

// wp_fractional_scale_v1 gives scales in 120ths.
constexpr double kFractionalDenominator = 120.0;

Rect as_rect(const PixelArea& a) {
  return Rect(static_cast<float>(a.x0), static_cast<float>(a.y0), static_cast<float>(a.x1),
              static_cast<float>(a.y1));
}

}  // namespace

NativeWindow::NativeWindow(NativeWindowId id, const NativeWindowSettings& settings,
                           WlConnection& connection, Globals& globals, Hooks hooks)
    : m_id(id),
      m_settings(settings),
      m_connection(connection),
      m_globals(globals),
      m_hooks(std::move(hooks)),
      m_geometry(frame_geometry(settings.frame)),
      m_buffers(std::make_unique<ShmBuffers>(globals.Shm(), [this] { BuffersReleased(); })) {
  // Set directly and not through UpdateScale, so no M_SCALE_CHANGED is posted for the starting
  // value.
  m_scale = PreferredNow();
}

NativeWindow::~NativeWindow() {
  Hide();
}

void NativeWindow::Show(const PopupAnchor& anchor) {
  if (m_surface) return;
  CancelReshow();
  m_shown = true;
  m_surface = wl_compositor_create_surface(m_globals.Compositor());
  wl_surface_add_listener(m_surface, &surface_listener, this);
  if (wp_fractional_scale_manager_v1* manager = m_globals.FractionalScales()) {
    m_fractional = wp_fractional_scale_manager_v1_get_fractional_scale(manager, m_surface);
    wp_fractional_scale_v1_add_listener(m_fractional, &fractional_listener, this);
    m_viewport = wp_viewporter_get_viewport(m_globals.Viewporter(), m_surface);
  }
  m_configured = false;
  m_committedOnce = false;
  m_parentScale = anchor.parent ? anchor.parent->Scale() : 0.0;
  // Runs before the role exists, so a popup's change to its parent's scale is posted ahead of the
  // first M_EXPOSE.
  UpdateScale();
  if (m_settings.Unmanaged()) {
    CreatePopup(anchor);
  } else if (m_settings.flags & WND_DOCK) {
    CreateDock();
  } else {
    CreateToplevel();
  }
  // CreatePopup may have destroyed the surface again. Otherwise this commit carries no buffer: the
  // protocol wants the role's state committed first and sends the configure in answer.
  if (m_surface) wl_surface_commit(m_surface);
  m_connection.Flush();
}

void NativeWindow::CreateDock() {
  m_layer = zwlr_layer_shell_v1_get_layer_surface(m_globals.LayerShell(), m_surface, DockOutput(),
                                                  ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM,
                                                  m_settings.name.c_str());
  zwlr_layer_surface_v1_add_listener(m_layer, &layer_listener, this);
  zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer, 0);
  PlaceDock();
}

wl_output* NativeWindow::DockOutput() const {
  if (m_settings.monitor.empty()) return m_globals.ChosenOutput();
  return m_globals.OutputNamed(m_settings.monitor.str());
}

// Anchors, size and exclusive zone are pending state and take effect at the next
// wl_surface_commit, which the callers have to make: Show after CreateDock, SetFrame and
// ScreenChanged themselves.
void NativeWindow::PlaceDock() {
  const DockPlacement p = dock_placement(m_geometry, m_globals.OutputArea(DockOutput()));
  zwlr_layer_surface_v1_set_anchor(m_layer, p.anchors);
  zwlr_layer_surface_v1_set_size(m_layer, static_cast<uint32_t>(p.width),
                                 static_cast<uint32_t>(p.height));
  zwlr_layer_surface_v1_set_exclusive_zone(m_layer, p.exclusiveZone);
}

void NativeWindow::CreatePopup(const PopupAnchor& anchor) {
  NativeWindow* parent = anchor.parent;
  // The parent needs a live surface with a role that can hold popups. Without one the bare surface
  // goes and the owner hears of a dismissal, so it is not left waiting for a configure.
  if (!parent || !parent->m_surface || (!parent->m_layer && !parent->m_xdgSurface) ||
      !m_globals.WmBase()) {
    wl_surface_destroy(m_surface);
    m_surface = nullptr;
    Post(M_POPUP_DISMISSED);
    return;
  }
  // The frame is in screen coordinates, as the parent's is: the offset between them places the
  // popup. The anchor point must lie on the parent, so whatever is beyond it goes in the offset.
  const FrameGeometry& p = parent->m_geometry;
  const int dx = m_geometry.x - p.x, dy = m_geometry.y - p.y;
  // With a parent 200 wide and a popup 250 to the right of its left edge, ax is 199 and the offset
  // takes the remaining 51. For a popup 30 to the left of the parent, ax is 0 and the offset -30.
  const int ax = std::clamp(dx, 0, p.width - 1), ay = std::clamp(dy, 0, p.height - 1);
  xdg_positioner* positioner = xdg_wm_base_create_positioner(m_globals.WmBase());
  xdg_positioner_set_size(positioner, m_geometry.width, m_geometry.height);
  xdg_positioner_set_anchor_rect(positioner, ax, ay, 1, 1);
  // The top-left anchor with bottom-right gravity puts the popup's own top-left corner on the
  // anchor point, so the offset alone does the rest.
  xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
  xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  xdg_positioner_set_offset(positioner, dx - ax, dy - ay);
  xdg_positioner_set_constraint_adjustment(positioner,
                                           XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                                               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);
  m_xdgSurface = xdg_wm_base_get_xdg_surface(m_globals.WmBase(), m_surface);
  xdg_surface_add_listener(m_xdgSurface, &xdg_listener, this);
  // A layer surface is no xdg_surface, so its popup is made without a parent and given one by the
  // layer's get_popup below, which must happen before the popup's first commit.
  m_popup = xdg_surface_get_popup(m_xdgSurface, parent->m_layer ? nullptr : parent->m_xdgSurface,
                                  positioner);
  xdg_popup_add_listener(m_popup, &popup_listener, this);
  if (parent->m_layer) zwlr_layer_surface_v1_get_popup(parent->m_layer, m_popup);
  xdg_positioner_destroy(positioner);
  if (m_settings.tooltip) {
    // Every pointer event passes through to what lies below.
    wl_region* none = wl_compositor_create_region(m_globals.Compositor());
    wl_surface_set_input_region(m_surface, none);
    wl_region_destroy(none);
  } else if (anchor.seat && anchor.serial) {
    // A grab must be asked for before the popup is mapped, and Show commits only after this
    // returns.
    xdg_popup_grab(m_popup, anchor.seat, anchor.serial);
  }
}

void NativeWindow::CreateToplevel() {
  if (!m_globals.WmBase()) return;
  m_xdgSurface = xdg_wm_base_get_xdg_surface(m_globals.WmBase(), m_surface);
  xdg_surface_add_listener(m_xdgSurface, &xdg_listener, this);
  m_toplevel = xdg_surface_get_toplevel(m_xdgSurface);
  xdg_toplevel_add_listener(m_toplevel, &toplevel_listener, this);
  xdg_toplevel_set_title(m_toplevel, m_settings.title.c_str());
  xdg_toplevel_set_app_id(m_toplevel, m_settings.name.c_str());
  xdg_toplevel_set_min_size(m_toplevel, m_geometry.width, m_geometry.height);
  xdg_toplevel_set_max_size(m_toplevel, m_geometry.width, m_geometry.height);
}

void NativeWindow::DestroyRole() {
  if (m_frame) wl_callback_destroy(m_frame);
  if (m_viewport) wp_viewport_destroy(m_viewport);
  if (m_fractional) wp_fractional_scale_v1_destroy(m_fractional);
  m_viewport = nullptr;
  m_fractional = nullptr;
  m_entered.clear();
  m_preferred = 0.0;
  m_committedBufferScale = 1;
  // The protocol fixes the order: popup or toplevel before its xdg_surface, and the role objects
  // before the wl_surface. Breaking it is a protocol error, which ends the whole connection.
  if (m_popup) xdg_popup_destroy(m_popup);
  if (m_toplevel) xdg_toplevel_destroy(m_toplevel);
  if (m_xdgSurface) xdg_surface_destroy(m_xdgSurface);
  if (m_layer) zwlr_layer_surface_v1_destroy(m_layer);
  if (m_surface) wl_surface_destroy(m_surface);
  m_frame = nullptr;
  m_popup = nullptr;
  m_toplevel = nullptr;
  m_xdgSurface = nullptr;
  m_layer = nullptr;
  m_surface = nullptr;
  m_configured = false;
  m_damage = m_unwritten = PixelArea{};
  m_exposeAsked = false;
  // CommitPending is false from here on, since m_surface is null: whoever waits for the pixels
  // must be told.
  if (m_hooks.settled) m_hooks.settled();
}

void NativeWindow::CancelReshow() {
  if (m_reshow) wl_callback_destroy(m_reshow);
  m_reshow = nullptr;
}

void NativeWindow::Hide() {
  // Cleared even when there is no surface: a dock waiting for an output would otherwise be shown
  // again by ScreenChanged.
  m_shown = false;
  CancelReshow();
  if (!m_surface) return;
  DestroyRole();
  // Buffers the compositor still held may never come back: the next showing starts anew.
  m_buffers = std::make_unique<ShmBuffers>(m_globals.Shm(), [this] { BuffersReleased(); });
  m_connection.Flush();
}

void NativeWindow::SetFrame(const Rect& frame) {
  const FrameGeometry g = frame_geometry(frame);
  // Compared in whole pixels, so a move within one pixel sends nothing.
  if (g == m_geometry) return;
  m_geometry = g;
  if (m_layer) {
    PlaceDock();
    wl_surface_commit(m_surface);
  } else if (m_toplevel) {
    xdg_toplevel_set_min_size(m_toplevel, g.width, g.height);
    xdg_toplevel_set_max_size(m_toplevel, g.width, g.height);
    wl_surface_commit(m_surface);
  }
  m_connection.Flush();
}

void NativeWindow::ScreenChanged() {
  // Shown without a surface means that the dock waits for its output, which is there now.
  if (m_shown && !m_surface && (m_settings.flags & WND_DOCK) && DockOutput()) {
    return Show(PopupAnchor{});
  }
  if (!m_layer) return;
  PlaceDock();
  wl_surface_commit(m_surface);
}

void NativeWindow::Present(const Surface& surface, const Rect& area) {
  // The device pixels of the logical ones the area touches, at the surface's own scale.
  const DeviceScale& scale = surface.Scale();
  const PixelRect reach =
      ToLogical(PixelRect{0, 0, surface.Width() - 1, surface.Height() - 1}, scale);
  // reach holds the last logical pixel the surface covers, while pixel_area wants a count: 99
  // becomes 100.
  const PixelArea l = pixel_area(area, reach.right + 1, reach.bottom + 1);
  const PixelRect d = ToDevice(PixelRect{l.x0, l.y0, l.x1, l.y1}, scale);
  const PixelArea a =
      PixelArea{d.left, d.top, d.right, d.bottom}.Clip(surface.Width(), surface.Height());
  // Noted before the write, because BuffersReleased converts a refused area back with it.
  m_bufferScale = scale;
  // Any Present counts as the answer to an M_EXPOSE, even one of an empty area; otherwise
  // CommitPending could stay true with nothing to come.
  m_exposeAsked = false;
  if (a.Empty()) return;
  if (!m_buffers->Write(surface, a)) {
    m_unwritten = m_unwritten | a;
    return;
  }
  m_damage = m_damage | a;
  TryCommit();
}

void NativeWindow::TryCommit() {
  // A buffer attached before the first configure is a protocol error. While m_frame is set, the
  // compositor has not yet asked for another frame; the damage gathers until FrameDone calls
  // again.
  if (!m_surface || !m_configured || m_frame || m_damage.Empty()) return;
  wl_buffer* buffer = m_buffers->TakeForCommit();
  if (!buffer) return;
  // A viewport gives the surface its logical size whatever the buffer's; without one, a buffer
  // of a whole-number scale says so. Pixels of another scale (the window has not caught up with
  // a change yet) are shown at theirs until it has.
  const double written = m_bufferScale.Factor();
  if (m_viewport) {
    wp_viewport_set_destination(m_viewport, m_geometry.width, m_geometry.height);
  } else {
    // 2.0 is told as 2; 1.5 cannot be told this way and goes as 1, one buffer pixel to each
    // logical pixel.
    const int bufferScale = written == std::floor(written) ? int(written) : 1;
    if (bufferScale != m_committedBufferScale) {
      wl_surface_set_buffer_scale(m_surface, bufferScale);
      m_committedBufferScale = bufferScale;
    }
  }
  wl_surface_attach(m_surface, buffer, 0, 0);
  wl_surface_damage_buffer(m_surface, m_damage.x0, m_damage.y0, m_damage.Width(),
                           m_damage.Height());
  m_damage = PixelArea{};
  // The callback has to be requested before the commit it belongs to; asked for after, it would
  // wait for the next one.
  m_frame = wl_surface_frame(m_surface);
  wl_callback_add_listener(m_frame, &frame_listener, this);
  wl_surface_commit(m_surface);
  m_committedOnce = true;
  m_connection.Flush();
  // Comes last, when the damage is cleared and m_committedOnce set, so the hook sees CommitPending
  // as it now is.
  if (m_hooks.settled) m_hooks.settled();
}

void NativeWindow::Configured(uint32_t, bool) {
  // Only the first configure of a showing asks for pixels; later ones were acknowledged by the
  // listener and change nothing here.
  if (m_configured) return;
  m_configured = true;
  if (!m_damage.Empty()) return TryCommit();
  const PixelArea all = PixelArea::All(m_geometry.width, m_geometry.height);
  Post(M_EXPOSE, &all);
}

void NativeWindow::FrameDone() {
  if (m_frame) wl_callback_destroy(m_frame);
  // Must be null before TryCommit, which returns while a callback is outstanding.
  m_frame = nullptr;
  TryCommit();
}

void NativeWindow::BuffersReleased() {
  if (m_unwritten.Empty()) return;
  // Asked for again in logical pixels.
  const PixelRect l = ToLogical(
      PixelRect{m_unwritten.x0, m_unwritten.y0, m_unwritten.x1, m_unwritten.y1}, m_bufferScale);
  const PixelArea again{l.left, l.top, l.right, l.bottom};
  // From here m_exposeAsked, set by Post, keeps CommitPending true until the window presents.
  m_unwritten = PixelArea{};
  Post(M_EXPOSE, &again);
}

void NativeWindow::RoleClosed() {
  if (m_popup) {
    DestroyRole();
    // A tooltip that the compositor ends (its parent went) is simply gone.
    if (m_settings.tooltip) return;
    return Post(M_POPUP_DISMISSED);
  }
  if (m_toplevel) return Post(M_QUIT);
  if (m_layer) {
    // Its output goes. The compositor may close the surface before it withdraws the output's
    // wl_output (KWin does): the dock is placed again only after a round trip, on the output
    // that is its own then, or once one comes (a dock placed without an output would be closed
    // again at once). A dock whose output went is not made anew only to go with its window.
    DestroyRole();
    m_buffers = std::make_unique<ShmBuffers>(m_globals.Shm(), [this] { BuffersReleased(); });
    CancelReshow();
    m_reshow = wl_display_sync(m_connection.get());
    wl_callback_add_listener(m_reshow, &closed_settled_listener, this);
    m_connection.Flush();
  }
}

void NativeWindow::ClosedSettled() {
  CancelReshow();
  // If the output is still away nothing is placed, and ScreenChanged does it later.
  if (m_shown && !m_surface && DockOutput()) Show(PopupAnchor{});
}

void NativeWindow::Entered(wl_output* output) {
  if (std::find(m_entered.begin(), m_entered.end(), output) == m_entered.end()) {
    m_entered.push_back(output);
  }
  UpdateScale();
}

void NativeWindow::Left(wl_output* output) {
  m_entered.erase(std::remove(m_entered.begin(), m_entered.end(), output), m_entered.end());
  UpdateScale();
}

void NativeWindow::PreferredScale(uint32_t scale120) {
  // A scale120 of 180 gives 1.5.
  m_preferred = scale120 / kFractionalDenominator;
  UpdateScale();
}

// The first source that has an answer wins: the compositor's fractional scale, the largest scale
// of the entered outputs, the parent's at Show, the dock's output, then 1. A window across outputs
// of scale 1 and 2 paints at 2.
double NativeWindow::PreferredNow() const {
  if (m_preferred > 0.0) return DeviceScale(m_preferred).Factor();
  int entered = 0;
  for (const wl_output* output : m_entered)
    entered = std::max(entered, m_globals.OutputScale(output));
  if (entered > 0) return entered;
  if (m_parentScale > 0.0) return m_parentScale;
  if (m_settings.flags & WND_DOCK) return m_globals.OutputScale(DockOutput());
  return 1.0;
}

void NativeWindow::UpdateScale() {
  const double scale = DeviceScale(PreferredNow()).Factor();
  if (scale == m_scale) return;
  m_scale = scale;
  Message m(M_SCALE_CHANGED);
  m.AddDouble("scale", scale);
  ports::Send(m_settings.eventPort, std::move(m));
  if (m_hooks.rescaled) m_hooks.rescaled();
}

void NativeWindow::Post(int code, const PixelArea* area) {
  // Recorded for every M_EXPOSE, so that CommitPending counts the repaint until Present clears it.
  if (code == M_EXPOSE) m_exposeAsked = true;
  Message m(code);
  if (area) m.AddRect("area", as_rect(*area));
  ports::Send(m_settings.eventPort, std::move(m));
}

}  // namespace os::wayland
