// Tests of os::Bitmap: private memory, the shared table by handle, stale handles and Unshare,
// bogus arguments and concurrent use of the table.
#include "images/bitmap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "core/status.h"

namespace {

using os::Bitmap;
using os::errno_exception;

// The errno of the exception that making a Bitmap from `handle` throws; 0 when it does not throw.
int LookupError(int handle) {
  try {
    Bitmap b(handle);
    return 0;
  } catch (const errno_exception& e) {
    return e.error();
  }
}

TEST(Bitmap, PrivateMemoryIsClearedAndHasNoHandle) {
  Bitmap b(16, 9, os::CS_RGB32);
  EXPECT_EQ(b.GetBounds(), os::Rect(0, 0, 15, 8));
  EXPECT_EQ(b.GetSize(), os::IPoint(16, 9));
  EXPECT_EQ(b.GetBytesPerRow(), 64);
  EXPECT_EQ(b.GetColorSpace(), os::CS_RGB32);
  EXPECT_EQ(b.GetHandle(), -1);
  const uint8_t* p = b.LockRaster();
  for (int i = 0; i < 64 * 9; ++i) ASSERT_EQ(p[i], 0) << i;
  Bitmap empty(0, 0);
  EXPECT_EQ(empty.GetBounds(), os::Rect(0, 0, -1, -1));
}

TEST(Bitmap, SharedBitmapIsFoundByItsHandleWithTheSameMemory) {
  auto shared = std::make_unique<Bitmap>(4, 4, os::CS_RGBA32, os::BITMAP_SHARED);
  Bitmap other(4, 4, os::CS_RGBA32, os::BITMAP_SHARED);
  const int handle = shared->GetHandle();
  ASSERT_GT(handle, 0);
  EXPECT_NE(other.GetHandle(), handle);
  shared->LockRaster()[5] = 77;
  {
    Bitmap found(handle);
    EXPECT_EQ(found.GetHandle(), handle);
    EXPECT_EQ(found.GetSize(), os::IPoint(4, 4));
    EXPECT_EQ(found.LockRaster()[5], 77);
    found.LockRaster()[6] = 88;
  }
  EXPECT_EQ(shared->LockRaster()[6], 88);
  // The lookup alone keeps nothing alive: the table forgets the bitmap with its last object.
  shared.reset();
  EXPECT_EQ(LookupError(handle), ENOENT);
  EXPECT_EQ(LookupError(other.GetHandle()), 0);
}

TEST(Bitmap, UnshareWithdrawsTheHandleButKeepsTheMemory) {
  Bitmap shared(2, 2, os::CS_RGBA32, os::BITMAP_SHARED);
  const int handle = shared.GetHandle();
  Bitmap found(handle);
  shared.LockRaster()[0] = 9;
  Bitmap::Unshare(handle);
  EXPECT_EQ(LookupError(handle), ENOENT);
  EXPECT_EQ(shared.GetHandle(), -1);
  EXPECT_EQ(found.GetHandle(), -1);
  EXPECT_EQ(found.LockRaster()[0], 9);
  Bitmap::Unshare(handle);  // twice, or for a handle never given: nothing happens
  Bitmap::Unshare(-5);
  // A newer shared bitmap never gets the withdrawn handle.
  Bitmap newer(1, 1, os::CS_RGBA32, os::BITMAP_SHARED);
  EXPECT_NE(newer.GetHandle(), handle);
}

TEST(Bitmap, HandlesThatDesignateNothingThrowEnoent) {
  for (int handle : {0, -1, INT_MIN, INT_MAX, 123456789})
    EXPECT_EQ(LookupError(handle), ENOENT) << handle;
}

TEST(Bitmap, BogusSizesAndColourSpacesThrow) {
  struct Case {
    int w, h, cs;
  } cases[] = {{-1, 4, os::CS_RGBA32},     {4, -1, os::CS_RGBA32},        {40000, 1, os::CS_RGBA32},
               {1, INT_MAX, os::CS_RGB32}, {4, 4, os::CS_NO_COLOR_SPACE}, {4, 4, 3}};
  for (const Case& c : cases) {
    EXPECT_THROW(Bitmap(c.w, c.h, os::color_space(c.cs), os::BITMAP_SHARED), errno_exception)
        << c.w << "x" << c.h << " cs " << c.cs;
  }
}

TEST(Bitmap, TableSurvivesConcurrentUse) {
  constexpr int kThreads = 8, kRounds = 300;
  std::mutex mutex;
  std::condition_variable cv;
  int finished = 0;
  std::vector<int> seen[kThreads];
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        Bitmap mine(3, 3, os::CS_RGBA32, os::BITMAP_SHARED);
        const int handle = mine.GetHandle();
        seen[t].push_back(handle);
        // Lookups race with other threads' deletions and Unshare calls (which may hit this
        // thread's handle too): finding it or ENOENT are both fine, anything else is not.
        for (int h : {handle, handle - 1}) {
          const int error = LookupError(h);
          if (error != 0 && error != ENOENT) ADD_FAILURE() << "error " << error;
        }
        if (i % 3 == 0) Bitmap::Unshare(handle - 2);
      }
      std::lock_guard lock(mutex);
      ++finished;
      cv.notify_all();
    });
  }
  std::unique_lock lock(mutex);
  const bool done =
      cv.wait_for(lock, std::chrono::seconds(60), [&] { return finished == kThreads; });
  lock.unlock();
  if (!done) {
    for (auto& th : threads) th.detach();
    FAIL() << "bitmap table deadlocked";
  }
  for (auto& th : threads) th.join();
  for (const auto& handles : seen)
    for (int handle : handles) ASSERT_EQ(LookupError(handle), ENOENT) << handle;
}

}  // namespace
