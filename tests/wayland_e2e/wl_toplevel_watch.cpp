// wl_toplevel_watch: prints what the compositor's foreign-toplevel manager announces, as another
// taskbar would see it, so that an end-to-end test knows when the compositor has told its
// clients about a window: after it printed a line, a client that asks the compositor for a round
// trip has had the same announcement.
//
//   "done TITLE"     a toplevel's state is complete (its first done, or a later one)
//   "closed TITLE"   a toplevel went
// A compositor without the manager: "error no foreign-toplevel manager" and status 1; a lost
// connection ends it with status 1.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace {

zwlr_foreign_toplevel_manager_v1* manager = nullptr;
std::map<zwlr_foreign_toplevel_handle_v1*, std::string> titles;

void on_title(void*, zwlr_foreign_toplevel_handle_v1* h, const char* title) {
  titles[h] = title ? title : "";
}
void on_app_id(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void on_output_enter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void on_output_leave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void on_state(void*, zwlr_foreign_toplevel_handle_v1*, wl_array*) {}
void on_done(void*, zwlr_foreign_toplevel_handle_v1* h) {
  std::printf("done %s\n", titles[h].c_str());
  std::fflush(stdout);
}
void on_closed(void*, zwlr_foreign_toplevel_handle_v1* h) {
  std::printf("closed %s\n", titles[h].c_str());
  std::fflush(stdout);
  titles.erase(h);
  zwlr_foreign_toplevel_handle_v1_destroy(h);
}
void on_parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

const zwlr_foreign_toplevel_handle_v1_listener handle_listener = {
    on_title, on_app_id, on_output_enter, on_output_leave, on_state, on_done, on_closed, on_parent};

void on_toplevel(void*, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* h) {
  titles[h] = "";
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
