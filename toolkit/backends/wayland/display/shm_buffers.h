// ShmBuffers: the two shared-memory buffers of one window. Pixels are copied into a buffer the
// compositor does not hold, and only the areas that buffer has not seen yet: the damage since it
// was last written, kept per buffer.
//
// Threads: used under the connection's lock, by the window's thread (Write) and the reader
// (releases).
#pragma once

#include <wayland-client.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "backends/wayland/display/pixel_area.h"

namespace os {
class Surface;
}

namespace os::wayland {

class ShmBuffers {
 public:
  // `released` runs on the reader when the compositor gives a buffer back.
  ShmBuffers(wl_shm* shm, std::function<void()> released);
  ~ShmBuffers();
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  // Copies `area` of `surface`, with what the chosen buffer missed before, into a buffer the
  // compositor does not hold (the one written since the last commit, if any). False when both
  // are held: the caller presents the area again once one comes back. A surface of another size
  // than before starts two new buffers. Throws errno_exception when memory cannot be had.
  bool Write(const Surface& surface, const PixelArea& area);
  // The buffer written since the last commit, to be attached now (it is held from then on);
  // null when there is none.
  wl_buffer* TakeForCommit();
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  // For the release listener.
  void Released(wl_buffer* buffer);

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    uint32_t* pixels = nullptr;
    size_t bytes = 0;
    bool held = false;
    PixelArea stale;
  };
  void Allocate(Buffer& b);
  void Free(Buffer& b);

  wl_shm* const m_shm;
  const std::function<void()> m_released;
  std::array<Buffer, 2> m_buffers;
  int m_width = 0;
  int m_height = 0;
  int m_written = -1;  // the buffer written since the last commit
  int m_front = -1;    // the buffer committed last
};

}  // namespace os::wayland
