// The process-wide port table.
#include "core/ports.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace os::ports {
namespace {

constexpr int kFirstCreated = 1000;

struct Table {
  std::mutex mutex;
  std::unordered_map<int, std::shared_ptr<PortSink>> open;
  // Numbers ever opened by CreateAt: Create skips them, and CreateAt may open them again, while
  // a number that Create handed out is never reopened (a stale messenger must not reach a new
  // receiver).
  std::unordered_set<int> chosen;
  int next = kFirstCreated;
};

// Never destroyed: threads that still send during exit must find a live table.
Table& GetTable() {
  static Table* table = new Table();
  return *table;
}

}  // namespace

int Create(std::shared_ptr<PortSink> sink) {
  if (!sink) return ERR_INVALID;
  Table& t = GetTable();
  std::lock_guard lock(t.mutex);
  while (t.open.count(t.next) != 0 || t.chosen.count(t.next) != 0) ++t.next;
  int port = t.next++;
  t.open.emplace(port, std::move(sink));
  return port;
}

status_t CreateAt(int port, std::shared_ptr<PortSink> sink) {
  if (port <= 0 || !sink) return ERR_INVALID;
  Table& t = GetTable();
  std::lock_guard lock(t.mutex);
  if (t.open.count(port) != 0) return ERR_INVALID;
  bool handedOut = port >= kFirstCreated && port < t.next && t.chosen.count(port) == 0;
  if (handedOut) return ERR_INVALID;
  t.chosen.insert(port);
  t.open.emplace(port, std::move(sink));
  return OK;
}

void Delete(int port) {
  std::shared_ptr<PortSink> sink;
  Table& t = GetTable();
  {
    std::lock_guard lock(t.mutex);
    auto it = t.open.find(port);
    if (it == t.open.end()) return;
    sink = std::move(it->second);
    t.open.erase(it);
  }
  // The sink may be the last reference to a looper's queue; it is released outside the lock.
}

bool Exists(int port) {
  Table& t = GetTable();
  std::lock_guard lock(t.mutex);
  return t.open.count(port) != 0;
}

namespace {

std::shared_ptr<PortSink> SinkOf(int port) {
  Table& t = GetTable();
  std::lock_guard lock(t.mutex);
  auto it = t.open.find(port);
  return it == t.open.end() ? nullptr : it->second;
}

}  // namespace

status_t Send(int port, Message message) {
  std::shared_ptr<PortSink> sink = SinkOf(port);
  if (!sink) return ERR_NOT_FOUND;
  // Delivered outside the lock so that a sink may itself send or open ports.
  sink->Deliver(std::move(message));
  return OK;
}

status_t SendPending(int port, const std::shared_ptr<PendingMessage>& message) {
  std::shared_ptr<PortSink> sink = SinkOf(port);
  if (!sink) return ERR_NOT_FOUND;
  if (message->MarkQueued()) sink->DeliverPending(message);
  return OK;
}

}  // namespace os::ports
