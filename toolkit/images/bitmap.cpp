// os::Bitmap: pixel memory and the process-wide table that names shared bitmaps by handle.
#include "images/bitmap.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/status.h"
#include "images/nearest_picture.h"

namespace os {

// The pixel memory several Bitmap objects may share. A shared block is entered in the table
// under its handle; the table holds it weakly, so the block dies with its last Bitmap.
struct Bitmap::Pixels {
  struct Table {
    std::mutex mutex;
    std::unordered_map<int, std::weak_ptr<Pixels>> entries;
    int lastHandle = 0;
  };
  // Never destroyed: a Bitmap in some static object may outlive every other static.
  static Table& Shared() {
    static Table* table = new Table;
    return *table;
  }

  Pixels(int w, int h, color_space space)
      : width(w), height(h), cs(space), memory(new uint32_t[size_t(w) * size_t(h)]()) {}
  ~Pixels() {
    if (handle.load() < 0) return;
    Table& table = Shared();
    std::lock_guard lock(table.mutex);
    // Unshare may have withdrawn the handle meanwhile; it is read again under the lock.
    if (handle.load() >= 0) table.entries.erase(handle.load());
  }

  const int width;
  const int height;
  const color_space cs;
  const std::unique_ptr<uint32_t[]> memory;
  std::atomic<int> handle{-1};  // written under the table's mutex
  std::vector<std::shared_ptr<const Bitmap>> finer;
};

Bitmap::Bitmap(int width, int height, color_space cs, uint32_t flags) {
  // The same bound as the backing surfaces: anything beyond is a bogus request, not an image.
  constexpr int kMaxSide = 32767;
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
    throw errno_exception("bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                              " is out of range",
                          EINVAL);
  }
  if (cs != CS_RGB32 && cs != CS_RGBA32) {
    throw errno_exception("bitmap colour space " + std::to_string(cs) + " is not supported",
                          EINVAL);
  }
  m_pixels = std::make_shared<Pixels>(width, height, cs);
  if (!(flags & BITMAP_SHARED)) return;
  Pixels::Table& table = Pixels::Shared();
  std::lock_guard lock(table.mutex);
  // Handles count up and are not reused while a bitmap holds them, so a stale handle never
  // designates a newer bitmap by accident.
  int handle = table.lastHandle;
  do {
    handle = handle == INT32_MAX ? 1 : handle + 1;
  } while (table.entries.count(handle));
  table.lastHandle = handle;
  table.entries[handle] = m_pixels;
  m_pixels->handle = handle;
}

Bitmap::Bitmap(int handle) {
  Pixels::Table& table = Pixels::Shared();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(handle);
  if (it != table.entries.end()) m_pixels = it->second.lock();
  if (!m_pixels) {
    throw errno_exception("no shared bitmap has handle " + std::to_string(handle), ENOENT);
  }
}

Bitmap::~Bitmap() = default;

Rect Bitmap::GetBounds() const {
  return Rect(0.0f, 0.0f, float(m_pixels->width - 1), float(m_pixels->height - 1));
}

IPoint Bitmap::GetSize() const {
  return {m_pixels->width, m_pixels->height};
}

color_space Bitmap::GetColorSpace() const {
  return m_pixels->cs;
}

int Bitmap::GetBytesPerRow() const {
  return m_pixels->width * 4;
}

uint8_t* Bitmap::LockRaster() {
  return reinterpret_cast<uint8_t*>(m_pixels->memory.get());
}

const uint8_t* Bitmap::LockRaster() const {
  return reinterpret_cast<const uint8_t*>(m_pixels->memory.get());
}

int Bitmap::GetHandle() const {
  return m_pixels->handle.load();
}

void Bitmap::Unshare(int handle) {
  Pixels::Table& table = Pixels::Shared();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(handle);
  if (it == table.entries.end()) return;
  if (auto pixels = it->second.lock()) pixels->handle = -1;
  table.entries.erase(it);
}

void Bitmap::SetFiner(std::vector<std::shared_ptr<const Bitmap>> finer) {
  std::erase(finer, nullptr);
  m_pixels->finer = std::move(finer);
}

const std::vector<std::shared_ptr<const Bitmap>>& Bitmap::GetFiner() const {
  return m_pixels->finer;
}

const Bitmap& Bitmap::Nearest(int width, int height) const {
  const Bitmap* best = this;
  const auto size = [](const Bitmap& b) {
    return PictureSize{b.m_pixels->width, b.m_pixels->height};
  };
  for (const std::shared_ptr<const Bitmap>& finer : m_pixels->finer) {
    if (suits_better(size(*finer), size(*best), PictureSize{width, height})) best = finer.get();
  }
  return *best;
}

}  // namespace os
