// DecodePng: feeds a StreamableIO to cairo's PNG reader, checking the image header on the way
// so that a hostile size is refused before anything is allocated for it.
#include "images/png_decoder.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/status.h"
#include "images/cairo_bitmap.h"
#include "images/image_limits.h"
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

  static cairo_status_t Callback(void* closure, unsigned char* data, unsigned int length) {
    return static_cast<PngReader*>(closure)->Read(data, length) ? CAIRO_STATUS_SUCCESS
                                                                : CAIRO_STATUS_READ_ERROR;
  }

  // Why reading stopped, when it was the stream or the header check and not the PNG decoder.
  const std::string& Failure() const { return m_failure; }
  int Error() const { return m_error; }

 private:
  bool Fail(std::string why, int error) {
    m_failure = std::move(why);
    m_error = error;
    return false;
  }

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

}  // namespace

std::unique_ptr<Bitmap> DecodePng(StreamableIO& stream) {
  PngReader reader(stream);
  CairoSurfacePtr surface(
      cairo_image_surface_create_from_png_stream(&PngReader::Callback, &reader));
  const cairo_status_t status = cairo_surface_status(surface.get());
  if (!reader.Failure().empty()) {
    throw errno_exception("cannot decode PNG image: " + reader.Failure(), reader.Error());
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    // Cairo reports libpng's complaints about damaged data as "out of memory", and the header
    // check above bounds what a valid image may allocate, so any failure here is bad data.
    throw errno_exception(std::string("cannot decode PNG image: the data is corrupt (cairo: ") +
                              cairo_status_to_string(status) + ")",
                          EINVAL);
  }
  auto bitmap = FromCairoSurface(surface.get());
  if (!bitmap) throw errno_exception("cannot decode PNG image: out of memory", ENOMEM);
  return bitmap;
}

}  // namespace os
