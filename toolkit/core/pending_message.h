// os::PendingMessage: a message that waits in a looper's queue while its sender may still bring it
// up to date. The loop takes its content only when it comes to deliver it, so a sender whose state
// changes faster than the receiver reads keeps one message queued, not one per change, and the
// receiver always gets the latest state.
//
// Threads: Refresh runs on the sender's thread, Take on the receiving loop; one mutex guards the
// content. Neither ever waits for the other's queue.
#pragma once

#include <functional>
#include <mutex>

#include "core/message.h"

namespace os {

class PendingMessage {
 public:
  explicit PendingMessage(Message content) : m_content(std::move(content)) {}

  // Changes the content through `change` while the message still waits in a queue: true then.
  // False once the loop has taken it, or before it was posted: the sender posts a new one.
  bool Refresh(const std::function<void(Message&)>& change);

  // Routing, as Message::SetTargetToken; set by the messenger that sends it.
  void SetTargetToken(int token);
  // Posting: marks the message as waiting; false when it waits already (it is posted only once).
  bool MarkQueued();
  // The loop takes the content; from now on Refresh refuses.
  Message Take();

 private:
  std::mutex m_mutex;
  Message m_content;
  bool m_queued = false;
};

}  // namespace os
