// Presenter: sends damaged areas of one window's backing surface to the X server, through a
// MIT-SHM segment where the server can map it, through plain image requests otherwise.
#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <mutex>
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
  };
  void PresentShared(const Surface& surface, const Area& area);
  void PresentPlain(const Surface& surface, const Area& area);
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
  // A put from the segment the server may not have read yet: the next copy waits for it.
  bool m_inFlight = false;
  std::vector<uint32_t> m_band;
};

}  // namespace os::x11
