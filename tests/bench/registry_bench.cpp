// A backend's registry under a storm of title changes: one listed window's new title published to
// a receiver whose previous notification still waits in its queue, so that the change merges into
// it, as it does while the receiver's wake-up is held (core/wake_hold.h); and the same for a
// receiver that takes each notification before the next change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backends/registry/listed_window.h"
#include "core/loop_queue.h"
#include "core/messenger.h"
#include "core/ports.h"
#include "platform/remote_events.h"
#include "platform/window_notification.h"

namespace {

// A window listed with one receiver, whose queue is left alone or emptied after each change.
class Listed {
 public:
  Listed() {
    m_port = os::ports::Create(std::make_shared<os::LoopQueueSink>(m_queue));
    m_monitor = os::remote_events::AddMonitor(os::WINDOW_REGISTRY_EVENT, os::Messenger(m_port), 1);
    m_view.title = "a title";
    m_view.application = "bench.app";
    m_view.desktopMask = 1;
    m_view.monitors = {"HEADLESS-1"};
    m_window = std::make_unique<os::registry::ListedWindow>("window", 2000, m_view);
  }
  ~Listed() {
    m_window.reset();
    os::remote_events::RemoveMonitor(m_monitor);
    os::ports::Delete(m_port);
    m_queue->Close();
  }

  void Retitle(int n) {
    m_view.title = "title number " + std::to_string(n);
    m_window->Show(m_view);
  }
  void Take() {
    os::LoopQueue::Entry entry;
    while (m_queue->Pop(&entry, false)) benchmark::DoNotOptimize(entry.message);
  }

 private:
  std::shared_ptr<os::LoopQueue> m_queue = std::make_shared<os::LoopQueue>();
  int m_port = 0;
  int m_monitor = 0;
  os::registry::WindowView m_view;
  std::unique_ptr<os::registry::ListedWindow> m_window;
};

void BM_TitleMergedIntoWaitingNotification(benchmark::State& state) {
  Listed listed;
  int n = 0;
  for (auto _ : state) listed.Retitle(++n);
}
BENCHMARK(BM_TitleMergedIntoWaitingNotification);

void BM_TitleTakenEachTime(benchmark::State& state) {
  Listed listed;
  int n = 0;
  for (auto _ : state) {
    listed.Retitle(++n);
    listed.Take();
  }
}
BENCHMARK(BM_TitleTakenEachTime);

}  // namespace

BENCHMARK_MAIN();
