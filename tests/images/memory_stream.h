// MemoryStream: an in-memory StreamableIO for the image tests, which can hand out its bytes in
// small pieces and fail with an errno value where a test wants it to.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/streams.h"

namespace test {

class MemoryStream : public os::StreamableIO {
 public:
  explicit MemoryStream(std::vector<uint8_t> bytes, size_t chunk = SIZE_MAX, int failWith = 0)
      : m_bytes(std::move(bytes)), m_chunk(chunk), m_failWith(failWith) {}

  // Gives at most `chunk` bytes a call; at the end, 0, or -failWith when that is set.
  ssize_t Read(void* buffer, size_t size) override;
  ssize_t Write(const void* buffer, size_t size) override;

 private:
  std::vector<uint8_t> m_bytes;
  size_t m_pos = 0;
  size_t m_chunk;
  int m_failWith;
};

// PNG data of a width x height image made with cairo from premultiplied ARGB32 pixels; without
// `alpha` the PNG is written without an alpha channel.
std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& premultiplied, int width, int height,
                               bool alpha = true);

// The layout of a PNG written from raw samples: libpng's colour type and bit depth, a palette
// (colour type 3) of 0xRRGGBB entries, the tRNS chunk's data as libpng takes it (one alpha an
// entry for a palette, else the one transparent grey level or colour, as 16-bit samples), and
// whether the rows are interlaced (Adam7).
struct PngLayout {
  int colorType;
  int depth;
  std::vector<uint32_t> palette = {};
  std::vector<uint16_t> transparent = {};
  bool interlaced = false;
};

// PNG data made with libpng from rows of packed samples, as the layout has them in the file.
std::vector<uint8_t> EncodePngRows(const PngLayout& layout, int width,
                                   const std::vector<std::vector<uint8_t>>& rows);

}  // namespace test
