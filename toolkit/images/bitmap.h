// os::Bitmap: a block of pixel memory, private or shared across the process under a handle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry.h"

namespace os {

// Colour spaces. Both 32-bit spaces hold non-premultiplied pixels in the same memory layout (one
// native-endian 0xAARRGGBB word a pixel, so B, G, R, A in memory on little-endian machines): a copy
// from one into the other is lossless. CS_RGB32 marks an image whose alpha is meant to be used as
// is, CS_RGBA32 one whose alpha was given explicitly; both draw the same.
enum color_space {
  CS_NO_COLOR_SPACE = 0,
  CS_RGB32 = 1,
  CS_RGBA32 = 2,
};

// Bitmap flags.
inline constexpr uint32_t BITMAP_SHARED = 0x01;  // the pixel memory gets a process-wide handle

class Bitmap {
 public:
  // New pixel memory, cleared to transparent black. With BITMAP_SHARED it is entered in the
  // process's table of shared bitmaps; GetHandle() then names it.
  Bitmap(int width, int height, color_space cs = CS_RGBA32, uint32_t flags = 0);
  // The shared bitmap a handle designates; throws errno_exception (ENOENT) when it designates none.
  explicit Bitmap(int handle);
  ~Bitmap();  // a shared bitmap leaves the table with the last Bitmap made on it
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Inclusive bounds: a 16 x 16 bitmap has bounds (0, 0, 15, 15).
  Rect GetBounds() const;
  IPoint GetSize() const;
  color_space GetColorSpace() const;
  int GetBytesPerRow() const;
  // The pixel memory: GetBytesPerRow() bytes per row, rows top to bottom.
  uint8_t* LockRaster();
  const uint8_t* LockRaster() const;
  void UnlockRaster() {}
  // -1 for a private bitmap.
  int GetHandle() const;

  // Finer pictures: the same picture at more pixels (a 48 x 48 and a 96 x 96 icon beside the
  // 24 x 24 one), which a surface of a larger scale draws from instead of enlarging this one.
  // Shared by every Bitmap made on the same pixels (a shared bitmap's handle carries them); set
  // them before the bitmap is shared or drawn.
  void SetFiner(std::vector<std::shared_ptr<const Bitmap>> finer);
  const std::vector<std::shared_ptr<const Bitmap>>& GetFiner() const;
  // Of this picture and its finer ones: the smallest with at least `width` x `height` pixels,
  // else the largest.
  const Bitmap& Nearest(int width, int height) const;

  // Withdraws a shared bitmap's handle from the table: later Bitmap(handle) calls throw, while
  // Bitmap objects already made on it keep their memory.
  static void Unshare(int handle);

 private:
  struct Pixels;
  std::shared_ptr<Pixels> m_pixels;
};

}  // namespace os
