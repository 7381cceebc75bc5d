// wl_toplevel_watch: prints what the compositor's foreign-toplevel manager announces, as another
// taskbar would see it, so that an end-to-end test knows when the compositor has told its
// clients about a window: after it printed a line, a client that asks the compositor for a round
// trip has had the same announcement.
//
//   "retitled OLD"        before a later done with another title: OLD is no longer listed
//   "done TITLE"          a toplevel's state is complete (its first done, or a later one)
//   "activated TITLE"     after its done, when the toplevel became the activated one
//   "deactivated TITLE"   after its done, when it no longer is
//   "closed TITLE"        a toplevel went
// A compositor without the manager: "error no foreign-toplevel manager" and status 1; a lost
// connection ends it with status 1.
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace {

zwlr_foreign_toplevel_manager_v1* manager = nullptr;

struct Toplevel {
  std::string title;
  std::string announced;  // the title at its last done
  bool done = false;
  bool activated = false;         // as of its last done
  bool pendingActivated = false;  // as of its last state event
};
std::map<zwlr_foreign_toplevel_handle_v1*, Toplevel> toplevels;

void on_title(void*, zwlr_foreign_toplevel_handle_v1* h, const char* title) {
  toplevels[h].title = title ? title : "";
}
void on_app_id(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void on_output_enter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void on_output_leave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void on_state(void*, zwlr_foreign_toplevel_handle_v1* h, wl_array* states) {
  bool activated = false;
  const auto* state = static_cast<const uint32_t*>(states->data);
  for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
    activated |= state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
  }
  toplevels[h].pendingActivated = activated;
}
void on_done(void*, zwlr_foreign_toplevel_handle_v1* h) {
  Toplevel& t = toplevels[h];
  if (t.done && t.announced != t.title) std::printf("retitled %s\n", t.announced.c_str());
  t.done = true;
  t.announced = t.title;
  std::printf("done %s\n", t.title.c_str());
  if (t.pendingActivated != t.activated) {
    t.activated = t.pendingActivated;
    std::printf("%s %s\n", t.activated ? "activated" : "deactivated", t.title.c_str());
  }
  std::fflush(stdout);
}
void on_closed(void*, zwlr_foreign_toplevel_handle_v1* h) {
  std::printf("closed %s\n", toplevels[h].title.c_str());
  std::fflush(stdout);
  toplevels.erase(h);
  zwlr_foreign_toplevel_handle_v1_destroy(h);
}
void on_parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

const zwlr_foreign_toplevel_handle_v1_listener handle_listener = {
    on_title, on_app_id, on_output_enter, on_output_leave, on_state, on_done, on_closed, on_parent};

void on_toplevel(void*, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* h) {
  toplevels[h] = {};
  zwlr_foreign_toplevel_handle_v1_add_listener(h, &handle_listener, nullptr);
}
void on_finished(void*, zwlr_foreign_toplevel_manager_v1*) {}

const zwlr_foreign_toplevel_manager_v1_listener manager_listener = {on_toplevel, on_finished};

void on_global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !manager) {
    manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, 2));
    zwlr_foreign_toplevel_manager_v1_add_listener(manager, &manager_listener, nullptr);
  }
}
void on_global_remove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registry_listener = {on_global, on_global_remove};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "wl_toplevel_watch: cannot connect\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, nullptr);
  wl_display_roundtrip(display);
  if (!manager) {
    std::printf("error no foreign-toplevel manager\n");
    return 1;
  }
  std::printf("watching\n");
  std::fflush(stdout);
  while (wl_display_dispatch(display) >= 0) {
  }
  return 1;
}
