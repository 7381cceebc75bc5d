// wl_virtual_pointer: a pointer for the end-to-end tests, through the compositor's
// zwlr_virtual_pointer_manager_v1 (wlroots) or KWin's org_kde_kwin_fake_input, so that a test
// clicks as a user would.
//
//   wl_virtual_pointer [COMMAND ARGS...]...
//
// Commands come from the arguments, then from standard input, one a line; each is answered on
// standard output with the command itself once the compositor has handled it (after a round
// trip), so a test waits for the answer, never a while:
//   move X Y              to the point (X, Y) in pixels of the first output
//   press [BUTTON]        BUTTON: left (the default), right or middle
//   release [BUTTON]
//   click [BUTTON]        press and release
//   scroll STEPS          vertical wheel steps, positive downwards
// A malformed command answers "error ..." and changes nothing. The program ends at the end of
// its input; a lost connection ends it with status 1.
#include <linux/input-event-codes.h>
#include <time.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "fake-input-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// One wheel step, in the axis units that libinput gives a mouse wheel's click.
constexpr double WHEEL_STEP = 15.0;
constexpr uint32_t FAKE_INPUT_ABSOLUTE_VERSION = 3;  // pointer_motion_absolute

struct Pointer {
  wl_display* display = nullptr;
  wl_seat* seat = nullptr;
  wl_output* output = nullptr;
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
  zwlr_virtual_pointer_v1* pointer = nullptr;
  // KWin: no pointer object, the requests go to the fake input itself.
  org_kde_kwin_fake_input* fake = nullptr;
  int32_t outputWidth = 0, outputHeight = 0;
};

[[noreturn]] void fail(const std::string& why) {
  std::cerr << "wl_virtual_pointer: " << why << std::endl;
  std::exit(1);
}

uint32_t now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

void output_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                     const char*, int32_t) {}
void output_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  auto& p = *static_cast<Pointer*>(data);
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    p.outputWidth = width;
    p.outputHeight = height;
  }
}
void output_done(void*, wl_output*) {}
void output_scale(void*, wl_output*, int32_t) {}
void output_text(void*, wl_output*, const char*) {}
const wl_output_listener OUTPUT_LISTENER = {output_geometry, output_mode, output_done,
                                            output_scale,    output_text, output_text};

void registry_global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
  auto& p = *static_cast<Pointer*>(data);
  const std::string i = interface;
  if (i == wl_seat_interface.name && !p.seat) {
    p.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (i == wl_output_interface.name && !p.output) {
    p.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
    wl_output_add_listener(p.output, &OUTPUT_LISTENER, &p);
  } else if (i == zwlr_virtual_pointer_manager_v1_interface.name) {
    p.manager = static_cast<zwlr_virtual_pointer_manager_v1*>(wl_registry_bind(
        registry, name, &zwlr_virtual_pointer_manager_v1_interface, version < 2 ? version : 2));
  } else if (i == org_kde_kwin_fake_input_interface.name &&
             version >= FAKE_INPUT_ABSOLUTE_VERSION) {
    p.fake = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
        registry, name, &org_kde_kwin_fake_input_interface, FAKE_INPUT_ABSOLUTE_VERSION));
  }
}
void registry_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY_LISTENER = {registry_global, registry_global_remove};

void round_trip(Pointer& p) {
  if (wl_display_roundtrip(p.display) < 0) fail("the connection to the compositor is lost");
}

bool button_code(const std::string& name, uint32_t& code) {
  if (name.empty() || name == "left") {
    code = BTN_LEFT;
  } else if (name == "right") {
    code = BTN_RIGHT;
  } else if (name == "middle") {
    code = BTN_MIDDLE;
  } else {
    return false;
  }
  return true;
}

void button(Pointer& p, uint32_t code, wl_pointer_button_state state) {
  if (p.fake) return org_kde_kwin_fake_input_button(p.fake, code, state);
  zwlr_virtual_pointer_v1_button(p.pointer, now_ms(), code, state);
  zwlr_virtual_pointer_v1_frame(p.pointer);
}

