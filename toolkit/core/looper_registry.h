// The process-wide registry of loopers' queues, for Looper::SyncAll and the end of
// Application::Run.
#pragma once

#include <memory>
#include <vector>

namespace os {

class LoopQueue;

namespace looper_registry {

void Add(std::shared_ptr<LoopQueue> queue);
void Remove(const LoopQueue* queue);
// The queues whose loops run now.
std::vector<std::shared_ptr<LoopQueue>> Running();

}  // namespace looper_registry
}  // namespace os
