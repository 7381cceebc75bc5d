// DecodePng: feeds a StreamableIO to libpng, checking the image header on the way so that a
// hostile size is refused before anything is allocated for it.
#include "images/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/status.h"
#include "images/image_limits.h"
#include "render/pixel_ops.h"
#include "storage/streams.h"

namespace os {

namespace {

// The PNG signature, then the first chunk, which must be IHDR: length, type, width, height.
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kHeaderBytes = 24;
// More compressed data than any picture of kMaxImageSide needs: a stream that never ends (or one
// padded with endless ancillary chunks) stops here.
constexpr uint64_t kMaxStreamBytes = 256ull << 20;

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

class PngReader {
 public:
  explicit PngReader(StreamableIO& stream) : m_stream(stream) {}

  // Why reading stopped, when it was the stream or the header check and not the PNG decoder.
  const std::string& Failure() const { return m_failure; }
  int Error() const { return m_error; }

  // Reads exactly `length` bytes; false (with the reason kept) when that cannot be done.
  bool Read(unsigned char* data, size_t length) {
    while (length > 0) {
      if (m_total >= kMaxStreamBytes) return Fail("more than 256 MiB of data", EFBIG);
      const ssize_t n = m_stream.Read(data, length);
      if (n < 0) return Fail(std::string("read failed: ") + std::strerror(int(-n)), int(-n));
      if (n == 0) return Fail("the data ends early (truncated)", EINVAL);
      if (size_t(n) > length) return Fail("the stream returned more than was asked", EIO);
      Remember(data, size_t(n));
      data += n;
      length -= size_t(n);
    }
    return CheckHeader();
  }

 private:
  bool Fail(std::string why, int error) {
    m_failure = std::move(why);
    m_error = error;
    return false;
  }

  void Remember(const unsigned char* data, size_t n) {
    if (m_total < kHeaderBytes) {
      const size_t keep = std::min(n, size_t(kHeaderBytes - m_total));
      std::memcpy(m_header + m_total, data, keep);
    }
    m_total += n;
  }

  // The signature is judged as soon as it is there, the size once the IHDR data is.
  bool CheckHeader() {
    if (!m_signatureChecked && m_total >= sizeof(kSignature)) {
      m_signatureChecked = true;
      if (std::memcmp(m_header, kSignature, sizeof(kSignature)) != 0) {
        return Fail("not a PNG image (bad signature)", EINVAL);
      }
    }
    if (m_sizeChecked || m_total < kHeaderBytes) return true;
    m_sizeChecked = true;
    if (std::memcmp(m_header + 12, "IHDR", 4) != 0) return Fail("no IHDR header chunk", EINVAL);
    const uint32_t width = BigEndian32(m_header + 16), height = BigEndian32(m_header + 20);
    if (width > uint32_t(kMaxImageSide) || height > uint32_t(kMaxImageSide)) {
      return Fail("a " + std::to_string(width) + " x " + std::to_string(height) +
                      " image is larger than " + std::to_string(kMaxImageSide) + " pixels a side",
                  EFBIG);
    }
    return true;
  }

  StreamableIO& m_stream;
  unsigned char m_header[kHeaderBytes] = {};
  uint64_t m_total = 0;
  bool m_signatureChecked = false;
  bool m_sizeChecked = false;
  std::string m_failure;
  int m_error = 0;
};

// What libpng's callbacks reach: the reader, and libpng's own complaint when it gives up.
struct Decoding {
  PngReader reader;
  char complaint[160] = {};
};

void ReadData(png_structp png, png_bytep data, size_t length) {
  auto* decoding = static_cast<Decoding*>(png_get_io_ptr(png));
  // The reader keeps why it stopped; libpng's error path only has to end the decoding. No
  // exception may pass through libpng's frames, so one from the stream ends it as well.
  bool got = false;
  try {
    got = decoding->reader.Read(data, length);
  } catch (...) {
  }
  if (!got) png_error(png, "reading stopped");
}

void OnError(png_structp png, png_const_charp message) {
  auto* decoding = static_cast<Decoding*>(png_get_error_ptr(png));
  std::snprintf(decoding->complaint, sizeof decoding->complaint, "%s", message);
  png_longjmp(png, 1);
}

// Damaged ancillary chunks are skipped, as libpng does by default, without a word on stderr.
void OnWarning(png_structp, png_const_charp) {}

struct ReadStructRelease {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadStructRelease() { png_destroy_read_struct(&png, &info, nullptr); }
};

// libpng's part. An error returns here through longjmp, past libpng's frames and the callbacks
// above, none of which holds anything with a destructor; what outlives a failure (the bitmap,
// the row table) belongs to the caller. False when libpng gave up.
bool ReadImage(png_structp png, png_infop info, std::unique_ptr<Bitmap>& bitmap,
               std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // Whatever the PNG holds becomes 8-bit RGBA: palettes and grey levels expanded, a
  // transparent colour turned into alpha, 16-bit channels cut to their high byte.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  png_set_interlace_handling(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4) {
    png_error(png, "unexpected pixel layout");
  }
  const int width = int(png_get_image_width(png, info));
  const int height = int(png_get_image_height(png, info));
  bitmap = std::make_unique<Bitmap>(width, height, CS_RGBA32);
  rows.resize(size_t(height));
  for (int y = 0; y < height; ++y) {
    rows[size_t(y)] = bitmap->LockRaster() + size_t(y) * size_t(bitmap->GetBytesPerRow());
  }
  png_read_image(png, rows.data());
  // The chunks after the pixels up to the end: data cut short there is damaged too.
  png_read_end(png, info);
  return true;
}

// R, G, B, A bytes into the toolkit's 0xAARRGGBB words. A translucent pixel takes the value it
// keeps through premultiplied 8-bit pixels, as every picture that cairo renders or scales does:
// a PNG icon reads the same whether it is decoded here or rendered and fitted through cairo.
void ToPixels(Bitmap& bitmap) {
  const IPoint size = bitmap.GetSize();
  for (int y = 0; y < size.y; ++y) {
    uint8_t* row = bitmap.LockRaster() + size_t(y) * size_t(bitmap.GetBytesPerRow());
    for (int x = 0; x < size.x; ++x) {
      const uint8_t* rgba = row + size_t(x) * 4;
      const uint32_t p =
          uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
      const uint32_t value = pixel::Unpremultiply(pixel::Premultiply(p));
      std::memcpy(row + size_t(x) * 4, &value, sizeof value);
    }
  }
}

}  // namespace

std::unique_ptr<Bitmap> DecodePng(StreamableIO& stream) {
  Decoding decoding{PngReader(stream)};
  ReadStructRelease read;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoding, &OnError, &OnWarning);
  if (read.png) read.info = png_create_info_struct(read.png);
  if (!read.png || !read.info) {
    throw errno_exception("cannot decode PNG image: out of memory", ENOMEM);
  }
  png_set_read_fn(read.png, &decoding, &ReadData);
  std::unique_ptr<Bitmap> bitmap;
  std::vector<png_bytep> rows;
  const bool complete = ReadImage(read.png, read.info, bitmap, rows);
  if (!decoding.reader.Failure().empty()) {
    throw errno_exception("cannot decode PNG image: " + decoding.reader.Failure(),
                          decoding.reader.Error());
  }
  if (!complete) {
    throw errno_exception(
        std::string("cannot decode PNG image: the data is corrupt (") + decoding.complaint + ")",
        EINVAL);
  }
  ToPixels(*bitmap);
  return bitmap;
}

}  // namespace os
