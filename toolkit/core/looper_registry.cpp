// The process-wide registry of loopers' queues.
#include "core/looper_registry.h"

#include <algorithm>
#include <mutex>

#include "core/loop_queue.h"

namespace os::looper_registry {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<LoopQueue>> queues;
};

// Never destroyed: loop threads that outlive main must still find it.
Registry& GetRegistry() {
  static Registry* registry = new Registry();
  return *registry;
}

}  // namespace

void Add(std::shared_ptr<LoopQueue> queue) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.queues.push_back(std::move(queue));
}

void Remove(const LoopQueue* queue) {
  std::shared_ptr<LoopQueue> removed;
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  auto it = std::find_if(r.queues.begin(), r.queues.end(),
                         [queue](const auto& q) { return q.get() == queue; });
  if (it == r.queues.end()) return;
  removed = std::move(*it);
  r.queues.erase(it);
}

std::vector<std::shared_ptr<LoopQueue>> Running() {
  std::vector<std::shared_ptr<LoopQueue>> running;
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  for (const auto& q : r.queues) {
    if (q->IsRunning()) running.push_back(q);
  }
  return running;
}

}  // namespace os::looper_registry
