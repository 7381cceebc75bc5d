// wl_test_client: a small xdg-shell client for the end-to-end tests and the Wayland demo, a
// window with a title and an app_id that a test can watch and steer as it would a real program.
//
//   wl_test_client [--title TITLE] [--app-id APP_ID] [--refuse-close] [--colour AARRGGBB]
//
// It reads commands from standard input, one a line, and answers each on standard output once the
// compositor has seen it (after a round trip), so a test waits for the answer, never a while:
//   title TEXT   sets the title                  -> "title TEXT"
//   app-id TEXT  sets the app_id                 -> "app-id TEXT"
//   minimize     asks to be minimized            -> "minimize"
//   sync         nothing but the round trip      -> "sync"
//   quit         ends the client                 -> "quit", then it exits with status 0
// Unknown commands answer "error unknown command". At the end of its input the client goes on
// without commands, as a program started from a launcher would.
//
// What happens to the window is logged as it happens, one line each:
//   "ready W H"          the first configure is acknowledged and a buffer of W x H shown
//   "configure W H"      a later configure with another size
//   "activated" / "deactivated"  the activated state came or went
//   "close-requested"    the compositor asked the window to close; a real client then closes,
//                        and so does this one ("closed", exit status 0) unless --refuse-close,
//                        which keeps it open, as a program with unsaved work would.
// A lost connection logs "disconnected" and ends it with status 1.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "xdg-shell-client-protocol.h"

namespace {

// The size offered when the compositor leaves it to the client (a floating window).
constexpr int DEFAULT_WIDTH = 320;
constexpr int DEFAULT_HEIGHT = 200;

struct Client {
  wl_display* display = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  wl_buffer* buffer = nullptr;
  uint32_t colour = 0xff3366cc;
  bool refuseClose = false;
  bool ready = false;
  bool activated = false;
  bool closing = false;
  // From the toplevel's configure, applied on the xdg_surface's configure that follows it.
  int pendingWidth = 0, pendingHeight = 0;
  bool pendingActivated = false;
  int width = 0, height = 0;
};

void say(const std::string& line) {
  std::cout << line << std::endl;  // flushed: the test reads it as it comes
}

[[noreturn]] void fail(const std::string& why) {
  std::cerr << "wl_test_client: " << why << std::endl;
  std::exit(1);
}

// A one-colour shared-memory buffer of the window's size.
wl_buffer* make_buffer(Client& c, int width, int height) {
  const int stride = width * 4;
  const size_t size = size_t(stride) * size_t(height);
  const int fd = memfd_create("wl_test_client", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, off_t(size)) != 0) fail("cannot make a shared-memory buffer");
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) fail("cannot map the buffer");
  auto* pixels = static_cast<uint32_t*>(data);
  for (size_t i = 0; i < size / 4; ++i) pixels[i] = c.colour;
  munmap(data, size);
  wl_shm_pool* pool = wl_shm_create_pool(c.shm, fd, int32_t(size));
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

void wm_base_ping(void*, xdg_wm_base* base, uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener WM_BASE_LISTENER = {wm_base_ping};

void toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height,
                        wl_array* states) {
  auto& c = *static_cast<Client*>(data);
  c.pendingWidth = width > 0 ? width : DEFAULT_WIDTH;
  c.pendingHeight = height > 0 ? height : DEFAULT_HEIGHT;
  c.pendingActivated = false;
  const size_t count = states->size / sizeof(uint32_t);
  for (size_t i = 0; i < count; ++i) {
    if (static_cast<const uint32_t*>(states->data)[i] == XDG_TOPLEVEL_STATE_ACTIVATED) {
      c.pendingActivated = true;
    }
  }
}

void toplevel_close(void* data, xdg_toplevel*) {
  auto& c = *static_cast<Client*>(data);
  say("close-requested");
  if (!c.refuseClose) c.closing = true;
}

void toplevel_configure_bounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void toplevel_wm_capabilities(void*, xdg_toplevel*, wl_array*) {}

const xdg_toplevel_listener TOPLEVEL_LISTENER = {
    toplevel_configure, toplevel_close, toplevel_configure_bounds, toplevel_wm_capabilities};

void surface_configure(void* data, xdg_surface* surface, uint32_t serial) {
  auto& c = *static_cast<Client*>(data);
  xdg_surface_ack_configure(surface, serial);
  const bool resized = c.pendingWidth != c.width || c.pendingHeight != c.height;
  if (resized || !c.buffer) {
    if (c.buffer) wl_buffer_destroy(c.buffer);
    c.width = c.pendingWidth;
    c.height = c.pendingHeight;
    c.buffer = make_buffer(c, c.width, c.height);
    wl_surface_attach(c.surface, c.buffer, 0, 0);
    wl_surface_damage_buffer(c.surface, 0, 0, c.width, c.height);
  }
  wl_surface_commit(c.surface);
  const std::string size = std::to_string(c.width) + " " + std::to_string(c.height);
  if (!c.ready) {
    c.ready = true;
    say("ready " + size);
  } else if (resized) {
    say("configure " + size);
  }
  if (c.pendingActivated != c.activated) {
    c.activated = c.pendingActivated;
    say(c.activated ? "activated" : "deactivated");
  }
}
const xdg_surface_listener SURFACE_LISTENER = {surface_configure};

