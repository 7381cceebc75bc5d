// Double-buffered shared memory for one window's pixels.
#include "backends/wayland/display/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/status.h"
#include "core/translation.h"
#include "render/surface.h"

namespace os::wayland {
namespace {

// Copies a window's pixels into one of two shared buffers and hands it over for commit. Write
// picks a buffer that is not held, allocating it on first use, and TakeForCommit marks it held
// until the compositor's release event reaches Released. Both buffers collect the damage of a
// Write, so the one passed over catches up when its turn comes.
void on_release(void* data, wl_buffer* buffer) {
  static_cast<ShmBuffers*>(data)->Released(buffer);
}

const wl_buffer_listener buffer_listener = {on_release};

}  // namespace

ShmBuffers::ShmBuffers(wl_shm* shm, std::function<void()> released)
    : m_shm(shm), m_released(std::move(released)) {}

ShmBuffers::~ShmBuffers() {
  for (Buffer& b : m_buffers) Free(b);
}

void ShmBuffers::Free(Buffer& b) {
  // The compositor keeps its own mapping of a buffer it still shows.
  if (b.buffer) wl_buffer_destroy(b.buffer);
  if (b.pixels) munmap(b.pixels, b.bytes);
  b = Buffer{};
}

void ShmBuffers::Allocate(Buffer& b) {
  const int stride = m_width * 4;
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(m_height);
  const int fd = memfd_create("os-wayland-buffer", MFD_CLOEXEC);
  if (fd < 0) throw errno_exception(tr("cannot create a shared buffer"), errno);
  void* pixels = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (pixels == MAP_FAILED) {
    // Saved because close may overwrite errno; it is ftruncate's error if that failed, since mmap
    // is then skipped.
    const int error = errno;
    close(fd);
    throw errno_exception(tr("cannot map a shared buffer"), error);
  }
  wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, static_cast<int32_t>(bytes));
  b.buffer = wl_shm_pool_create_buffer(pool, 0, m_width, m_height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_buffer_add_listener(b.buffer, &buffer_listener, this);
  // The buffer keeps the pool's memory alive and the mapping outlasts the descriptor, so neither
  // handle is needed further.
  wl_shm_pool_destroy(pool);
  close(fd);
  b.pixels = static_cast<uint32_t*>(pixels);
  b.bytes = bytes;
  b.held = false;
  // Fresh memory holds nothing of the surface, so the first write copies it whole, however small
  // the area passed in.
  b.stale = PixelArea::All(m_width, m_height);
}

bool ShmBuffers::Write(const Surface& surface, const PixelArea& area) {
  // An empty surface counts as done and leaves the buffers as they were.
  if (surface.Width() <= 0 || surface.Height() <= 0) return true;
  if (surface.Width() != m_width || surface.Height() != m_height) {
    for (Buffer& b : m_buffers) Free(b);
    m_width = surface.Width();
    m_height = surface.Height();
    m_written = m_front = -1;
  }
  for (Buffer& b : m_buffers) b.stale = b.stale | area;
  // A buffer written but not yet committed is written again, so older and newer damage go out
  // together.
  int target = m_written;
  if (target < 0) {
    // Prefer the buffer not shown last: the compositor gives that one back first.
    for (int i : {m_front == 0 ? 1 : 0, m_front == 0 ? 0 : 1}) {
      if (!m_buffers[static_cast<size_t>(i)].held) {
        target = i;
        break;
      }
    }
  }
  if (target < 0) return false;
  Buffer& b = m_buffers[static_cast<size_t>(target)];
  if (!b.buffer) Allocate(b);
  const PixelArea copy = b.stale.Clip(m_width, m_height);
  for (int y = copy.y0; y <= copy.y1 && !copy.Empty(); ++y) {
    std::memcpy(b.pixels + static_cast<size_t>(y) * m_width + copy.x0, surface.Row(y) + copy.x0,
                static_cast<size_t>(copy.Width()) * 4);
  }
  b.stale = PixelArea{};
  m_written = target;
  return true;
}

wl_buffer* ShmBuffers::TakeForCommit() {
  if (m_written < 0) return nullptr;
  Buffer& b = m_buffers[static_cast<size_t>(m_written)];
  b.held = true;
  m_front = m_written;
  m_written = -1;
  return b.buffer;
}

void ShmBuffers::Released(wl_buffer* buffer) {
  for (Buffer& b : m_buffers) {
    if (b.buffer == buffer) b.held = false;
  }
  // Runs after the flag is cleared, so a Write that follows from it can find the buffer free.
  if (m_released) m_released();
}

}  // namespace os::wayland
