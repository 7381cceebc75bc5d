// WakeHold: notices that cross to a looper together, once it could show them.
#include "core/wake_hold.h"

#include <algorithm>

#include "core/loop_queue.h"

namespace os {
namespace {

thread_local WakeHold* t_hold = nullptr;
thread_local bool t_notices = false;

}  // namespace

WakeHold::WakeHold(bigtime_t span) : m_span(span), m_clock(timer_clock()) {
  t_hold = this;
}

WakeHold::~WakeHold() {
  // Cleared first, so Current() no longer offers this hold while the remaining queues are woken.
  t_hold = nullptr;
  for (const auto& [queue, due] : m_held) queue->Wake();
}

// A nested scope finds the flag already set and so leaves it set when it ends; only the outermost
// one clears it.
WakeHold::Notices::Notices() : m_outermost(!t_notices) {
  t_notices = true;
}

WakeHold::Notices::~Notices() {
  if (m_outermost) t_notices = false;
}

std::optional<bigtime_t> WakeHold::Due() const {
  // The entries are unsorted, since Hold can change a due time in place: dues of 500 and 300 give
  // 300.
  if (m_held.empty()) return std::nullopt;
  return std::min_element(m_held.begin(), m_held.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->second;
}

void WakeHold::WakeDue() {
  if (m_held.empty()) return;
  // One clock reading judges every entry; one due exactly now is woken and dropped, later ones
  // stay.
  const bigtime_t now = Now();
  std::erase_if(m_held, [now](const auto& held) {
    if (held.second > now) return false;
    held.first->Wake();
    return true;
  });
}

WakeHold* WakeHold::Current() {
  return t_hold;
}

bool WakeHold::InNotices() {
  return t_notices;
}

void WakeHold::Hold(std::shared_ptr<LoopQueue> queue, bigtime_t due) {
  // One entry per queue, so several notices end in a single wake-up. The shared pointer keeps the
  // queue alive until then.
  const auto held = std::find_if(m_held.begin(), m_held.end(),
                                 [&](const auto& entry) { return entry.first == queue; });
  if (held != m_held.end()) {
    held->second = due;
  } else {
    m_held.emplace_back(std::move(queue), due);
  }
}

void WakeHold::Forget(const LoopQueue* queue) {
  // Compares addresses only; a queue that isn't held changes nothing.
  std::erase_if(m_held, [queue](const auto& held) { return held.first.get() == queue; });
}

}  // namespace os
