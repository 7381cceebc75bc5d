// Decoding icon pixmaps and masks from GetImage bytes built by hand for each layout the server
// may report: bit and byte orders, pads, depths, channel masks, and images that must be refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "backends/x11/registry/pixmap_icon.h"

namespace os::x11 {
namespace {

// Checks pixmap_icon by encoding the same small pictures in different image layouts and expecting
// the same pixels back from each. bitmap_bytes and pixel_bytes turn readable rows into image
// bytes, both taking their row length from padded; pixmap_icon decodes the bytes, and shown turns
// the result into one line of text to compare. The encoders work straight from the layout's
// fields, independently of the decoder, so a change to how a field is read has to agree with both
// sides. The constants below are the layouts and channel masks that the table of cases combines.
const ImageLayout BITMAP_LSB{1, 1, 32, 32, false, false};
const ImageLayout BITMAP_MSB{1, 1, 32, 32, true, true};
// Bits from the top of a 32-bit unit that is stored least significant byte first.
const ImageLayout BITMAP_MIXED{1, 1, 32, 32, false, true};
// With a pad of 8 a row of five pixels takes one byte, where the 32-bit pads above make it four.
const ImageLayout BITMAP_PAD8{1, 1, 8, 8, false, false};
// 24 bits of colour sit in 32 bits a pixel, so each pixel carries a fourth byte that no channel
// mask covers.
const ImageLayout DEPTH24_LSB{24, 32, 32, 32, false, false};
const ImageLayout DEPTH24_MSB{24, 32, 32, 32, true, false};
const ImageLayout DEPTH16{16, 16, 32, 32, false, false};
// 16-bit units stored most significant byte first, bits counted from the unit's low end.
const ImageLayout BITMAP_UNIT16{1, 1, 16, 16, true, false};
// Three bytes a pixel, rows padded to bytes.
const ImageLayout DEPTH24_PACKED{24, 24, 8, 8, true, false};
const ImageLayout DEPTH8{8, 8, 32, 32, false, false};
const ChannelMasks RGB888{0xff0000, 0xff00, 0xff};
// Green has one bit more than red and blue, so the channels need different factors to reach 8
// bits.
const ChannelMasks RGB565{0xf800, 0x7e0, 0x1f};
const ChannelMasks RGB332{0xe0, 0x1c, 0x03};

// Bytes in a row of `bits` bits once rounded up to a whole number of pads. Five bits at a pad of
// 32 give 36 / 32 = 1 pad, so 4 bytes; 40 bits give 2 pads, so 8 bytes. The division has to come
// before the multiplication, since it does the rounding, and `pad` must not be 0.
size_t padded(size_t bits, uint8_t pad) {
  return (bits + pad - 1) / pad * pad / 8;
}

// A depth-1 image from rows of '#' (1) and '.' (0), placed as the protocol places bits: pixel x
// is bit x (or unit - 1 - x, most significant first) of its scanline unit, whose bytes are stored
// in the image byte order.
std::vector<uint8_t> bitmap_bytes(const std::vector<std::string>& rows, const ImageLayout& l) {
  // The first row sets the stride for the whole image, so `rows` must not be empty and its strings
  // should be of one length.
  const size_t stride = padded(rows[0].size(), l.scanlinePad);
  const size_t unitBytes = l.scanlineUnit / 8;
  std::vector<uint8_t> bytes(stride * rows.size(), 0);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] != '#') continue;
      // Pixel 33 in BITMAP_MIXED lies in unit 1 at place 1. Counted from the top that is bit 30,
      // in byte 3 of a unit stored low byte first, so it sets 0x40 in byte 4 + 3 = 7 of the row.
      // In BITMAP_UNIT16 it lies in unit 2 at bit 1, and the swapped byte order puts 0x02 in byte
      // 4 + 1 = 5.
      const size_t unit = x / l.scanlineUnit, within = x % l.scanlineUnit;
      const size_t bit = l.msbFirstBits ? l.scanlineUnit - 1 - within : within;
      const size_t byte = l.msbFirstBytes ? unitBytes - 1 - bit / 8 : bit / 8;
      bytes[y * stride + unit * unitBytes + byte] |= uint8_t(1u << (bit % 8));
    }
  }
  return bytes;
}

