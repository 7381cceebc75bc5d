// Tests of PNG decoding through BitmapImage(StreamableIO*): round trips, the null stream, and
// corrupt, truncated, oversized and failing input, which must throw errno_exception.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/status.h"
#include "images/bitmap_image.h"
#include "memory_stream.h"
#include "render/pixel_ops.h"

namespace {

using os::BitmapImage;
using os::errno_exception;
using test::EncodePng;
using test::MemoryStream;

// Premultiplied ARGB32 pixels of a 5 x 3 test picture: opaque, clear and translucent ones.
std::vector<uint32_t> Picture() {
  return {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff000000, 0xffffffff,  //
          0x00000000, 0x80400000, 0x80808080, 0x01010000, 0xfe102030,  //
          0xff123456, 0x40000040, 0xc0c00000, 0xffabcdef, 0x7f7f7f7f};
}

std::vector<uint32_t> Pixels(BitmapImage& image) {
  os::Bitmap* bitmap = image.LockBitmap();
  const os::IPoint size = bitmap->GetSize();
  const auto* p = reinterpret_cast<const uint32_t*>(bitmap->LockRaster());
  return std::vector<uint32_t>(p, p + size.x * size.y);
}

void ExpectClose(uint32_t got, uint32_t want, const std::string& where) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int g = (got >> shift) & 0xff, w = (want >> shift) & 0xff;
    EXPECT_LE(std::abs(g - w), 1) << where << std::hex << " got " << got << " want " << want;
  }
}

TEST(PngDecode, RoundTripGivesNonPremultipliedPixels) {
  const std::vector<uint32_t> picture = Picture();
  const std::vector<uint8_t> png = EncodePng(picture, 5, 3);
  // Whole reads and one byte a read must decode alike.
  for (size_t chunk : {SIZE_MAX, size_t(1), size_t(7)}) {
    MemoryStream stream(png, chunk);
    BitmapImage image(&stream, os::IMAGE_DEFAULT);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetSize(), os::Point(5, 3));
    EXPECT_EQ(image.LockBitmap()->GetBounds(), os::Rect(0, 0, 4, 2));
    const std::vector<uint32_t> got = Pixels(image);
    for (size_t i = 0; i < picture.size(); ++i) {
      const uint32_t want = os::pixel::Unpremultiply(picture[i]);
      if ((picture[i] >> 24) == 255 || (picture[i] >> 24) == 0) {
        EXPECT_EQ(got[i], want) << "pixel " << i;  // exact where no premultiplying is involved
      } else {
        ExpectClose(got[i], want, "pixel " + std::to_string(i));
      }
    }
  }
}

TEST(PngDecode, ImageWithoutAlphaIsOpaque) {
  const std::vector<uint32_t> picture = {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0};
  MemoryStream stream(EncodePng(picture, 2, 2, false));
  BitmapImage image(&stream);
  EXPECT_EQ(Pixels(image), picture);
}

TEST(PngDecode, NullStreamGivesAnEmptyImage) {
  BitmapImage image(nullptr, os::IMAGE_DEFAULT);
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(image.GetSize(), os::Point(0, 0));
  EXPECT_EQ(image.LockBitmap(), nullptr);
}

// Offset of a chunk's type in PNG data.
size_t ChunkType(const std::vector<uint8_t>& png, const char* type) {
  const auto it = std::search(png.begin(), png.end(), type, type + 4);
  return size_t(it - png.begin());
}

struct CorruptCase {
  std::string name;
  std::vector<uint8_t> data;
  int error;
};

TEST(PngDecode, CorruptDataThrowsWithAClearMessage) {
  const std::vector<uint8_t> png = EncodePng(Picture(), 5, 3);
  std::vector<CorruptCase> cases = {
      {"empty", {}, EINVAL},
      {"not a PNG", std::vector<uint8_t>(200, 'x'), EINVAL},
      {"signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8), EINVAL},
  };
  auto patched = [&](std::string name, const char* type, size_t offset, uint8_t value, int error) {
    std::vector<uint8_t> data = png;
    data[ChunkType(png, type) + offset] = value;
    cases.push_back({std::move(name), data, error});
  };
  patched("IDAT data damaged", "IDAT", 6, png[ChunkType(png, "IDAT") + 6] ^ 0x55, EINVAL);
  patched("header chunk renamed", "IHDR", 3, 'X', EINVAL);
  patched("width of 16 million", "IHDR", 4, 0x01, EFBIG);
  patched("height of 65539", "IHDR", 9, 0x01, EFBIG);
  for (size_t length = 0; length < png.size(); ++length)
    cases.push_back({"truncated at " + std::to_string(length),
                     std::vector<uint8_t>(png.begin(), png.begin() + length), EINVAL});

  for (const CorruptCase& c : cases) {
    MemoryStream stream(c.data);
    try {
      BitmapImage image(&stream);
      ADD_FAILURE() << c.name << ": decoded";
    } catch (const errno_exception& e) {
      EXPECT_EQ(e.error(), c.error) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("PNG"), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(PngDecode, StreamFailurePassesItsErrorOn) {
  const std::vector<uint8_t> png = EncodePng(Picture(), 5, 3);
  MemoryStream stream(std::vector<uint8_t>(png.begin(), png.begin() + 40), SIZE_MAX, EIO);
  try {
    BitmapImage image(&stream);
    ADD_FAILURE() << "decoded";
  } catch (const errno_exception& e) {
    EXPECT_EQ(e.error(), EIO) << e.what();
  }
}

TEST(PngDecode, EveryDamagedByteEitherDecodesOrThrows) {
  const std::vector<uint8_t> png = EncodePng(Picture(), 5, 3);
  for (size_t i = 0; i < png.size(); ++i) {
    for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xff)}) {
      std::vector<uint8_t> data = png;
      data[i] ^= flip;
      MemoryStream stream(data);
      try {
        BitmapImage image(&stream);
        EXPECT_LE(image.GetSize().x, 4096.0f);
      } catch (const errno_exception&) {
      }
    }
  }
}

}  // namespace
