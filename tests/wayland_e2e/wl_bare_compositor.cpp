// wl_bare_compositor: a Wayland compositor that shows nothing, for the tests of what Tarvo does
// where a protocol is missing. It offers wl_compositor, wl_shm, one output and, unless told
// otherwise, the layer shell and the foreign-toplevel manager (which never lists a toplevel).
// Every request is accepted: new objects are made, destructors destroy, the rest is ignored,
// except what a client needs to go on: a layer surface is configured on its first commit, frame
// callbacks are done and buffers released at each commit. For each layer surface's first commit
// it writes "layer anchors=<mask> size=<w>x<h> exclusive=<zone>" on standard output.
//
// With --toplevel TITLE its foreign-toplevel manager lists one toplevel of that title (app_id
// "bare"), and each set_rectangle of it is written as "rectangle on=<layer|other> x=<x> y=<y>
// width=<w> height=<h>", its surface being a layer surface or not.
//
// With --scale S it also offers wp_fractional_scale_manager_v1 and wp_viewporter and prefers
// scale S for every surface (sent as soon as a client asks for a surface's fractional scale);
// whenever what a layer surface shows changes, it writes "layer buffer=<w>x<h>
// destination=<w>x<h> buffer_scale=<n>" (destination 0x0 without a viewport or its size).
//
// Its output BARE-1 (800x600 at 0,0) stays; a second one, BARE-2 (800x600 at 800,0), comes and
// goes on commands read from standard input, one a line, each answered with the command itself
// once carried out:
//   add-output       offers BARE-2
//   remove-output    closes the layer surfaces on BARE-2, then withdraws its global
//   bound NAME       writes "bound NAME <n> <m>" first: how many of the clients' wl_output
//                    objects of that output are alive (not released) now, and of their
//                    xdg_output objects
// With --xdg-output it also offers zxdg_output_manager_v1, which tells each output's logical
// place and size.
// Each layer surface made writes "layer made on=<output>", each destroyed by its client "layer
// destroyed on=<output>" (the output named when it was made; "none" for none).
//
//   wl_bare_compositor SOCKET [--without layer-shell|toplevel-manager]... [--toplevel TITLE]
//                             [--scale S] [--xdg-output]
//
// It listens at SOCKET in $XDG_RUNTIME_DIR, writes "ready" once it does, and runs until killed.
#include <unistd.h>
#include <wayland-server-core.h>
#include <wayland-server-protocol.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fractional-scale-v1-server-protocol.h"
#include "viewporter-server-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-server-protocol.h"
#include "xdg-output-unstable-v1-server-protocol.h"

// The layer shell's server header names a parameter `namespace`, which C++ does not take: its
// interfaces (from the generated code) and the one event sent are declared here.
extern "C" const wl_interface zwlr_layer_shell_v1_interface;
extern "C" const wl_interface zwlr_layer_surface_v1_interface;

