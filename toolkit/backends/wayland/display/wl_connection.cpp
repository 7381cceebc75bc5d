// The Wayland connection and the end of the process when it breaks.
#include "backends/wayland/display/wl_connection.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/status.h"
#include "core/translation.h"

namespace os::wayland {

namespace {

// libwayland's own messages repeat what the backend reports in its one line.
void quiet(const char*, va_list) {}

}  // namespace

WlConnection::WlConnection(const char* name) {
  const char* chosen = name ? name : std::getenv("WAYLAND_DISPLAY");
  // Used for the messages and the path check below only: the connect call gets the caller's
  // `name`, null included, so libwayland makes its own choice. "wayland-0" is the name libwayland
  // falls back on.
  m_name = chosen ? chosen : "wayland-0";
  wl_log_set_handler_client(quiet);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A name that is not an absolute path is looked up in the runtime directory, so without one the
  // connect must fail; testing first lets the message name the missing variable.
  if (m_name[0] != '/' && (!runtime || !*runtime)) {
    throw errno_exception(
        format(tr("cannot connect to Wayland display '%s': XDG_RUNTIME_DIR is not set"),
               m_name.c_str()),
        ENOENT);
  }
  m_display = wl_display_connect(name);
  if (!m_display) {
    const int error = errno ? errno : ENOENT;
    throw errno_exception(format(tr("cannot connect to Wayland display '%s': %s"), m_name.c_str(),
                                 std::strerror(error)),
                          error);
  }
  m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (m_wake < 0) {
    const int error = errno;
    // The destructor does not run for a constructor that throws, so the connection is closed here.
    wl_display_disconnect(m_display);
    throw errno_exception(format(tr("cannot make an eventfd: %s"), std::strerror(error)), error);
  }
}

WlConnection::~WlConnection() {
  close(m_wake);
  wl_display_disconnect(m_display);
}

// Lost() does not return, so the last two lines are reached for EAGAIN alone. From then on
// SendWhenRoom queues, until FlushWaiting clears m_full.
void WlConnection::Flush() {
  if (wl_display_flush(m_display) >= 0) return;
  if (errno != EAGAIN) Lost();
  m_full = true;
  Wake();
}

void WlConnection::SendWhenRoom(const void* key, std::function<void()> send) {
  if (!m_full) {
    send();
    Flush();
    return;
  }
  // For a key already in the set the new `send` is dropped, and the waiting one keeps its place in
  // the queue.
  if (m_waitingKeys.insert(key).second) m_waiting.push_back({key, std::move(send)});
}

// Each turn flushes before it writes more. With 40 sends waiting and a socket that keeps draining,
// batches of 16, 16 and 8 run, and a fourth flush sends the last batch before true is returned.
bool WlConnection::FlushWaiting() {
  for (;;) {
    if (wl_display_flush(m_display) < 0) {
      if (errno != EAGAIN) Lost();
      m_full = true;
      return false;
    }
    m_full = false;
    if (m_waiting.empty()) return true;
    for (size_t i = 0; i < SENDS_PER_FLUSH && !m_waiting.empty(); ++i) {
      Waiting next = std::move(m_waiting.front());
      m_waiting.pop_front();
      // The key goes before `send` runs, so a change made from here on can be queued under it
      // again.
      m_waitingKeys.erase(next.key);
      next.send();
    }
  }
}

void WlConnection::Wake() {
  const uint64_t one = 1;
  // A full counter already wakes the reader.
  [[maybe_unused]] const ssize_t n = write(m_wake, &one, sizeof(one));
}

void WlConnection::RoundTrip() {
  if (wl_display_roundtrip(m_display) < 0) Lost();
}

void WlConnection::Lost() const {
  const int error = wl_display_get_error(m_display);
  const wl_interface* interface = nullptr;
  uint32_t id = 0;
  // The protocol error's details mean something only for EPROTO. An error of 0 is reported below
  // as a connection the compositor closed.
  const uint32_t code =
      error == EPROTO ? wl_display_get_protocol_error(m_display, &interface, &id) : 0;
  if (error == EPROTO) {
    std::fprintf(stderr,
                 tr("%s: lost the connection to Wayland display '%s' (protocol error %u on %s)\n"),
                 program_invocation_short_name, m_name.c_str(), code,
                 interface ? interface->name : tr("an unknown object"));
  } else {
    std::fprintf(stderr, tr("%s: lost the connection to Wayland display '%s' (%s)\n"),
                 program_invocation_short_name, m_name.c_str(),
                 error ? std::strerror(error) : tr("the compositor closed it"));
  }
  _exit(1);
}

}  // namespace os::wayland
