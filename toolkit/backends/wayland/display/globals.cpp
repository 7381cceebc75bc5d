// Binding the compositor's globals and following its outputs.
#include "backends/wayland/display/globals.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "backends/wayland/display/protocols.h"
#include "backends/wayland/display/wl_connection.h"
#include "core/status.h"
#include "core/translation.h"

namespace os::wayland {
namespace {

// The newest versions this backend speaks; a compositor may offer less.
constexpr uint32_t COMPOSITOR_VERSION = 4;  // damage in buffer coordinates
// Each limit here is the highest version the listeners and requests in this backend are written
// for. A raised limit lets the compositor send events added in between, so the matching listener
// needs an entry for them first.
constexpr uint32_t SEAT_VERSION = 7;        // pointer frames and discrete wheel steps
constexpr uint32_t OUTPUT_VERSION = 4;      // output names
constexpr uint32_t WM_BASE_VERSION = 2;
constexpr uint32_t LAYER_SHELL_VERSION = 4;  // keyboard focus on demand
constexpr uint32_t TOPLEVEL_MANAGER_VERSION = 3;
constexpr uint32_t PLASMA_WINDOWS_VERSION = 16;  // windows by uuid, desktops by id
constexpr uint32_t PLASMA_DESKTOPS_VERSION = 2;
constexpr uint32_t XDG_OUTPUT_VERSION = 3;  // wl_output.done ends an output's announcement

// Binds at the lower of the two versions, since asking for more than the compositor offers is a
// protocol error that ends the connection. With a newest of 7, an offer of 9 binds at 7 and an
// offer of 5 at 5. Code that depends on a version must therefore ask the bound proxy, not the
// constant.
template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t newest) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, newest)));
}

// The C listeners recover the object from the data pointer given at registration, so a Globals
// must stay at one address while its proxies live; its deleted copy operations help keep that so.
void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version) {
  static_cast<Globals*>(data)->Announced(registry, name, interface, version);
}

void on_global_remove(void* data, wl_registry*, uint32_t name) {
  static_cast<Globals*>(data)->Withdrawn(name);
}

const wl_registry_listener registry_listener = {on_global, on_global_remove};

// The compositor checks that a client is alive this way. The same serial must go back, or it may
// treat the windows as not responding.
void on_ping(void*, xdg_wm_base* base, uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}

const xdg_wm_base_listener wm_base_listener = {on_ping};

// Null once the output is no longer listed, which is why the handlers below test the result before
// they write.
OutputInfo* info(void* data, wl_output* output) {
  return static_cast<Globals*>(data)->Info(output);
}

// The transform is taken from each geometry event, but the position only until xdg_output has
// given one. Without the flag, a later geometry event would overwrite the logical place with
// wl_output's own.
void on_geometry(void* data, wl_output* output, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                 const char*, const char*, int32_t transform) {
  if (OutputInfo* o = info(data, output)) {
    o->transform = transform;
    if (o->placedByXdgOutput) return;
    o->x = x;
    o->y = y;
  }
}

void on_mode(void* data, wl_output* output, uint32_t flags, int32_t width, int32_t height,
             int32_t) {
  // A compositor may list other modes the output supports; just the current one says what is on
  // the screen.
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  if (OutputInfo* o = info(data, output)) {
    o->modeWidth = width;
    o->modeHeight = height;
  }
}

// The details arrive as separate events and count together from here on. The flag is set before
// OutputDone, so that the choice and the hook already see this output as complete.
void on_done(void* data, wl_output* output) {
  if (OutputInfo* o = info(data, output)) o->done = true;
  static_cast<Globals*>(data)->OutputDone();
}

void on_scale(void* data, wl_output* output, int32_t factor) {
  if (OutputInfo* o = info(data, output)) o->scale = factor;
}

void on_name(void* data, wl_output* output, const char* name) {
  // Hostile or not, a name is only compared; a very long one is cut.
  if (OutputInfo* o = info(data, output)) o->name = std::string(name ? name : "").substr(0, 256);
}

// Unused, but the slot must be filled: libwayland aborts when an event arrives for a null listener
// entry.
void on_description(void*, wl_output*, const char*) {}

// The entries are positional and must keep the order of the protocol's events.
const wl_output_listener output_listener = {on_geometry, on_mode, on_done,
                                            on_scale,    on_name, on_description};

OutputInfo* xdg_info(void* data, zxdg_output_v1* output) {
  return static_cast<Globals*>(data)->Info(output);
}

// Sets the flag that on_geometry checks, so from now on this place wins whichever event comes
// later.
void on_logical_position(void* data, zxdg_output_v1* output, int32_t x, int32_t y) {
  if (OutputInfo* o = xdg_info(data, output)) {
    o->x = x;
    o->y = y;
    o->placedByXdgOutput = true;
  }
}

