// Presenter: sends damaged areas of one window's backing surface to the X server, through a
// MIT-SHM segment where the server can map it, through plain image requests otherwise.
#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "core/geometry.h"

namespace os {
class Surface;
}

namespace os::x11 {

class XConnection;

class Presenter {
 public:
  // `shared` says whether the server offers MIT-SHM 1.2 (segments passed as file descriptors);
  // when attaching a segment fails anyway, this presenter falls back to plain requests.
  Presenter(XConnection& x, xcb_window_t window, bool shared);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Copies `area` (logical window coordinates: the device pixels of the logical pixels it
  // touches at the surface's scale, clipped to the surface) to the window and flushes.
  void Present(const Surface& surface, const Rect& area);

  // True while damaged areas travel through a shared segment (for tests and diagnostics).
  bool UsesSharedMemory() const { return m_shared; }

 private:
  struct Area {
    int x, y, width, height;
    bool Meets(const Area& o) const {
      return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
  };
  // Puts that the server may not have read yet are remembered up to this many; beyond, the next
  // copy waits for all of them.
  static constexpr size_t MAX_UNCONFIRMED_PUTS = 32;
  void PresentShared(const Surface& surface, const Area& area);
  void PresentPlain(const Surface& surface, const Area& area);
  // A fence is a request sent after the latest put: once its reply is in, the server has read
  // every put before it. Only the latest is kept; earlier ones are dropped unread.
  void SendFence();
  // Returns once the server has read every put so far: at once when the fence's reply came in
  // already, which a put a frame after the last one finds nearly always.
  void AwaitFence();
  bool EnsureSegment(int width, int height);
  void ReleaseSegment();
  void CopyRows(const Surface& surface, const Area& area, uint32_t* to, int toStride) const;

  XConnection& m_x;
  xcb_window_t m_window;
  xcb_gcontext_t m_gc;
  std::mutex m_lock;
  bool m_shared;
  xcb_shm_seg_t m_segment = 0;
  uint32_t* m_pixels = nullptr;
  int m_segmentWidth = 0;
  int m_segmentHeight = 0;
  // The areas of puts from the segment the server may not have read yet: a copy into one of
  // them waits for the fence, a copy elsewhere in the segment does not.
  std::vector<Area> m_unconfirmed;
  std::optional<unsigned int> m_fence;
  std::vector<uint32_t> m_band;
};

}  // namespace os::x11
