// Tests of PNG decoding through BitmapImage(StreamableIO*): round trips, every layout a file may
// have, the null stream, and corrupt, truncated, oversized and failing input, which must throw
// errno_exception.
#include <gtest/gtest.h>
#include <png.h>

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
  // No colour byte exceeds its pixel's alpha, as premultiplied data requires. 0x01010000 is the
  // extreme case: at alpha 1 a channel can be just 0 or 1, and un-premultiplied this one is full
  // red.
  return {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff000000, 0xffffffff,  //
          0x00000000, 0x80400000, 0x80808080, 0x01010000, 0xfe102030,  //
          0xff123456, 0x40000040, 0xc0c00000, 0xffabcdef, 0x7f7f7f7f};
}

// Copies the raster as one run of size.x * size.y pixels, which holds only while rows follow each
// other without padding. The image must have a bitmap: for an empty image LockBitmap gives null,
// which would be dereferenced here.
std::vector<uint32_t> Pixels(BitmapImage& image) {
  os::Bitmap* bitmap = image.LockBitmap();
  const os::IPoint size = bitmap->GetSize();
  const auto* p = reinterpret_cast<const uint32_t*>(bitmap->LockRaster());
  return std::vector<uint32_t>(p, p + size.x * size.y);
}

// Compares byte by byte, since a difference of 1 in red is 0x10000 in the whole word. 0x80ff0000
// and 0x80fe0000 pass, 0x80ff0000 and 0x80fd0000 do not.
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
    // Pieces of 7 bytes end inside PNG's 8-byte signature and later cut through chunk headers, so
    // the decoder has to go on after a short read. Each round needs a new stream because reading
    // uses up the old one.
    MemoryStream stream(png, chunk);
    BitmapImage image(&stream, os::IMAGE_DEFAULT);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetSize(), os::Point(5, 3));
    // Bounds include their last row and column: 5 x 3 pixels end at 4 and 2.
    EXPECT_EQ(image.LockBitmap()->GetBounds(), os::Rect(0, 0, 4, 2));
    const std::vector<uint32_t> got = Pixels(image);
    for (size_t i = 0; i < picture.size(); ++i) {
      const uint32_t want = os::pixel::Unpremultiply(picture[i]);
      // PNG stores colours that are not premultiplied, so cairo divides by alpha as it writes. For
      // translucent pixels its rounding may differ by one from that of Unpremultiply.
      if ((picture[i] >> 24) == 255 || (picture[i] >> 24) == 0) {
        EXPECT_EQ(got[i], want) << "pixel " << i;  // exact where no premultiplying is involved
      } else {
        ExpectClose(got[i], want, "pixel " + std::to_string(i));
      }
    }
  }
}

// The file has no alpha samples, so the 0xff on top of each expected pixel has to come from the
// decoder. The comparison can be exact because nothing is scaled by an opaque alpha.
TEST(PngDecode, ImageWithoutAlphaIsOpaque) {
  const std::vector<uint32_t> picture = {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0};
  MemoryStream stream(EncodePng(picture, 2, 2, false));
  BitmapImage image(&stream);
  EXPECT_EQ(Pixels(image), picture);
}

// A translucent pixel as it comes through premultiplied 8-bit pixels, as every picture does.
uint32_t Kept(uint32_t pixel) {
  // The round trip loses colour at low alpha: for 0x01333333 a premultiplied channel can hold just
  // 0 or 1, so 0x33 cannot come back. Expected values are therefore computed through the same two
  // steps, not written out.
  return os::pixel::Unpremultiply(os::pixel::Premultiply(pixel));
}

// A row takes 4 * channels * depth bits, rounded up to whole bytes: 24 bytes for 16-bit RGB, one
// byte for 1-bit grey, whose low four bits are padding. `want` holds the four decoded pixels of
// that row.
struct LayoutCase {
  std::string name;
  test::PngLayout layout;
  std::vector<uint8_t> row;  // the samples of a row of four pixels, packed as in the file
  std::vector<uint32_t> want;
};