namespace {

constexpr uint32_t LAYER_SURFACE_CONFIGURE = 0;
constexpr uint32_t LAYER_SURFACE_CLOSED = 1;

constexpr int OUTPUT_WIDTH = 800;
constexpr int OUTPUT_HEIGHT = 600;

// An output, its global while it is offered and the clients' objects of it.
struct Output {
  const char* name;
  int32_t x;
  wl_global* global = nullptr;
  std::vector<wl_resource*> bound;
  std::vector<wl_resource*> xdgBound;  // their xdg_output objects
};
Output outputs[] = {{"BARE-1", 0, nullptr, {}, {}}, {"BARE-2", OUTPUT_WIDTH, nullptr, {}, {}}};
Output& second = outputs[1];
// A withdrawn global lives on until the next is made, so that a client's bind racing the
// withdrawal still finds it.
wl_global* withdrawn = nullptr;
wl_event_source* input = nullptr;  // the commands on standard input, until their end

struct LayerState {
  uint32_t anchors = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t exclusive = 0;
  bool configured = false;
  std::string output = "none";
};

struct SurfaceState {
  wl_resource* layer = nullptr;
  wl_resource* buffer = nullptr;
  std::vector<wl_resource*> frames;
  wl_resource* viewport = nullptr;
  int32_t bufferScale = 1;
  std::string shown;  // the last "layer buffer=..." line written
};

struct Size {
  int32_t width = 0, height = 0;
};

std::map<wl_resource*, SurfaceState> surfaces;
std::map<wl_resource*, LayerState> layers;
std::map<wl_resource*, Size> buffers;       // by wl_buffer
std::map<wl_resource*, Size> destinations;  // by wp_viewport
double preferredScale = 0.0;                // 0: no fractional scales offered
std::string toplevelTitle;                  // empty: no toplevel listed
uint32_t serial = 0;

int dispatch(const void*, void* target, uint32_t opcode, const wl_message* message,
             wl_argument* args);

void forget(wl_resource* resource) {
  surfaces.erase(resource);
  layers.erase(resource);
  buffers.erase(resource);
  destinations.erase(resource);
  for (Output& output : outputs) {
    std::erase(output.bound, resource);
    std::erase(output.xdgBound, resource);
  }
  for (auto& [surface, state] : surfaces) {
    if (state.layer == resource) state.layer = nullptr;
    if (state.buffer == resource) state.buffer = nullptr;
    if (state.viewport == resource) state.viewport = nullptr;
    std::erase(state.frames, resource);
  }
}

wl_resource* make(wl_client* client, const wl_interface* interface, int version, uint32_t id) {
  wl_resource* resource = wl_resource_create(client, interface, version, id);
  if (!resource) {
    wl_client_post_no_memory(client);
    return nullptr;
  }
  wl_resource_set_dispatcher(resource, dispatch, nullptr, nullptr, forget);
  return resource;
}

bool is(wl_resource* resource, const wl_interface& interface) {
  return std::strcmp(wl_resource_get_class(resource), interface.name) == 0;
}

void commit(wl_resource* surface) {
  SurfaceState& s = surfaces[surface];
  // Destroying a callback forgets it in `s.frames`: the list is taken first.
  const std::vector<wl_resource*> frames = std::move(s.frames);
  s.frames.clear();
  for (wl_resource* frame : frames) {
    wl_callback_send_done(frame, 0);
    wl_resource_destroy(frame);
  }
  if (s.layer && s.buffer && preferredScale > 0.0) {
    const Size b = buffers[s.buffer];
    const Size d = s.viewport ? destinations[s.viewport] : Size{};
    const std::string shown = "layer buffer=" + std::to_string(b.width) + "x" +
                              std::to_string(b.height) + " destination=" + std::to_string(d.width) +
                              "x" + std::to_string(d.height) +
                              " buffer_scale=" + std::to_string(s.bufferScale);
    if (shown != s.shown) {
      s.shown = shown;
      std::printf("%s\n", shown.c_str());
      std::fflush(stdout);
    }
  }
  // The pixels count as copied at once.
  if (s.buffer) wl_buffer_send_release(s.buffer);
  s.buffer = nullptr;
  if (!s.layer) return;
  LayerState& l = layers[s.layer];
  if (l.configured) return;
  l.configured = true;
  std::printf("layer anchors=%u size=%ux%u exclusive=%d\n", l.anchors, l.width, l.height,
              l.exclusive);
  std::fflush(stdout);
  wl_resource_post_event(s.layer, LAYER_SURFACE_CONFIGURE, ++serial,
                         l.width ? l.width : uint32_t{OUTPUT_WIDTH},
                         l.height ? l.height : uint32_t{OUTPUT_HEIGHT});
}

// What a request means to this compositor beyond making its new objects.
void handle(wl_resource* resource, const std::string& name, wl_argument* args,
            const std::vector<wl_resource*>& made) {
  if (is(resource, wl_surface_interface)) {
    if (name == "attach") surfaces[resource].buffer = reinterpret_cast<wl_resource*>(args[0].o);
    if (name == "frame" && !made.empty()) surfaces[resource].frames.push_back(made[0]);
    if (name == "set_buffer_scale") surfaces[resource].bufferScale = args[0].i;
    if (name == "commit") commit(resource);
  } else if (is(resource, wl_shm_pool_interface) && name == "create_buffer" && !made.empty()) {
    buffers[made[0]] = Size{args[2].i, args[3].i};
  } else if (is(resource, wp_viewporter_interface) && name == "get_viewport" && !made.empty()) {
    surfaces[reinterpret_cast<wl_resource*>(args[1].o)].viewport = made[0];
  } else if (is(resource, wp_viewport_interface) && name == "set_destination") {
    destinations[resource] = Size{args[0].i, args[1].i};
  } else if (is(resource, wp_fractional_scale_manager_v1_interface) &&
             name == "get_fractional_scale" && !made.empty()) {
    wp_fractional_scale_v1_send_preferred_scale(made[0], uint32_t(preferredScale * 120.0 + 0.5));
  } else if (is(resource, zxdg_output_manager_v1_interface) && name == "get_xdg_output" &&
             !made.empty()) {
    auto* wlOutput = reinterpret_cast<wl_resource*>(args[1].o);
    auto& o = *static_cast<Output*>(wl_resource_get_user_data(wlOutput));
    o.xdgBound.push_back(made[0]);
    zxdg_output_v1_send_logical_position(made[0], o.x, 0);
    zxdg_output_v1_send_logical_size(made[0], OUTPUT_WIDTH, OUTPUT_HEIGHT);
    // From version 3 on, wl_output's done ends what xdg_output says too.
    if (wl_resource_get_version(made[0]) >= 3) {
      wl_output_send_done(wlOutput);
    } else {
      zxdg_output_v1_send_done(made[0]);
    }
  } else if (is(resource, zwlr_layer_shell_v1_interface) && name == "get_layer_surface") {
    if (made.empty()) return;
    surfaces[reinterpret_cast<wl_resource*>(args[1].o)].layer = made[0];
    auto* on = reinterpret_cast<wl_resource*>(args[2].o);
    if (on) layers[made[0]].output = static_cast<Output*>(wl_resource_get_user_data(on))->name;
    std::printf("layer made on=%s\n", layers[made[0]].output.c_str());
    std::fflush(stdout);
  } else if (is(resource, zwlr_foreign_toplevel_handle_v1_interface) && name == "set_rectangle") {
    const auto* surface = reinterpret_cast<wl_resource*>(args[0].o);
    const auto on = surface ? surfaces.find(const_cast<wl_resource*>(surface)) : surfaces.end();
    const bool layer = on != surfaces.end() && on->second.layer != nullptr;
    std::printf("rectangle on=%s x=%d y=%d width=%d height=%d\n", layer ? "layer" : "other",
                args[1].i, args[2].i, args[3].i, args[4].i);
    std::fflush(stdout);
  } else if (is(resource, zwlr_layer_surface_v1_interface)) {
    LayerState& l = layers[resource];
    if (name == "set_size") {
      l.width = args[0].u;
      l.height = args[1].u;
    }
    if (name == "set_anchor") l.anchors = args[0].u;
    if (name == "set_exclusive_zone") l.exclusive = args[0].i;
    if (name == "destroy") {
      std::printf("layer destroyed on=%s\n", l.output.c_str());
      std::fflush(stdout);
    }
  }
}

int dispatch(const void*, void* target, uint32_t, const wl_message* message, wl_argument* args) {
  auto* resource = static_cast<wl_resource*>(target);
  wl_client* client = wl_resource_get_client(resource);
  std::vector<wl_resource*> made;
  int i = 0;
  for (const char* c = message->signature; *c; ++c) {
    if (*c == '?' || (*c >= '0' && *c <= '9')) continue;
    if (*c == 'n' && message->types[i]) {
      made.push_back(make(client, message->types[i], wl_resource_get_version(resource), args[i].n));
    } else if (*c == 'h') {
      close(args[i].h);
    }
    ++i;
  }
  const std::string name = message->name;
  handle(resource, name, args, made);
  if (name == "destroy" || name == "release") wl_resource_destroy(resource);
  return 0;
}

void bind_plain(wl_client* client, void* data, uint32_t version, uint32_t id) {
  make(client, static_cast<const wl_interface*>(data), static_cast<int>(version), id);
}

// The manager lists its one toplevel, if it has one, as soon as it is bound.
void bind_toplevel_manager(wl_client* client, void* data, uint32_t version, uint32_t id) {
  wl_resource* manager = make(client, static_cast<const wl_interface*>(data), int(version), id);
  if (!manager || toplevelTitle.empty()) return;
  wl_resource* handle = make(client, &zwlr_foreign_toplevel_handle_v1_interface, int(version), 0);
  if (!handle) return;
  zwlr_foreign_toplevel_manager_v1_send_toplevel(manager, handle);
  zwlr_foreign_toplevel_handle_v1_send_title(handle, toplevelTitle.c_str());
  zwlr_foreign_toplevel_handle_v1_send_app_id(handle, "bare");
  zwlr_foreign_toplevel_handle_v1_send_done(handle);
}

void bind_shm(wl_client* client, void*, uint32_t version, uint32_t id) {
  if (wl_resource* shm = make(client, &wl_shm_interface, static_cast<int>(version), id)) {
    wl_shm_send_format(shm, WL_SHM_FORMAT_ARGB8888);
    wl_shm_send_format(shm, WL_SHM_FORMAT_XRGB8888);
  }
}

void bind_output(wl_client* client, void* data, uint32_t version, uint32_t id) {
  auto& o = *static_cast<Output*>(data);
  wl_resource* output = make(client, &wl_output_interface, static_cast<int>(version), id);
  if (!output) return;
  wl_resource_set_user_data(output, &o);
  o.bound.push_back(output);
  wl_output_send_geometry(output, o.x, 0, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "bare", "bare",
                          WL_OUTPUT_TRANSFORM_NORMAL);
  wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT, OUTPUT_WIDTH, OUTPUT_HEIGHT, 60000);
  if (version >= WL_OUTPUT_SCALE_SINCE_VERSION) wl_output_send_scale(output, 1);
  if (version >= WL_OUTPUT_NAME_SINCE_VERSION) wl_output_send_name(output, o.name);
  if (version >= WL_OUTPUT_DONE_SINCE_VERSION) wl_output_send_done(output);
}

