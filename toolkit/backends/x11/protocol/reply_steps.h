// ReplySteps: how a read of several round trips runs. Each step takes the replies to what the
// step before it asked and asks what comes next; where a step runs is for the caller: behind a
// reply marker on the reader thread (reply_markers.h), or in a StepQueue at start-up, where the
// steps of several reads share their round trips.
#pragma once

#include <deque>
#include <functional>

namespace os::x11 {

using ReplySteps = std::function<void(std::function<void()>)>;

// Steps run in the order they were queued, the next ones a step queues after those already
// waiting: every read of the queue asks its next requests before any step waits for a reply, so
// reads of the same depth travel together and cost one round trip between them.
class StepQueue {
 public:
  ReplySteps Queue() {
    return [this](std::function<void()> step) { m_steps.push_back(std::move(step)); };
  }
  // Runs every step, those queued meanwhile included, until none is left.
  void Run() {
    while (!m_steps.empty()) {
      std::function<void()> step = std::move(m_steps.front());
      m_steps.pop_front();
      step();
    }
  }

 private:
  std::deque<std::function<void()>> m_steps;
};

}  // namespace os::x11
