// wl_toplevel_watch: prints what the compositor's foreign-toplevel manager (or KWin's window
// management) announces, as another taskbar would see it, so that an end-to-end test knows when the
// compositor has told its clients about a window: after it printed a line, a client that asks the
// compositor for a round trip has had the same announcement.
//
//   "retitled OLD"        before a later done with another title: OLD is no longer listed
//   "done TITLE"          a toplevel's state is complete (its first done, or a later one)
//   "activated TITLE"     after its done, when the toplevel became the activated one
//   "deactivated TITLE"   after its done, when it no longer is
//   "closed TITLE"        a toplevel went
// KWin's windows have no batch marker: their first state is complete at initial_state, and every
// later title or activation change is complete as it comes.
// A compositor without either: "error no foreign-toplevel manager" and status 1; a lost
// connection ends it with status 1.
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "plasma-window-management-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace {

zwlr_foreign_toplevel_manager_v1* manager = nullptr;
org_kde_plasma_window_management* plasma = nullptr;
constexpr uint32_t PLASMA_VERSION = 16;
constexpr uint32_t PLASMA_ACTIVE = 1;  // the active state flag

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

// KWin's windows, keyed by their proxies' addresses in the same map.
zwlr_foreign_toplevel_handle_v1* key(org_kde_plasma_window* w) {
  return reinterpret_cast<zwlr_foreign_toplevel_handle_v1*>(w);
}
// A KWin window's change is complete as it comes, once its initial state was.
void plasma_changed(org_kde_plasma_window* w) {
  if (toplevels[key(w)].done) on_done(nullptr, key(w));
}

const org_kde_plasma_window_listener plasma_window_listener = {
    .title_changed =
        [](void*, org_kde_plasma_window* w, const char* title) {
          toplevels[key(w)].title = title ? title : "";
          plasma_changed(w);
        },
    .app_id_changed = [](void*, org_kde_plasma_window*, const char*) {},
    .state_changed =
        [](void*, org_kde_plasma_window* w, uint32_t flags) {
          toplevels[key(w)].pendingActivated = (flags & PLASMA_ACTIVE) != 0;
          plasma_changed(w);
        },
    .virtual_desktop_changed = [](void*, org_kde_plasma_window*, int32_t) {},
    .themed_icon_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
    .unmapped =
        [](void*, org_kde_plasma_window* w) {
          std::printf("closed %s\n", toplevels[key(w)].title.c_str());
          std::fflush(stdout);
          toplevels.erase(key(w));
          org_kde_plasma_window_destroy(w);
        },
    .initial_state = [](void*, org_kde_plasma_window* w) { on_done(nullptr, key(w)); },
    .parent_window = [](void*, org_kde_plasma_window*, org_kde_plasma_window*) {},
    .geometry = [](void*, org_kde_plasma_window*, int32_t, int32_t, uint32_t, uint32_t) {},
    .icon_changed = [](void*, org_kde_plasma_window*) {},
    .pid_changed = [](void*, org_kde_plasma_window*, uint32_t) {},
    .virtual_desktop_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .virtual_desktop_left = [](void*, org_kde_plasma_window*, const char*) {},
    .application_menu = [](void*, org_kde_plasma_window*, const char*, const char*) {},
    .activity_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .activity_left = [](void*, org_kde_plasma_window*, const char*) {},
    .resource_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
};

const org_kde_plasma_window_management_listener plasma_listener = {
    .show_desktop_changed = [](void*, org_kde_plasma_window_management*, uint32_t) {},
    .window = [](void*, org_kde_plasma_window_management*, uint32_t) {},
    .stacking_order_changed = [](void*, org_kde_plasma_window_management*, wl_array*) {},
    .stacking_order_uuid_changed = [](void*, org_kde_plasma_window_management*, const char*) {},
    .window_with_uuid =
        [](void*, org_kde_plasma_window_management* m, uint32_t, const char* uuid) {
          org_kde_plasma_window* w = org_kde_plasma_window_management_get_window_by_uuid(m, uuid);
          toplevels[key(w)] = {};
          org_kde_plasma_window_add_listener(w, &plasma_window_listener, nullptr);
        },
};

void on_global(void*, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version) {
  if (std::strcmp(interface, org_kde_plasma_window_management_interface.name) == 0 && !plasma &&
      version >= PLASMA_VERSION) {
    plasma = static_cast<org_kde_plasma_window_management*>(wl_registry_bind(
        registry, name, &org_kde_plasma_window_management_interface, PLASMA_VERSION));
    org_kde_plasma_window_management_add_listener(plasma, &plasma_listener, nullptr);
  }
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
  if (!manager && !plasma) {
    std::printf("error no foreign-toplevel manager\n");
    return 1;
  }
  std::printf("watching\n");
  std::fflush(stdout);
  while (wl_display_dispatch(display) >= 0) {
  }
  return 1;
}
