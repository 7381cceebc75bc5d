// The process-wide table of ports: numbered addresses that messages are sent to.
//
// Every looper owns a port. A port can also stand for something outside this process's loopers
// (a foreign window of the display, a port a test listens on): whatever receives its messages
// implements PortSink. Port numbers are positive and never reused while the process runs, so -1
// and 0 never designate a port and a send to a closed port fails harmlessly.
#pragma once

#include <memory>

#include "core/message.h"
#include "core/pending_message.h"
#include "core/status.h"

namespace os {

class PortSink {
 public:
  virtual ~PortSink() = default;
  // Called on the sender's thread; must not block for long.
  virtual void Deliver(Message&& message) = 0;
  // A message whose content is taken when it is delivered (core/pending_message.h). A sink that
  // delivers at once (anything but a looper's queue) takes it now.
  virtual void DeliverPending(const std::shared_ptr<PendingMessage>& message) {
    Deliver(message->Take());
  }
};

namespace ports {

// Opens a port with a fresh number (1000 and above) and returns it.
int Create(std::shared_ptr<PortSink> sink);
// Opens a port with a chosen number, for foreign windows and tests; ERR_INVALID when the number is
// not positive, already open, or one that Create handed out before (those are never reused). A
// number chosen earlier and closed since may be opened again. A null sink gives ERR_INVALID (and
// Create returns ERR_INVALID for one).
status_t CreateAt(int port, std::shared_ptr<PortSink> sink);
// Closes a port; messages sent to it afterwards give ERR_NOT_FOUND. Closing a closed or unknown
// port does nothing.
void Delete(int port);
// True while the port is open.
bool Exists(int port);
// Delivers a message to a port (the sink runs on the calling thread, outside the table's lock);
// ERR_NOT_FOUND when no such port is open.
status_t Send(int port, Message message);
// Delivers a pending message (queued once: one that waits already is not queued again).
status_t SendPending(int port, const std::shared_ptr<PendingMessage>& message);

}  // namespace ports
}  // namespace os