// A negative size is stored as 0, and the lookups below that need a positive width pass over an
// output whose logical width comes out as 0.
void on_logical_size(void* data, zxdg_output_v1* output, int32_t width, int32_t height) {
  if (OutputInfo* o = xdg_info(data, output)) {
    o->logicalWidth = std::max(0, width);
    o->logicalHeight = std::max(0, height);
  }
}

// Before version 3 xdg_output has a done of its own, after wl_output's.
void on_xdg_done(void* data, zxdg_output_v1* output) {
  // From version 3 on, wl_output's done covers these details too, and on_done handles it; reacting
  // here as well would run the choice and the hook twice for one change.
  if (zxdg_output_v1_get_version(output) < 3) static_cast<Globals*>(data)->OutputDone();
}

void on_xdg_text(void*, zxdg_output_v1*, const char*) {}

// The text handler appears twice, for the name and the description; the output's name is taken
// from wl_output instead.
const zxdg_output_v1_listener xdg_output_listener = {on_logical_position, on_logical_size,
                                                     on_xdg_done, on_xdg_text, on_xdg_text};

// Done with an output: the compositor frees its side too where the version lets it.
void release(wl_output* output) {
  if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output);
  } else {
    wl_output_destroy(output);
  }
}

// Never returns, so a caller has to give back whatever it holds before the call.
[[noreturn]] void missing(const char* what) {
  throw errno_exception(format(tr("the compositor offers no %s"), what), ENOTSUP);
}

}  // namespace

// Hooks can run inside the round trips, before this constructor returns, so they must not rely on
// the owner already holding a finished Globals.
Globals::Globals(WlConnection& connection, std::string wantedOutput, Hooks hooks)
    : m_connection(connection), m_wantedOutput(std::move(wantedOutput)), m_hooks(std::move(hooks)) {
  m_registry = wl_display_get_registry(connection.get());
  wl_registry_add_listener(m_registry, &registry_listener, this);
  // Announced runs for each global during this wait, so afterwards a null member means the
  // compositor did not offer that global.
  connection.RoundTrip();
  // The first one lacking is named, in this order. The others, such as the seat or xdg_wm_base,
  // are optional and simply stay null.
  const char* lacking = !m_compositor ? "wl_compositor (a Wayland compositor is needed)"
                        : !m_shm      ? "wl_shm (shared-memory buffers)"
                        : !m_layerShell
                            ? "layer shell (zwlr_layer_shell_v1), which a dock needs; wlroots "
                              "compositors such as sway, labwc, river or Wayfire have it"
                            : nullptr;
  if (lacking) {
    // No destructor runs for an object whose constructor throws.
    Release();
    missing(lacking);
  }
  // The outputs were bound during the first round trip, so their details can only be counted on
  // after a second one.
  connection.RoundTrip();
  // The output is chosen once the compositor has told of all of them: the one asked for may
  // well not be the first to be done.
  m_settled = true;
  // Done events up to now left the choice alone because m_settled was false, so it has to be made
  // here explicitly.
  Choose();
}

Globals::~Globals() {
  Release();
}

// Children go before what they came from: each xdg_output before its manager and its wl_output,
// and the registry last. The toplevel manager and the two Plasma proxies are left out because
// their hooks took them over, and destroying them here would free them twice. Pointers are not
// reset, so this must run once.
void Globals::Release() {
  for (zxdg_output_v1* output : m_xdgOutputOf) {
    if (output) zxdg_output_v1_destroy(output);
  }
  if (m_xdgOutputs) zxdg_output_manager_v1_destroy(m_xdgOutputs);
  for (wl_output* output : m_outputs) release(output);
  if (m_viewporter) wp_viewporter_destroy(m_viewporter);
  if (m_fractionalScales) wp_fractional_scale_manager_v1_destroy(m_fractionalScales);
  if (m_layerShell) zwlr_layer_shell_v1_destroy(m_layerShell);
  if (m_wmBase) xdg_wm_base_destroy(m_wmBase);
  if (m_seat) wl_seat_destroy(m_seat);
  if (m_shm) wl_shm_destroy(m_shm);
  if (m_compositor) wl_compositor_destroy(m_compositor);
  wl_registry_destroy(m_registry);
}

