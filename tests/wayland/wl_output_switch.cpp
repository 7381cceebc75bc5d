// wl_output_switch: switches one of KWin's outputs off or on, as its display settings would,
// through KWin's output management (kde_output_device_v2, kde_output_management_v2).
//
//   wl_output_switch NAME on|off
//
// Exits 0 once KWin has applied the change (it withdraws or announces the output's wl_output
// on the way), 1 with one line when it refused it, there is no output NAME or the connection
// failed, 2 on a malformed command line.
#include <wayland-client.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "kde-output-device-v2-client-protocol.h"
#include "kde-output-management-v2-client-protocol.h"

namespace {

// Devices are bound at exactly this version, so the compositor sends no events newer than it and
// the listener needs no entries for them.
constexpr uint32_t DEVICE_NAME_VERSION = 2;  // kde_output_device_v2.name
constexpr uint32_t MANAGEMENT_VERSION = 1;

// The name stays empty from the binding until on_name brings it.
struct Device {
  kde_output_device_v2* proxy = nullptr;
  std::string name;
};

// Handed to the listeners as their data pointer: they fill it in while main dispatches events, and
// main reads it between the dispatches.
struct State {
  std::vector<Device> devices;
  std::vector<kde_output_device_mode_v2*> modes;  // made by the compositor, ours to destroy
  kde_output_management_v2* management = nullptr;
  enum class Outcome { PENDING, APPLIED, FAILED } outcome = Outcome::PENDING;
};

// Exits without tearing the Wayland objects down; the end of the process closes the connection.
[[noreturn]] void fail(const std::string& why) {
  std::cerr << "wl_output_switch: " << why << std::endl;
  std::exit(1);
}

// Returns once the compositor has answered all earlier requests. The listeners run inside this
// call, so what they stored can be read right after it.
void round_trip(wl_display* display) {
  if (wl_display_roundtrip(display) < 0) fail("the connection to the compositor is lost");
}

// Only the name matters here; the other events are taken and dropped.
void on_geometry(void*, kde_output_device_v2*, int32_t, int32_t, int32_t, int32_t, int32_t,
                 const char*, const char*, int32_t) {}
// Each mode event creates a new proxy on our side, kept here so that main can destroy it.
void on_mode(void* data, kde_output_device_v2*, kde_output_device_mode_v2* mode) {
  static_cast<State*>(data)->modes.push_back(mode);
}
void on_current_mode(void*, kde_output_device_v2*, kde_output_device_mode_v2*) {}
void on_done(void*, kde_output_device_v2*) {}
void on_fixed(void*, kde_output_device_v2*, wl_fixed_t) {}
void on_text(void*, kde_output_device_v2*, const char*) {}
void on_int(void*, kde_output_device_v2*, int32_t) {}
void on_uint(void*, kde_output_device_v2*, uint32_t) {}
// The listeners share one State, so the device is found by its proxy.
void on_name(void* data, kde_output_device_v2* proxy, const char* name) {
  for (Device& device : static_cast<State*>(data)->devices) {
    if (device.proxy == proxy) device.name = name ? name : "";
  }
}
// The entries are matched by position, so they must follow the order of the protocol's events:
// current_mode comes before mode, and name is last. Handlers with the same signature are shared.
// None may be null, as libwayland aborts on an event without a handler.
const kde_output_device_v2_listener DEVICE_LISTENER = {
    on_geometry, on_current_mode, on_mode, on_done, on_fixed, on_text, on_int, on_text,
    on_text,     on_text,         on_uint, on_uint, on_uint,  on_uint, on_name};

void on_applied(void* data, kde_output_configuration_v2*) {
  static_cast<State*>(data)->outcome = State::Outcome::APPLIED;
}
void on_failed(void* data, kde_output_configuration_v2*) {
  static_cast<State*>(data)->outcome = State::Outcome::FAILED;
}
const kde_output_configuration_v2_listener CONFIGURATION_LISTENER = {on_applied, on_failed};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version) {
  auto& s = *static_cast<State*>(data);
  const std::string is = interface;
  // A device offered at version 1 would never tell its name and could not be matched, so it is
  // skipped.
  if (is == kde_output_device_v2_interface.name && version >= DEVICE_NAME_VERSION) {
    auto* proxy = static_cast<kde_output_device_v2*>(
        wl_registry_bind(registry, name, &kde_output_device_v2_interface, DEVICE_NAME_VERSION));
    s.devices.push_back({proxy, ""});
    // The data is the State and not the Device just added, whose address changes when the vector
    // grows.
    kde_output_device_v2_add_listener(proxy, &DEVICE_LISTENER, &s);
  } else if (is == kde_output_management_v2_interface.name && !s.management) {
    s.management = static_cast<kde_output_management_v2*>(
        wl_registry_bind(registry, name, &kde_output_management_v2_interface, MANAGEMENT_VERSION));
  }
}
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY_LISTENER = {on_global, on_global_remove};

}  // namespace

int main(int argc, char** argv) {
  // argv[2] is read only when there are exactly two arguments; otherwise the empty state leads to
  // the usage message.
  const std::string state = argc == 3 ? argv[2] : "";
  if (state != "on" && state != "off") {
    std::cerr << "usage: wl_output_switch NAME on|off" << std::endl;
    return 2;
  }
  const std::string wanted = argv[1];
  wl_display* display = wl_display_connect(nullptr);
  if (!display) fail("cannot connect to the Wayland display");
  State s;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &REGISTRY_LISTENER, &s);
  // The first round trip brings the globals, and on_global binds them. The events the new devices
  // send in reply come only with the second.
  round_trip(display);
  round_trip(display);  // the devices' names
  if (!s.management) fail("the compositor has no kde_output_management_v2");
  kde_output_device_v2* device = nullptr;
  for (const Device& d : s.devices) {
    if (d.name == wanted) device = d.proxy;
  }
  if (!device) fail("no output named '" + wanted + "'");
  kde_output_configuration_v2* configuration =
      kde_output_management_v2_create_configuration(s.management);
  kde_output_configuration_v2_add_listener(configuration, &CONFIGURATION_LISTENER, &s);
  // Requests on the configuration are only gathered; nothing changes until apply.
  kde_output_configuration_v2_enable(configuration, device, state == "on" ? 1 : 0);
  kde_output_configuration_v2_apply(configuration);
  // Dispatching blocks until events arrive, and the applied or failed event ends the loop by
  // setting the outcome.
  while (s.outcome == State::Outcome::PENDING) {
    if (wl_display_dispatch(display) < 0) fail("the connection to the compositor is lost");
  }
  const bool applied = s.outcome == State::Outcome::APPLIED;
  kde_output_configuration_v2_destroy(configuration);
  // The modes are destroyed before the devices that announced them.
  for (kde_output_device_mode_v2* mode : s.modes) kde_output_device_mode_v2_destroy(mode);
  for (const Device& d : s.devices) kde_output_device_v2_destroy(d.proxy);
  kde_output_management_v2_destroy(s.management);
  wl_registry_destroy(registry);
  // Sends the buffered destroy requests and waits until they are handled. Its result is ignored,
  // since the outcome is already known.
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  // A refusal is reported only here, so that the objects are released in this case too.
  if (!applied) fail("the compositor refused to switch '" + wanted + "' " + state);
  return 0;
}