// A ZPixmap from rows of pixel values, each stored in bitsPerPixel / 8 bytes of the byte order.
std::vector<uint8_t> pixel_bytes(const std::vector<std::vector<uint32_t>>& rows,
                                 const ImageLayout& l) {
  // Whole bytes only: a layout whose bitsPerPixel is below 8 would give a size of 0 and write
  // nothing.
  const size_t size = l.bitsPerPixel / 8;
  const size_t stride = padded(rows[0].size() * l.bitsPerPixel, l.scanlinePad);
  std::vector<uint8_t> bytes(stride * rows.size(), 0);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      for (size_t k = 0; k < size; ++k) {
        // k counts from the low byte of the value. 0x123456 in four bytes is stored as 56 34 12 00
        // with the low byte first and as 00 12 34 56 the other way; in the packed three-byte
        // layout it is 12 34 56.
        const size_t at = l.msbFirstBytes ? size - 1 - k : k;
        bytes[y * stride + x * size + at] = uint8_t(rows[y][x] >> (8 * k));
      }
    }
  }
  return bytes;
}

// A refused icon becomes "none", so refusals and pictures are compared through the same string.
// Pixels print as eight hex digits with alpha first, which keeps a cut-out pixel, 00000000, apart
// from opaque black, ff000000.
std::string shown(const std::optional<IconPixels>& icon) {
  if (!icon) return "none";
  std::string text = std::to_string(icon->width) + "x" + std::to_string(icon->height);
  for (uint32_t p : icon->pixels) {
    char hex[12];
    std::snprintf(hex, sizeof(hex), " %08x", p);
    text += hex;
  }
  return text;
}

