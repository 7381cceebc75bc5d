// ReplyMarkers: the reader thread's messages to itself, and with them its way of waiting for
// replies without blocking. A step that needs replies is queued behind a marker, a client message
// the reader sends to its own wake window after the step's requests; the server answers requests
// in order, so when the marker comes back the replies are there and the step runs without
// waiting. The same channel carries the reader's stop and window-shown messages.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "backends/x11/protocol/atoms.h"

namespace os::x11 {

class XConnection;

class ReplyMarkers {
 public:
  // The kinds of message (data32[0]); data32[1] is a marker's serial.
  static constexpr uint32_t STOP = 0;     // the reader is to end
  static constexpr uint32_t REPLIES = 1;  // the replies before it have arrived
  static constexpr uint32_t SHOWN = 2;    // a window of this process was shown
  // A monitor of the registry's event waits for its greeting; data32[1] is its id.
  static constexpr uint32_t GREET = 3;

  ReplyMarkers(XConnection& x, const Atoms& atoms, xcb_window_t wakeWindow);
  ReplyMarkers(const ReplyMarkers&) = delete;
  ReplyMarkers& operator=(const ReplyMarkers&) = delete;

  // Sends a message of `kind` to the reader and flushes. Any thread; takes no lock (a single
  // request needs none), so callers may hold the connection's lock.
  void Send(uint32_t kind, uint32_t serial = 0);
  // Whether `e` is one of these messages.
  bool Carries(const xcb_client_message_event_t& e) const;

  // The reader thread's own. Runs `step` once the replies to every request sent before the next
  // Seal have arrived.
  void After(std::function<void()> step);
  // Sends the marker for the steps queued since the last one, if any, and flushes.
  void Seal();
  // The marker with this serial came back: runs the steps queued up to it, in order. Steps may
  // queue further steps; those wait for their own, later marker.
  void Arrived(uint32_t serial);
  // Whether some step still waits for its marker.
  bool Waiting() const { return !m_steps.empty(); }

 private:
  XConnection& m_x;
  const xcb_atom_t m_type;
  const xcb_window_t m_wakeWindow;
  // Steps waiting for replies, with the serial of the marker sent after their requests.
  std::deque<std::pair<uint32_t, std::function<void()>>> m_steps;
  uint32_t m_serial = 0;    // the last marker sent
  bool m_unsealed = false;  // steps wait for the marker after m_serial, not sent yet
};

}  // namespace os::x11
