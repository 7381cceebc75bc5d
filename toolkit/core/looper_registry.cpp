// The process-wide registry of loopers' queues.
#include "core/looper_registry.h"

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
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.queues, [queue](const auto& q) { return q.get() == queue; });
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