TEST(PixmapIconTest, DecodesEachLayoutAndRefusesWhatItCannot) {
  const std::vector<std::string> glyph{"#..#.", ".##.#"};
  // A set bit decodes to opaque black and a clear one to opaque white, row after row.
  const std::string glyphShown =
      "5x2 ff000000 ffffffff ffffffff ff000000 ffffffff ffffffff ff000000 ff000000 ffffffff "
      "ff000000";
  // Wider than one scanline unit, so that the second unit's place counts too.
  std::string wide(40, '.');
  wide[0] = wide[33] = '#';
  const std::vector<std::vector<uint32_t>> colours{{0x123456, 0xabcdef}, {0x000000, 0xff8000}};
  const std::string coloursShown = "2x2 ff123456 ffabcdef ff000000 ffff8000";
  const std::vector<uint8_t> wideBytes = bitmap_bytes({wide}, BITMAP_MIXED);
  const std::vector<uint8_t> colourBytes = pixel_bytes(colours, DEPTH24_LSB);
  std::vector<uint8_t> cutShort = colourBytes;
  // Two rows of two 4-byte pixels make 16 bytes; with 15 the last row is one byte short.
  cutShort.pop_back();
  // Each row is padded to 4 bytes, so the first 4 of these 8 bytes are just the top row, which is
  // what the case with the short mask passes.
  const std::vector<uint8_t> maskBytes = bitmap_bytes({"#.", "##"}, BITMAP_LSB);

  struct Case {
    const char* what;
    uint32_t width, height;
    ImageLayout layout;
    // Owned by the case, so temporaries from the encoders can be given here.
    std::vector<uint8_t> bytes;
    std::optional<ChannelMasks> channels;
    // Holds a view of its bytes and not a copy, so they must come from a vector that outlives the
    // table, as maskBytes and colourBytes do.
    std::optional<PixmapImage> mask;
    // In the form shown gives, except for icons 40 pixels wide, which the loop below sums up by
    // the places of their black pixels.
    std::string expected;
  } cases[] = {
      {"depth 1, LSB bits and bytes",
       5,
       2,
       BITMAP_LSB,
       bitmap_bytes(glyph, BITMAP_LSB),
       {},
       {},
       glyphShown},
      {"depth 1, MSB bits and bytes",
       5,
       2,
       BITMAP_MSB,
       bitmap_bytes(glyph, BITMAP_MSB),
       {},
       {},
       glyphShown},
      {"depth 1, MSB bits in LSB-stored units",
       5,
       2,
       BITMAP_MIXED,
       bitmap_bytes(glyph, BITMAP_MIXED),
       {},
       {},
       glyphShown},
      {"depth 1, rows padded to bytes",
       5,
       2,
       BITMAP_PAD8,
       bitmap_bytes(glyph, BITMAP_PAD8),
       {},
       {},
       glyphShown},
      {"depth 1 over two scanline units",
       40,
       1,
       BITMAP_MIXED,
       wideBytes,
       {},
       {},
       "40x1 black at 0 and 33"},
      {"depth 1 in 16-bit units stored MSB first",
       40,
       1,
       BITMAP_UNIT16,
       bitmap_bytes({wide}, BITMAP_UNIT16),
       {},
       {},
       "40x1 black at 0 and 33"},
      {"depth 24 stored LSB first", 2, 2, DEPTH24_LSB, colourBytes, RGB888, {}, coloursShown},
      {"depth 24 in three bytes a pixel",
       2,
       2,
       DEPTH24_PACKED,
       pixel_bytes(colours, DEPTH24_PACKED),
       RGB888,
       {},
       coloursShown},
      {"depth 8 with 3-3-2 channels",
       2,
       1,
       DEPTH8,
       pixel_bytes({{0xe0, 0x1f}}, DEPTH8),
       RGB332,
       {},
       "2x1 ffff0000 ff00ffff"},
      {"depth 24 stored MSB first",
       2,
       2,
       DEPTH24_MSB,
       pixel_bytes(colours, DEPTH24_MSB),
       RGB888,
       {},
       coloursShown},
      {"depth 16 with 5-6-5 channels scaled to 8 bits",
       2,
       1,
       DEPTH16,
       pixel_bytes({{0x07e0, 0x8410}}, DEPTH16),
       RGB565,
       {},
       "2x1 ff00ff00 ff848284"},
      {"a mask cuts out its 0 pixels", 2, 2, DEPTH24_LSB, colourBytes, RGB888,
       PixmapImage{2, 2, BITMAP_LSB, maskBytes}, "2x2 ff123456 00000000 ff000000 ffff8000"},
      {"a mask of another size is passed over", 2, 2, DEPTH24_LSB, colourBytes, RGB888,
       PixmapImage{2, 1, BITMAP_LSB, maskBytes}, coloursShown},
      {"a mask of another depth is passed over", 2, 2, DEPTH24_LSB, colourBytes, RGB888,
       PixmapImage{2, 2, DEPTH24_LSB, colourBytes}, coloursShown},
      {"a mask cut short is passed over", 2, 2, DEPTH24_LSB, colourBytes, RGB888,
       PixmapImage{2, 2, BITMAP_LSB, std::span(maskBytes).first(4)}, coloursShown},
      {"depth 24 without a TrueColor visual", 2, 2, DEPTH24_LSB, colourBytes, {}, {}, "none"},
      {"channel masks of nothing",
       2,
       2,
       DEPTH24_LSB,
       colourBytes,
       ChannelMasks{0xff0000, 0, 0xff},
       {},
       "none"},
      {"pixel data cut short", 2, 2, DEPTH24_LSB, cutShort, RGB888, {}, "none"},
      {"no data at all", 2, 2, DEPTH24_LSB, {}, RGB888, {}, "none"},
      {"an empty side", 0, 2, DEPTH24_LSB, colourBytes, RGB888, {}, "none"},
      {"a side beyond the cap",
       MAX_PIXMAP_ICON_SIDE + 1,
       1,
       BITMAP_LSB,
       std::vector<uint8_t>(80, 0xff),
       {},
       {},
       "none"},
      {"bits per pixel of no pixmap format",
       2,
       2,
       ImageLayout{24, 7, 32, 32, false, false},
       colourBytes,
       RGB888,
       {},
       "none"},
      {"bits per pixel below the depth",
       2,
       2,
       ImageLayout{24, 16, 32, 32, false, false},
       colourBytes,
       RGB888,
       {},
       "none"},
      {"a scanline unit wider than the pad",
       5,
       2,
       ImageLayout{1, 1, 8, 32, false, false},
       bitmap_bytes(glyph, BITMAP_PAD8),
       {},
       {},
       "none"},
      {"a scanline pad of 12",
       5,
       2,
       ImageLayout{1, 1, 12, 32, false, false},
       bitmap_bytes(glyph, BITMAP_LSB),
       {},
       {},
       "none"},
  };
  for (const Case& c : cases) {
    const std::optional<IconPixels> icon =
        pixmap_icon(PixmapImage{c.width, c.height, c.layout, c.bytes}, c.channels, c.mask);
    std::string got = shown(icon);
    if (icon && icon->width == 40) {
      // Summed up: 40 pixels are too many to spell out.
      std::string black;
      for (size_t i = 0; i < icon->pixels.size(); ++i) {
        // Any pixel that isn't black must be white, so the summary can't hide a wrong colour. The
        // first index follows a space and later ones " and ", giving "40x1 black at 0 and 33".
        if (icon->pixels[i] == 0xff000000)
          black += (black.empty() ? " " : " and ") + std::to_string(i);
        else
          EXPECT_EQ(icon->pixels[i], 0xffffffffu) << c.what << " at " << i;
      }
      got = "40x1 black at" + black;
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace os::x11