void offer_output(wl_display* display, Output& output) {
  output.global = wl_global_create(display, &wl_output_interface, 4, &output, bind_output);
}

void remove_second() {
  if (!second.global) return;
  for (auto& [layer, state] : layers) {
    if (state.output == second.name) wl_resource_post_event(layer, LAYER_SURFACE_CLOSED);
  }
  wl_global_remove(second.global);
  if (withdrawn) wl_global_destroy(withdrawn);
  withdrawn = second.global;
  second.global = nullptr;
}

// Carries out one command of standard input.
void run_command(wl_display* display, const std::string& line) {
  if (line == "add-output" && !second.global) {
    if (withdrawn) wl_global_destroy(withdrawn);
    withdrawn = nullptr;
    offer_output(display, second);
  } else if (line == "remove-output") {
    remove_second();
  } else if (line.rfind("bound ", 0) == 0) {
    for (const Output& output : outputs) {
      if (line.substr(6) != output.name) continue;
      std::printf("%s %zu %zu\n", line.c_str(), output.bound.size(), output.xdgBound.size());
    }
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int on_input(int fd, uint32_t mask, void* data) {
  static std::string pending;
  char chunk[256];
  const ssize_t n = (mask & WL_EVENT_READABLE) ? read(fd, chunk, sizeof chunk) : 0;
  if (n <= 0) {
    // The end of the commands: the compositor runs on without them.
    wl_event_source_remove(input);
    input = nullptr;
    close(fd);
    return 0;
  }
  pending.append(chunk, size_t(n));
  for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
    const std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    run_command(static_cast<wl_display*>(data), line);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wl_bare_compositor SOCKET [--without PROTOCOL]...\n");
    return 2;
  }
  bool layerShell = true, toplevelManager = true, xdgOutput = false;
  for (int a = 2; a < argc; a += 2) {
    if (std::strcmp(argv[a], "--xdg-output") == 0) {
      xdgOutput = true;
      --a;
      continue;
    }
    if (a + 1 >= argc) return 2;
    const std::string what = argv[a + 1];
    if (std::strcmp(argv[a], "--scale") == 0) {
      preferredScale = std::atof(what.c_str());
      continue;
    }
    if (std::strcmp(argv[a], "--toplevel") == 0) {
      toplevelTitle = what;
      continue;
    }
    if (std::strcmp(argv[a], "--without") != 0) return 2;
    if (what == "layer-shell") layerShell = false;
    if (what == "toplevel-manager") toplevelManager = false;
  }
  wl_display* display = wl_display_create();
  auto offer = [&](const wl_interface* interface, int version, wl_global_bind_func_t bind) {
    wl_global_create(display, interface, version, const_cast<wl_interface*>(interface), bind);
  };
  offer(&wl_compositor_interface, 4, bind_plain);
  offer(&wl_shm_interface, 1, bind_shm);
  offer_output(display, outputs[0]);
  if (layerShell) offer(&zwlr_layer_shell_v1_interface, 4, bind_plain);
  if (toplevelManager) {
    offer(&zwlr_foreign_toplevel_manager_v1_interface, 3, bind_toplevel_manager);
  }
  if (xdgOutput) offer(&zxdg_output_manager_v1_interface, 3, bind_plain);
  if (preferredScale > 0.0) {
    offer(&wp_fractional_scale_manager_v1_interface, 1, bind_plain);
    offer(&wp_viewporter_interface, 1, bind_plain);
  }
  if (wl_display_add_socket(display, argv[1]) != 0) {
    std::perror("wl_bare_compositor: cannot listen");
    return 1;
  }
  input = wl_event_loop_add_fd(wl_display_get_event_loop(display), STDIN_FILENO, WL_EVENT_READABLE,
                               on_input, display);
  std::printf("ready\n");
  std::fflush(stdout);
  wl_display_run(display);
  if (input) wl_event_source_remove(input);
  wl_display_destroy(display);
  return 0;
}
