// The reader thread: compositor events in, dispatched to the backend's listeners.
#include "backends/wayland/display/event_reader.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <vector>

#include "backends/wayland/display/polled_source.h"
#include "backends/wayland/display/wl_connection.h"
#include "core/post_batch.h"
#include "core/translation.h"
#include "core/wake_hold.h"
#include "platform/window_notification.h"

namespace os::wayland {

EventReader::EventReader(WlConnection& connection) : m_connection(connection) {}

void EventReader::Add(PolledSource* source) {
  m_sources.push_back(source);
  m_connection.Wake();
}

EventReader::~EventReader() {
  Stop();
}

void EventReader::Start() {
  m_thread = std::thread([this] { Run(); });
}

void EventReader::Stop() {
  if (!m_thread.joinable()) return;
  m_stopping = true;
  m_connection.Wake();
  m_thread.join();
}

void EventReader::Prepare(bool& full) {
  std::lock_guard<std::mutex> hold(m_connection.Lock());
  wl_display* d = m_connection.get();
  // Events that another thread read meanwhile are handled before the reader may read.
  while (wl_display_prepare_read(d) != 0) Dispatch();
  // What other threads could not send (a full socket) goes now, or once the socket drains.
  full = !m_connection.FlushWaiting();
  m_others.clear();
  for (PolledSource* source : m_sources) {
    for (int fd : source->Descriptors()) m_others.emplace_back(fd, source);
  }
}

void EventReader::Dispatch() {
  // What one read brought wakes each looper once, when it is all handled.
  const PostBatch posts;
  try {
    if (wl_display_dispatch_pending(m_connection.get()) < 0) m_connection.Lost();
  } catch (const std::exception& e) {
    std::fprintf(stderr, tr("%s: Wayland event: %s\n"), program_invocation_short_name, e.what());
  } catch (...) {
    std::fprintf(stderr, tr("%s: Wayland event: unknown failure\n"), program_invocation_short_name);
  }
}

void EventReader::Run() {
  wl_display* d = m_connection.get();
  std::vector<pollfd> fds;
  // Registry notifications that follow a looper's last ones within a frame wake it once, at the
  // frame's end; the wait below ends then.
  WakeHold hold(WINDOW_NOTICE_HOLD_US);
  for (;;) {
    bool full = false;
    Prepare(full);
    fds.clear();
    fds.push_back({wl_display_get_fd(d), short(POLLIN | (full ? POLLOUT : 0)), 0});
    fds.push_back({m_connection.WakeFd(), POLLIN, 0});
    for (const auto& [fd, source] : m_others) fds.push_back({fd, POLLIN, 0});
    timespec until{};
    const std::optional<bigtime_t> due = hold.Due();
    if (due) {
      const bigtime_t wait = std::max<bigtime_t>(*due - hold.Now(), 0);
      until = {time_t(wait / 1000000), long(wait % 1000000 * 1000)};
    }
    if (ppoll(fds.data(), fds.size(), due ? &until : nullptr, nullptr) < 0 && errno != EINTR) {
      wl_display_cancel_read(d);
      m_connection.Lost();
    }
    if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
      if (wl_display_read_events(d) < 0) m_connection.Lost();
    } else {
      wl_display_cancel_read(d);
    }
    {
      std::lock_guard<std::mutex> hold(m_connection.Lock());
      Dispatch();
    }
    if (fds[1].revents & POLLIN) {
      uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = read(m_connection.WakeFd(), &count, sizeof(count));
      if (m_stopping) return;
    }
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLERR | POLLHUP))) continue;
      std::lock_guard<std::mutex> hold(m_connection.Lock());
      m_others[i - 2].second->Ready(fds[i].fd);
    }
    hold.WakeDue();
  }
}

}  // namespace os::wayland