void registry_global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
  auto& c = *static_cast<Client*>(data);
  const std::string i = interface;
  if (i == wl_compositor_interface.name) {
    c.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (i == wl_shm_interface.name) {
    c.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (i == xdg_wm_base_interface.name) {
    const uint32_t v = version < 2 ? version : 2;
    c.wmBase =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, v));
    xdg_wm_base_add_listener(c.wmBase, &WM_BASE_LISTENER, &c);
  }
}
void registry_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY_LISTENER = {registry_global, registry_global_remove};

void round_trip(Client& c) {
  if (wl_display_roundtrip(c.display) < 0) {
    say("disconnected");
    std::exit(1);
  }
}

// Carries out one command line; false when the client is to end.
bool command(Client& c, const std::string& line) {
  const size_t space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  if (verb == "title") {
    xdg_toplevel_set_title(c.toplevel, rest.c_str());
  } else if (verb == "app-id") {
    xdg_toplevel_set_app_id(c.toplevel, rest.c_str());
  } else if (verb == "minimize") {
    xdg_toplevel_set_minimized(c.toplevel);
  } else if (verb != "sync" && verb != "quit") {
    say("error unknown command");
    return true;
  }
  wl_surface_commit(c.surface);
  round_trip(c);
  say(line);
  return verb != "quit";
}

enum class Input { More, Ended, Quit };

// Carries out the whole lines that standard input holds.
Input read_commands(Client& c, std::string& partial) {
  char chunk[4096];
  const ssize_t n = read(STDIN_FILENO, chunk, sizeof(chunk));
  if (n < 0) return errno == EINTR || errno == EAGAIN ? Input::More : Input::Ended;
  if (n == 0) return Input::Ended;
  partial.append(chunk, size_t(n));
  for (size_t end; (end = partial.find('\n')) != std::string::npos;) {
    const std::string line = partial.substr(0, end);
    partial.erase(0, end + 1);
    if (!command(c, line)) return Input::Quit;
  }
  return Input::More;
}

void run(Client& c) {
  std::string partial;
  bool input = true;
  while (!c.closing) {
    while (wl_display_prepare_read(c.display) != 0) wl_display_dispatch_pending(c.display);
    wl_display_flush(c.display);
    pollfd fds[2] = {{wl_display_get_fd(c.display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(fds, input ? 2 : 1, -1) < 0) {
      wl_display_cancel_read(c.display);
      if (errno == EINTR) continue;
      fail("poll failed");
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (wl_display_read_events(c.display) < 0) {
        say("disconnected");
        std::exit(1);
      }
    } else {
      wl_display_cancel_read(c.display);
    }
    if (wl_display_dispatch_pending(c.display) < 0) {
      say("disconnected");
      std::exit(1);
    }
    if (input && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      const Input got = read_commands(c, partial);
      if (got == Input::Quit) return;
      input = got == Input::More;
    }
  }
  say("closed");
}

}  // namespace

int main(int argc, char** argv) {
  Client c;
  std::string title = "wl_test_client", appId = "wl_test_client";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--title" && i + 1 < argc) {
      title = argv[++i];
    } else if (arg == "--app-id" && i + 1 < argc) {
      appId = argv[++i];
    } else if (arg == "--colour" && i + 1 < argc) {
      c.colour = uint32_t(std::strtoul(argv[++i], nullptr, 16));
    } else if (arg == "--refuse-close") {
      c.refuseClose = true;
    } else {
      fail("usage: wl_test_client [--title T] [--app-id A] [--refuse-close] [--colour AARRGGBB]");
    }
  }
  c.display = wl_display_connect(nullptr);
  if (!c.display) fail("cannot connect to the Wayland display");
  wl_registry* registry = wl_display_get_registry(c.display);
  wl_registry_add_listener(registry, &REGISTRY_LISTENER, &c);
  round_trip(c);
  if (!c.compositor || !c.shm || !c.wmBase) fail("the compositor lacks wl_shm or xdg_wm_base");

  c.surface = wl_compositor_create_surface(c.compositor);
  c.xdgSurface = xdg_wm_base_get_xdg_surface(c.wmBase, c.surface);
  xdg_surface_add_listener(c.xdgSurface, &SURFACE_LISTENER, &c);
  c.toplevel = xdg_surface_get_toplevel(c.xdgSurface);
  xdg_toplevel_add_listener(c.toplevel, &TOPLEVEL_LISTENER, &c);
  xdg_toplevel_set_title(c.toplevel, title.c_str());
  xdg_toplevel_set_app_id(c.toplevel, appId.c_str());
  wl_surface_commit(c.surface);

  run(c);
  xdg_toplevel_destroy(c.toplevel);
  xdg_surface_destroy(c.xdgSurface);
  wl_surface_destroy(c.surface);
  if (c.buffer) wl_buffer_destroy(c.buffer);
  wl_display_roundtrip(c.display);
  wl_display_disconnect(c.display);
  return 0;
}
