// Posts in a batch: queued in order and delivered to a waiting loop once the batch ends; a batch
// holds back only its own thread's posts; steps left to its end run there, once a key.
#include "core/post_batch.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/loop_queue.h"

namespace {

using os::LoopQueue;
using os::Message;
using os::PostBatch;

constexpr auto kWatchdog = std::chrono::seconds(10);

// Takes `count` messages from the queue as a loop does, waiting for each.
std::future<std::vector<int>> Take(const std::shared_ptr<LoopQueue>& queue, int count) {
  return std::async(std::launch::async, [queue, count] {
    std::vector<int> codes;
    LoopQueue::Entry entry;
    while (int(codes.size()) < count && queue->Pop(&entry, true)) {
      codes.push_back(entry.message.GetCode());
    }
    return codes;
  });
}

TEST(PostBatchTest, AWaitingLoopGetsTheBatchInOrderOnceItEnds) {
  auto queue = std::make_shared<LoopQueue>();
  std::future<std::vector<int>> taken = Take(queue, 4);
  {
    const PostBatch batch;
    {
      const PostBatch inner;  // joins the outer one
      queue->Post(Message(1));
    }
    queue->Post(Message(2));
    queue->Post(Message(3));
  }
  queue->Post(Message(4));  // no batch: as always
  ASSERT_EQ(taken.wait_for(kWatchdog), std::future_status::ready) << "the loop was never woken";
  EXPECT_EQ(taken.get(), (std::vector<int>{1, 2, 3, 4}));
  queue->Close();
}

TEST(PostBatchTest, HoldsBackOnlyItsOwnThreadsPosts) {
  auto queue = std::make_shared<LoopQueue>();
  std::future<std::vector<int>> taken = Take(queue, 1);
  const PostBatch batch;
  std::thread([&] { queue->Post(Message(7)); }).join();
  ASSERT_EQ(taken.wait_for(kWatchdog), std::future_status::ready)
      << "another thread's post waited for this thread's batch";
  EXPECT_EQ(taken.get(), std::vector<int>{7});
  queue->Close();
}

// Steps given under one key run once, the first one given, when the outermost batch ends; without
// a batch a step runs at once.
TEST(PostBatchTest, RunsTheStepsLeftToItsEndOnceAKey) {
  std::vector<std::string> ran;
  const int flushKey = 0;
  const int otherKey = 0;
  {
    const PostBatch batch;
    PostBatch::AtEnd(&flushKey, [&] { ran.push_back("flush"); });
    {
      const PostBatch inner;  // joins the outer one
      PostBatch::AtEnd(&flushKey, [&] { ran.push_back("flush again"); });
      PostBatch::AtEnd(&otherKey, [&] { ran.push_back("other"); });
    }
    EXPECT_TRUE(ran.empty()) << "a step ran before the outermost batch ended";
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"flush", "other"}));
  PostBatch::AtEnd(&flushKey, [&] { ran.push_back("unbatched"); });
  EXPECT_EQ(ran.back(), "unbatched");
}

}  // namespace