// Palettes and grey levels are expanded, a transparent level or colour becomes alpha, 16-bit
// samples keep their high byte; plain or interlaced rows decode alike.
TEST(PngDecode, EveryLayoutGivesEightBitArgb) {
  constexpr uint32_t kWhite = 0xffffffff, kBlack = 0xff000000;
  // Grey levels scale to the full range: 2-bit levels by 85 (1 becomes 0x55), 4-bit levels by 17
  // (8 becomes 0x88). The 16-bit grey samples 0x00ff and 0xff00 tell keeping the high byte from
  // rounding: they must give 0x00 and 0xff, where rounding would give 0x01 and 0xfe. A transparent
  // colour has to match in all channels, so 1, 2, 3 turns clear and 1, 2, 4 stays opaque. Two
  // palette cases give fewer alphas than entries or one for each, and entries without one stay
  // opaque.
  const std::vector<LayoutCase> cases = {
      {"grey, 1 bit", {PNG_COLOR_TYPE_GRAY, 1}, {0b10110000}, {kWhite, kBlack, kWhite, kWhite}},
      {"grey, 2 bits",
       {PNG_COLOR_TYPE_GRAY, 2},
       {0b00011011},
       {kBlack, 0xff555555, 0xffaaaaaa, kWhite}},
      {"grey, 4 bits",
       {PNG_COLOR_TYPE_GRAY, 4},
       {0x0f, 0x58},
       {kBlack, kWhite, 0xff555555, 0xff888888}},
      {"grey, 8 bits, one level transparent",
       {PNG_COLOR_TYPE_GRAY, 8, {}, {0x7f}},
       {0x00, 0x7f, 0x80, 0xff},
       {kBlack, 0x00000000, 0xff808080, kWhite}},
      {"grey, 16 bits",
       {PNG_COLOR_TYPE_GRAY, 16},
       {0x12, 0x34, 0xab, 0xcd, 0x00, 0xff, 0xff, 0x00},
       {0xff121212, 0xffababab, kBlack, kWhite}},
      {"grey and alpha, 8 bits",
       {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
       {0x80, 0x80, 0xff, 0x00, 0x40, 0xff, 0x33, 0x01},
       {Kept(0x80808080), 0x00000000, 0xff404040, Kept(0x01333333)}},
      {"grey and alpha, 16 bits",
       {PNG_COLOR_TYPE_GRAY_ALPHA, 16},
       {0x80, 0x11, 0x80, 0x22, 0xff, 0x33, 0x00, 0x44, 0x40, 0x55, 0xff, 0x66, 0x33, 0x77, 0x01,
        0x88},
       {Kept(0x80808080), 0x00000000, 0xff404040, Kept(0x01333333)}},
      {"RGB, 8 bits, one colour transparent",
       {PNG_COLOR_TYPE_RGB, 8, {}, {1, 2, 3}},
       {1, 2, 3, 1, 2, 4, 0xff, 0, 0, 0x10, 0x20, 0x30},
       {0x00000000, 0xff010204, 0xffff0000, 0xff102030}},
      {"RGB, 16 bits",
       {PNG_COLOR_TYPE_RGB, 16},
       {0x12, 0x01, 0x34, 0x02, 0x56, 0x03, 0xff, 0xff, 0,    0, 0,    0,
        0,    0xff, 0,    0xff, 0,    0xff, 0xab, 0,    0xcd, 0, 0xef, 0},
       {0xff123456, 0xffff0000, kBlack, 0xffabcdef}},
      {"RGBA, 8 bits",
       {PNG_COLOR_TYPE_RGB_ALPHA, 8},
       {0xff, 0, 0, 0xff, 0x40, 0x80, 0xc0, 0x80, 1, 2, 3, 0, 0x10, 0x20, 0x30, 0xfe},
       {0xffff0000, Kept(0x804080c0), 0x00000000, Kept(0xfe102030)}},
      {"RGBA, 16 bits",
       {PNG_COLOR_TYPE_RGB_ALPHA, 16},
       {0xff, 9, 0, 9, 0, 9, 0xff, 9, 0x40, 9, 0x80, 9, 0xc0, 9, 0x80, 9,
        1,    9, 2, 9, 3, 9, 0,    9, 0x10, 9, 0x20, 9, 0x30, 9, 0xfe, 9},
       {0xffff0000, Kept(0x804080c0), 0x00000000, Kept(0xfe102030)}},
      {"palette, 1 bit",
       {PNG_COLOR_TYPE_PALETTE, 1, {0x102030, 0xffeedd}},
       {0b01100000},
       {0xff102030, 0xffffeedd, 0xffffeedd, 0xff102030}},
      {"palette, 2 bits, the first two entries translucent",
       {PNG_COLOR_TYPE_PALETTE, 2, {0x000000, 0x112233, 0x445566, 0x778899}, {0x00, 0x80}},
       {0b00011011},
       {0x00000000, Kept(0x80112233), 0xff445566, 0xff778899}},
      {"palette, 4 bits",
       {PNG_COLOR_TYPE_PALETTE, 4, {0xaa0000, 0x00bb00, 0x0000cc}},
       {0x01, 0x20},
       {0xffaa0000, 0xff00bb00, 0xff0000cc, 0xffaa0000}},
      {"palette, 8 bits",
       {PNG_COLOR_TYPE_PALETTE, 8, {0xaa0000, 0x00bb00, 0x0000cc}, {0xff, 0x40, 0xff}},
       {2, 1, 0, 2},
       {0xff0000cc, Kept(0x4000bb00), 0xffaa0000, 0xff0000cc}},
  };
  for (const LayoutCase& c : cases) {
    for (bool interlaced : {false, true}) {
      test::PngLayout layout = c.layout;
      layout.interlaced = interlaced;
      // Three rows, so that interlacing spreads the pixels over several passes both ways.
      const std::vector<uint8_t> png = test::EncodePngRows(layout, 4, {c.row, c.row, c.row});
      // Empty data means that the encoder failed; stopping here keeps that from looking like a
      // decoder error.
      ASSERT_FALSE(png.empty()) << c.name;
      MemoryStream stream(png);
      BitmapImage image(&stream);
      ASSERT_EQ(image.GetSize(), os::Point(4, 3)) << c.name;
      std::vector<uint32_t> want;
      for (int y = 0; y < 3; ++y) want.insert(want.end(), c.want.begin(), c.want.end());
      EXPECT_EQ(Pixels(image), want) << c.name << (interlaced ? ", interlaced" : "");
    }
  }
}

// A null stream is no error and gives an invalid image, whereas a stream without bytes must throw
// EINVAL, as the "empty" case below expects.
TEST(PngDecode, NullStreamGivesAnEmptyImage) {
  BitmapImage image(nullptr, os::IMAGE_DEFAULT);
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(image.GetSize(), os::Point(0, 0));
  EXPECT_EQ(image.LockBitmap(), nullptr);
}

// Offset of a chunk's type in PNG data.
size_t ChunkType(const std::vector<uint8_t>& png, const char* type) {
  // Gives the first match, or png.size() when there is none, which callers must not use as an
  // index. The chunk's data starts 4 bytes after the returned offset.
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
  // Changes one byte in a copy, counted from the chunk's type: 0 to 3 are the type, 4 onwards the
  // data. The chunk's checksum is left as it was, so it no longer fits. The EFBIG cases thus also
  // require the size to be judged before a checksum error is reported.
  auto patched = [&](std::string name, const char* type, size_t offset, uint8_t value, int error) {
    std::vector<uint8_t> data = png;
    data[ChunkType(png, type) + offset] = value;
    cases.push_back({std::move(name), data, error});
  };
  // Offset 6 is the third data byte, just after the two-byte zlib header. The exclusive or makes
  // sure that the value differs from the old one.
  patched("IDAT data damaged", "IDAT", 6, png[ChunkType(png, "IDAT") + 6] ^ 0x55, EINVAL);
  patched("header chunk renamed", "IHDR", 3, 'X', EINVAL);
  // The width is big-endian at offsets 4 to 7: 00 00 00 05 becomes 01 00 00 05, which is 16777221.
  patched("width of 16 million", "IHDR", 4, 0x01, EFBIG);
  // The height follows at offsets 8 to 11: 00 00 00 03 becomes 00 01 00 03, which is 65539.
  patched("height of 65539", "IHDR", 9, 0x01, EFBIG);
  // Covers each proper prefix. The longest lacks just the last checksum byte of the end chunk, so
  // the decoder may not stop once it has all the pixels.
  for (size_t length = 0; length < png.size(); ++length)
    cases.push_back({"truncated at " + std::to_string(length),
                     std::vector<uint8_t>(png.begin(), png.begin() + length), EINVAL});

  for (const CorruptCase& c : cases) {
    // No failure value is set, so the data ends with a plain 0 and a truncated file must be
    // reported as EINVAL.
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
  // 40 bytes hold the signature (8), the header chunk (25) and 7 bytes of the next chunk, so the
  // decoder has to ask for more and then gets -EIO. That code must come through instead of the
  // EINVAL of a truncated file.
  MemoryStream stream(std::vector<uint8_t>(png.begin(), png.begin() + 40), SIZE_MAX, EIO);
  try {
    BitmapImage image(&stream);
    ADD_FAILURE() << "decoded";
  } catch (const errno_exception& e) {
    EXPECT_EQ(e.error(), EIO) << e.what();
  }
}

// Either outcome is fine for a damaged byte; a crash or an exception of another type fails the
// test. The three masks flip the lowest bit, the highest bit and all bits, so the byte differs
// from the original each time.
TEST(PngDecode, EveryDamagedByteEitherDecodesOrThrows) {
  const std::vector<uint8_t> png = EncodePng(Picture(), 5, 3);
  for (size_t i = 0; i < png.size(); ++i) {
    for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xff)}) {
      std::vector<uint8_t> data = png;
      data[i] ^= flip;
      MemoryStream stream(data);
      try {
        BitmapImage image(&stream);
        // Damage in the header can change the width, so whatever still decodes must stay within
        // this bound.
        EXPECT_LE(image.GetSize().x, 4096.0f);
      } catch (const errno_exception&) {
      }
    }
  }
}

}  // namespace
