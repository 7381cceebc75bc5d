// Transfer of backing-surface areas to X windows (MIT-SHM or plain image requests).
#include "backends/x11/display/presenter.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "backends/x11/protocol/x_connection.h"
#include "render/pixel_rect.h"
#include "render/surface.h"

namespace os::x11 {

Presenter::Presenter(XConnection& x, xcb_window_t window, bool shared)
    : m_x(x), m_window(window), m_gc(xcb_generate_id(x.get())), m_shared(shared) {
  const uint32_t noExposures = 0;
  xcb_create_gc(x.get(), m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

Presenter::~Presenter() {
  std::lock_guard<std::mutex> hold(m_lock);
  ReleaseSegment();
  if (m_fence) xcb_discard_reply(m_x.get(), *m_fence);
  xcb_free_gc(m_x.get(), m_gc);
}

void Presenter::Present(const Surface& surface, const Rect& area) {
  if (!area.IsValid()) return;
  // Clamp before converting: a far-out or infinite float must not overflow an int.
  auto pixel = [](float v, bool up) {
    const float c = std::clamp(v, -1.0f, 40000.0f);
    return static_cast<int>(up ? std::ceil(c) : std::floor(c));
  };
  // The device pixels of the logical ones the area touches.
  const PixelRect device = ToDevice(PixelRect{pixel(area.left, false), pixel(area.top, false),
                                              pixel(area.right, true), pixel(area.bottom, true)},
                                    surface.Scale());
  const int x0 = std::max(0, device.left);
  const int y0 = std::max(0, device.top);
  const int x1 = std::min(surface.Width() - 1, device.right);
  const int y1 = std::min(surface.Height() - 1, device.bottom);
  if (x0 > x1 || y0 > y1) return;
  const Area clipped{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_shared && EnsureSegment(surface.Width(), surface.Height())) {
    PresentShared(surface, clipped);
  } else {
    PresentPlain(surface, clipped);
  }
  m_x.Flush();
}

void Presenter::CopyRows(const Surface& surface, const Area& a, uint32_t* to, int toStride) const {
  for (int y = 0; y < a.height; ++y) {
    const uint32_t* from = surface.Row(a.y + y) + a.x;
    uint32_t* row = to + static_cast<size_t>(y) * toStride;
    if (m_x.Format().swapBytes) {
      for (int x = 0; x < a.width; ++x) row[x] = __builtin_bswap32(from[x]);
    } else {
      std::memcpy(row, from, static_cast<size_t>(a.width) * 4);
    }
  }
}

void Presenter::PresentShared(const Surface& surface, const Area& a) {
  // The server reads the segment when it handles the put; the fence sent after it says it has.
  // Areas apart (buttons repainted across a row) go out one after the other without waiting, and
  // so does the next frame's copy over the same area once the fence's reply is in: a round trip
  // of its own would hold the painting thread for as long as a busy server takes to answer.
  const bool meets = std::any_of(m_unconfirmed.begin(), m_unconfirmed.end(),
                                 [&a](const Area& put) { return put.Meets(a); });
  if (meets || m_unconfirmed.size() >= MAX_UNCONFIRMED_PUTS) {
    AwaitFence();
    m_unconfirmed.clear();
  }
  CopyRows(surface, a, m_pixels + static_cast<size_t>(a.y) * m_segmentWidth + a.x, m_segmentWidth);
  xcb_shm_put_image(m_x.get(), m_window, m_gc, m_segmentWidth, m_segmentHeight, a.x, a.y, a.width,
                    a.height, a.x, a.y, m_x.Format().depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment,
                    0);
  m_unconfirmed.push_back(a);
  SendFence();
}

void Presenter::SendFence() {
  // The newer fence's reply comes after the older one's, so the older one says nothing more.
  if (m_fence) xcb_discard_reply(m_x.get(), *m_fence);
  m_fence = xcb_get_input_focus(m_x.get()).sequence;
}

void Presenter::AwaitFence() {
  if (!m_fence) return;
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  if (!xcb_poll_for_reply(m_x.get(), *m_fence, &reply, &error)) {
    reply = xcb_wait_for_reply(m_x.get(), *m_fence, &error);
  }
  std::free(reply);
  std::free(error);
  m_fence.reset();
  m_x.CheckAlive();
}

void Presenter::PresentPlain(const Surface& surface, const Area& a) {
  // Split the area into bands of rows that each fit one request.
  const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(m_x.get())) * 4;
  const size_t rowBytes = static_cast<size_t>(a.width) * 4;
  const int rowsPerPut = static_cast<int>(std::max<size_t>(1, (maxBytes - 64) / rowBytes));
  for (int top = 0; top < a.height; top += rowsPerPut) {
    const Area band{a.x, a.y + top, a.width, std::min(rowsPerPut, a.height - top)};
    m_band.resize(static_cast<size_t>(band.width) * band.height);
    CopyRows(surface, band, m_band.data(), band.width);
    xcb_put_image(m_x.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc, band.width, band.height,
                  band.x, band.y, 0, m_x.Format().depth, static_cast<uint32_t>(m_band.size() * 4),
                  reinterpret_cast<const uint8_t*>(m_band.data()));
  }
}

bool Presenter::EnsureSegment(int width, int height) {
  if (m_pixels && width == m_segmentWidth && height <= m_segmentHeight) return true;
  ReleaseSegment();
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  int fd = memfd_create("os-x11-surface", MFD_CLOEXEC);
  if (fd < 0) return m_shared = false;
  void* pixels = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (pixels == MAP_FAILED) {
    close(fd);
    return m_shared = false;
  }
  // xcb takes the descriptor and closes it once sent; a refusal (a remote server) means
  // plain requests from now on.
  const xcb_shm_seg_t segment = xcb_generate_id(m_x.get());
  xcb_generic_error_t* error =
      xcb_request_check(m_x.get(), xcb_shm_attach_fd_checked(m_x.get(), segment, fd, 1));
  if (error) {
    std::free(error);
    munmap(pixels, bytes);
    return m_shared = false;
  }
  m_segment = segment;
  m_pixels = static_cast<uint32_t*>(pixels);
  m_segmentWidth = width;
  m_segmentHeight = height;
  return true;
}

void Presenter::ReleaseSegment() {
  if (!m_pixels) return;
  xcb_shm_detach(m_x.get(), m_segment);
  munmap(m_pixels, static_cast<size_t>(m_segmentWidth) * m_segmentHeight * 4);
  m_pixels = nullptr;
  m_segmentWidth = m_segmentHeight = 0;
  m_unconfirmed.clear();
}

}  // namespace os::x11