// Compares the interface by its text and binds the first global of each kind; a second seat, for
// instance, fails the null test and matches no later branch. Outputs are the exception: every one
// is bound.
void Globals::Announced(wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t version) {
  const std::string_view is(interface);
  if (is == wl_compositor_interface.name && !m_compositor) {
    m_compositor =
        bind<wl_compositor>(registry, name, &wl_compositor_interface, version, COMPOSITOR_VERSION);
  } else if (is == wl_shm_interface.name && !m_shm) {
    m_shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (is == wl_seat_interface.name && !m_seat) {
    m_seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, SEAT_VERSION);
    // Called straight after the bind, so the owner can add its listener before any of the seat's
    // events are dispatched. The version passed is the bound one, not the one offered.
    if (m_hooks.seatBound) m_hooks.seatBound(m_seat, wl_seat_get_version(m_seat));
  } else if (is == xdg_wm_base_interface.name && !m_wmBase) {
    m_wmBase = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, WM_BASE_VERSION);
    xdg_wm_base_add_listener(m_wmBase, &wm_base_listener, this);
  } else if (is == zwlr_layer_shell_v1_interface.name && !m_layerShell) {
    m_layerShell = bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface,
                                             version, LAYER_SHELL_VERSION);
    // The negotiated version, kept for callers that must know which requests they may send: an
    // offer of 3 gives 3 here, although this backend knows 4.
    m_layerShellVersion = zwlr_layer_shell_v1_get_version(m_layerShell);
  } else if (is == zwlr_foreign_toplevel_manager_v1_interface.name && !m_toplevels) {
    m_toplevels = bind<zwlr_foreign_toplevel_manager_v1>(
        registry, name, &zwlr_foreign_toplevel_manager_v1_interface, version,
        TOPLEVEL_MANAGER_VERSION);
    if (m_hooks.toplevelManagerBound) m_hooks.toplevelManagerBound(m_toplevels);
  } else if (is == org_kde_plasma_window_management_interface.name && !m_plasmaWindows) {
    m_plasmaWindows = bind<org_kde_plasma_window_management>(
        registry, name, &org_kde_plasma_window_management_interface, version,
        PLASMA_WINDOWS_VERSION);
    if (m_hooks.plasmaWindowsBound) m_hooks.plasmaWindowsBound(m_plasmaWindows);
  } else if (is == org_kde_plasma_virtual_desktop_management_interface.name && !m_plasmaDesktops) {
    m_plasmaDesktops = bind<org_kde_plasma_virtual_desktop_management>(
        registry, name, &org_kde_plasma_virtual_desktop_management_interface, version,
        PLASMA_DESKTOPS_VERSION);
    if (m_hooks.plasmaDesktopsBound) m_hooks.plasmaDesktopsBound(m_plasmaDesktops);
  } else if (is == wp_fractional_scale_manager_v1_interface.name && !m_fractionalScales) {
    m_fractionalScales = bind<wp_fractional_scale_manager_v1>(
        registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (is == wp_viewporter_interface.name && !m_viewporter) {
    m_viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (is == zxdg_output_manager_v1_interface.name && !m_xdgOutputs) {
    m_xdgOutputs = bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface,
                                                version, XDG_OUTPUT_VERSION);
    // Globals come in any order, so outputs announced before the manager get their xdg_output now;
    // later ones get it in the output branch.
    for (size_t i = 0; i < m_outputs.size(); ++i) FollowXdgOutput(i);
  } else if (is == wl_output_interface.name) {
    auto* output = bind<wl_output>(registry, name, &wl_output_interface, version, OUTPUT_VERSION);
    wl_output_add_listener(output, &output_listener, this);
    // The three vectors share one index per output, so they grow together, and before
    // FollowXdgOutput uses the new index.
    m_outputs.push_back(output);
    m_xdgOutputOf.push_back(nullptr);
    m_infos.push_back(OutputInfo{name, "", 0, 0, 1, 0, false});
    FollowXdgOutput(m_outputs.size() - 1);
  }
}

// Reached from both sides, a new output and a new manager, and does nothing until both exist or
// when the output already has its xdg_output.
void Globals::FollowXdgOutput(size_t index) {
  if (!m_xdgOutputs || m_xdgOutputOf[index]) return;
  m_xdgOutputOf[index] = zxdg_output_manager_v1_get_xdg_output(m_xdgOutputs, m_outputs[index]);
  zxdg_output_v1_add_listener(m_xdgOutputOf[index], &xdg_output_listener, this);
}

// The pointer leads into m_infos, so it is good only until an output is added or removed; use it
// at once and do not store it.
OutputInfo* Globals::Info(zxdg_output_v1* output) {
  for (size_t i = 0; i < m_xdgOutputOf.size(); ++i) {
    if (m_xdgOutputOf[i] == output) return &m_infos[i];
  }
  return nullptr;
}

// The name is the registry's number for the global. One that belongs to no output matches nothing
// here, so the other globals stay bound.
void Globals::Withdrawn(uint32_t name) {
  for (size_t i = 0; i < m_infos.size(); ++i) {
    if (m_infos[i].global != name) continue;
    if (m_xdgOutputOf[i]) zxdg_output_v1_destroy(m_xdgOutputOf[i]);
    release(m_outputs[i]);
    // All three vectors lose the same index, which moves later outputs down by one. m_chosen may
    // now point at the wrong output or past the end, so Choose must run before anything reads it,
    // the hook included.
    m_xdgOutputOf.erase(m_xdgOutputOf.begin() + static_cast<std::ptrdiff_t>(i));
    m_outputs.erase(m_outputs.begin() + static_cast<std::ptrdiff_t>(i));
    m_infos.erase(m_infos.begin() + static_cast<std::ptrdiff_t>(i));
    Choose();
    if (m_hooks.outputsChanged) m_hooks.outputsChanged();
    return;
  }
}

OutputInfo* Globals::Info(wl_output* output) {
  for (size_t i = 0; i < m_outputs.size(); ++i) {
    if (m_outputs[i] == output) return &m_infos[i];
  }
  return nullptr;
}

// The choice comes first, so a hook that asks for the chosen output or the screen size gets the
// new answer.
void Globals::OutputDone() {
  Choose();
  if (m_hooks.outputsChanged) m_hooks.outputsChanged();
}

// A scale of 0 or less counts as 1, so callers can multiply or divide by the result.
int Globals::OutputScale(const wl_output* output) const {
  for (size_t i = 0; i < m_outputs.size(); ++i) {
    if (m_outputs[i] == output && m_infos[i].done) return std::max(1, m_infos[i].scale);
  }
  return 1;
}

// Works out the choice afresh from the whole list each time, so it can be called after any change.
// An output that completes later can thus take over, such as the wanted one being plugged in.
void Globals::Choose() {
  if (!m_settled) return;
  bool missingOutput = false;
  m_chosen = choose_output(m_infos, m_wantedOutput, missingOutput);
  // Told once per object, since this runs again at every output change; it waits until there is an
  // output to name as the substitute.
  if (missingOutput && m_chosen >= 0 && !m_toldMissing) {
    m_toldMissing = true;
    std::fprintf(stderr, tr("%s: no output named '%s'; using '%s'\n"),
                 program_invocation_short_name, m_wantedOutput.c_str(),
                 m_infos[static_cast<size_t>(m_chosen)].name.c_str());
  }
  const IPoint size =
      m_chosen >= 0 ? logical_size(m_infos[static_cast<size_t>(m_chosen)]) : IPoint(0, 0);
  // Many output events leave the size as it was, and the hook is not called for those. When the
  // last output goes, the size becomes (0, 0) and the hook hears of that too.
  if (size.x == m_size.x && size.y == m_size.y) return;
  // Stored before the hook runs, so that ScreenSize agrees with the size passed to it.
  m_size = size;
  if (m_hooks.screenChanged) m_hooks.screenChanged(size);
}

std::vector<MonitorInfo> Globals::Monitors() const {
  return output_monitors(m_infos);
}

// Skips outputs that are incomplete or have no width yet. The proxy stays owned by this object and
// is gone once the output is withdrawn.
wl_output* Globals::OutputNamed(const std::string& name) const {
  for (size_t i = 0; i < m_infos.size(); ++i) {
    if (!m_infos[i].done || logical_size(m_infos[i]).x <= 0) continue;
    if (monitor_name(m_infos, i) == name) return m_outputs[i];
  }
  return nullptr;
}

std::string Globals::MonitorNameOf(const wl_output* output) const {
  for (size_t i = 0; i < m_outputs.size(); ++i) {
    if (m_outputs[i] == output && logical_size(m_infos[i]).x > 0) return monitor_name(m_infos, i);
  }
  return {};
}

// Place and size come from what has been announced so far; unlike OutputScale, this does not wait
// for the output's done.
FrameGeometry Globals::OutputArea(const wl_output* output) const {
  for (size_t i = 0; i < m_outputs.size(); ++i) {
    if (m_outputs[i] != output) continue;
    const IPoint at = output_place(m_infos[i]);
    const IPoint size = logical_size(m_infos[i]);
    return FrameGeometry{at.x, at.y, size.x, size.y};
  }
  return FrameGeometry{0, 0, 0, 0};
}

// The index is valid because each removal is followed by Choose before control returns to the
// caller.
wl_output* Globals::ChosenOutput() const {
  return m_chosen >= 0 ? m_outputs[static_cast<size_t>(m_chosen)] : nullptr;
}

std::string Globals::ChosenName() const {
  return m_chosen >= 0 ? m_infos[static_cast<size_t>(m_chosen)].name : std::string();
}

IPoint Globals::ScreenSize() const {
  return m_size;
}

}  // namespace os::wayland