// Carries out one command; the answer to print.
std::string command(Pointer& p, const std::string& line) {
  std::istringstream words(line);
  std::string verb, arg;
  words >> verb;
  if (verb == "move") {
    long x = -1, y = -1;
    if (!(words >> x >> y) || x < 0 || y < 0 || x >= p.outputWidth || y >= p.outputHeight) {
      return "error move needs a point on the output";
    }
    if (p.fake) {
      org_kde_kwin_fake_input_pointer_motion_absolute(p.fake, wl_fixed_from_int(int(x)),
                                                      wl_fixed_from_int(int(y)));
    } else {
      zwlr_virtual_pointer_v1_motion_absolute(p.pointer, now_ms(), uint32_t(x), uint32_t(y),
                                              uint32_t(p.outputWidth), uint32_t(p.outputHeight));
      zwlr_virtual_pointer_v1_frame(p.pointer);
    }
  } else if (verb == "press" || verb == "release" || verb == "click") {
    words >> arg;
    uint32_t code;
    if (!button_code(arg, code)) return "error unknown button " + arg;
    if (verb != "release") button(p, code, WL_POINTER_BUTTON_STATE_PRESSED);
    if (verb != "press") button(p, code, WL_POINTER_BUTTON_STATE_RELEASED);
  } else if (verb == "scroll") {
    long steps = 0;
    if (!(words >> steps) || steps == 0 || steps < -100 || steps > 100) {
      return "error scroll needs a number of steps";
    }
    if (p.fake) {
      org_kde_kwin_fake_input_axis(p.fake, WL_POINTER_AXIS_VERTICAL_SCROLL,
                                   wl_fixed_from_double(WHEEL_STEP * double(steps)));
      round_trip(p);
      return line;
    }
    zwlr_virtual_pointer_v1_axis_source(p.pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
    zwlr_virtual_pointer_v1_axis_discrete(p.pointer, now_ms(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                          wl_fixed_from_double(WHEEL_STEP * double(steps)),
                                          int32_t(steps));
    zwlr_virtual_pointer_v1_frame(p.pointer);
  } else {
    return "error unknown command " + verb;
  }
  round_trip(p);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  Pointer p;
  p.display = wl_display_connect(nullptr);
  if (!p.display) fail("cannot connect to the Wayland display");
  wl_registry* registry = wl_display_get_registry(p.display);
  wl_registry_add_listener(registry, &REGISTRY_LISTENER, &p);
  round_trip(p);
  round_trip(p);  // the output's mode
  if (!p.manager && !p.fake) {
    fail("the compositor has neither zwlr_virtual_pointer_manager_v1 nor org_kde_kwin_fake_input");
  }
  if (!p.seat || !p.output || p.outputWidth <= 0) fail("the compositor has no seat or output");
  if (p.fake) {
    // KWin takes the fake input from a program its desktop entry allows, once it says who it is.
    org_kde_kwin_fake_input_authenticate(p.fake, "wl_virtual_pointer", "end-to-end tests");
  } else {
    p.pointer = zwlr_virtual_pointer_manager_v1_get_version(p.manager) >= 2
                    ? zwlr_virtual_pointer_manager_v1_create_virtual_pointer_with_output(
                          p.manager, p.seat, p.output)
                    : zwlr_virtual_pointer_manager_v1_create_virtual_pointer(p.manager, p.seat);
  }
  round_trip(p);

  // Arguments: a command starts at each word that names one.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const bool verb = word == "move" || word == "press" || word == "release" || word == "click" ||
                      word == "scroll";
    if (verb && !line.empty()) {
      std::cout << command(p, line) << std::endl;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) std::cout << command(p, line) << std::endl;
  if (argc == 1) {
    while (std::getline(std::cin, line)) std::cout << command(p, line) << std::endl;
  }
  if (p.pointer) zwlr_virtual_pointer_v1_destroy(p.pointer);
  if (p.fake) org_kde_kwin_fake_input_destroy(p.fake);
  wl_display_roundtrip(p.display);
  wl_display_disconnect(p.display);
  return 0;
}
