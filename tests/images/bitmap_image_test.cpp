// Tests of os::BitmapImage: raw pixel data, smooth resizing, the inactive filter and edge cases.
#include "images/bitmap_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/message.h"
#include "core/status.h"

namespace {

using os::BitmapImage;
using os::Color32_s;
using os::IPoint;
using os::Point;

// Copies width times height words in one run, which is right only while rows have no padding. The
// image must not be empty: LockBitmap returns null for an empty one, and the result is used
// unchecked.
std::vector<uint32_t> Pixels(BitmapImage& image) {
  os::Bitmap* bitmap = image.LockBitmap();
  const IPoint size = bitmap->GetSize();
  const auto* p = reinterpret_cast<const uint32_t*>(bitmap->LockRaster());
  return std::vector<uint32_t>(p, p + size.x * size.y);
}

// A view, not a copy: the pointer is good only while the vector lives and is not resized.
const uint8_t* Bytes(const std::vector<uint32_t>& v) {
  return reinterpret_cast<const uint8_t*>(v.data());
}

// 16 x 16, black on the left half and white on the right, opaque.
std::vector<uint32_t> Halves() {
  std::vector<uint32_t> v(256);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) v[y * 16 + x] = x < 8 ? 0xff000000 : 0xffffffff;
  return v;
}

TEST(BitmapImage, SetBitmapDataCopiesOnePlainBlockInEitherColourSpace) {
  std::vector<uint32_t> data = Halves();
  // Pixel 17 is column 1 of row 1. Its alpha of 4, unlike the 255 elsewhere, shows that CS_RGB32
  // keeps the alpha byte too.
  data[17] = Color32_s(1, 2, 3, 4).Pack();
  for (os::color_space cs : {os::CS_RGB32, os::CS_RGBA32}) {
    BitmapImage image(os::IMAGE_DEFAULT);
    EXPECT_FALSE(image.IsValid());
    ASSERT_EQ(image.SetBitmapData(Bytes(data), IPoint(16, 16), cs, os::IMAGE_DEFAULT), os::OK);
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetSize(), Point(16, 16));
    // Bounds are inclusive, so 16 pixels run from 0 to 15.
    EXPECT_EQ(image.LockBitmap()->GetBounds(), os::Rect(0, 0, 15, 15));
    EXPECT_EQ(image.LockBitmap()->GetColorSpace(), cs);
    EXPECT_EQ(Pixels(image), data);
  }
  // One plain block: a 4 x 4 image takes the first 16 pixels, whatever the source's own width.
  // And a copy: changing the source afterwards leaves the image alone.
  const std::vector<uint32_t> first(data.begin(), data.begin() + 16);
  BitmapImage image;
  ASSERT_EQ(image.SetBitmapData(Bytes(data), IPoint(4, 4), os::CS_RGBA32), os::OK);
  EXPECT_EQ(Pixels(image), first);
  data[0] = 0x12345678;
  EXPECT_EQ(Pixels(image), first);
}

TEST(BitmapImage, SetBitmapDataRefusesBadArgumentsAndKeepsThePicture) {
  const std::vector<uint32_t> data = Halves();
  BitmapImage image;
  ASSERT_EQ(image.SetBitmapData(Bytes(data), IPoint(16, 16), os::CS_RGBA32), os::OK);
  struct Case {
    const uint8_t* data;
    IPoint size;
    // An int and not the enum, so that the table can hold a number such as 3 that is refused; it
    // is cast at the call.
    int cs;
  } cases[] = {{nullptr, {16, 16}, os::CS_RGBA32},
               {Bytes(data), {16, 16}, os::CS_NO_COLOR_SPACE},
               {Bytes(data), {16, 16}, 3},
               {Bytes(data), {0, 16}, os::CS_RGBA32},
               {Bytes(data), {16, -3}, os::CS_RGBA32},
               {Bytes(data), {5000, 1}, os::CS_RGBA32}};
  for (const auto& c : cases) {
    // The refusal has to come before any pixel is read: the 5000 x 1 case claims far more than the
    // 256 pixels behind the pointer.
    EXPECT_EQ(image.SetBitmapData(c.data, c.size, os::color_space(c.cs)), os::ERR_INVALID);
    EXPECT_EQ(Pixels(image), data);
  }
}

TEST(BitmapImage, SetSizeScalesSmoothly) {
  const std::vector<uint32_t> data = Halves();
  BitmapImage image;
  ASSERT_EQ(image.SetBitmapData(Bytes(data), IPoint(16, 16), os::CS_RGB32), os::OK);
  image.SetSize(Point(24, 24));
  ASSERT_EQ(image.GetSize(), Point(24, 24));
  os::Bitmap* bitmap = image.LockBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetBounds(), os::Rect(0, 0, 23, 23));
  // 24 pixels of 4 bytes, without padding, as Pixels needs.
  EXPECT_EQ(bitmap->GetBytesPerRow(), 96);
  const std::vector<uint32_t> px = Pixels(image);
  bool intermediate = false;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const Color32_s c = Color32_s::Unpack(px[y * 24 + x]);
      ASSERT_EQ(c.alpha, 255) << x << "," << y;  // the edges are not faded
      ASSERT_TRUE(c.red == c.green && c.green == c.blue);
      // The source rows are all alike, so scaling in height must not show: each row is compared
      // with row 0 at the same column.
      ASSERT_EQ(px[y * 24 + x], px[x]) << "rows differ";
      if (x > 0) {
        // The source goes from black to white once, so brightness may not fall from left to right.
        // A filter that overshoots at the edge would fail here.
        ASSERT_GE(c.red, Color32_s::Unpack(px[y * 24 + x - 1]).red) << "not monotonic";
      }
      // The source holds only 0 and 255, so a value between 20 and 235 can come only from blending
      // the two.
      intermediate = intermediate || (c.red > 20 && c.red < 235);
    }
  }
  EXPECT_EQ(px[0], 0xff000000u);
  EXPECT_EQ(px[23], 0xffffffffu);
  EXPECT_TRUE(intermediate) << "a hard edge: not smooth";
}

TEST(BitmapImage, ShrinkingAveragesAFineChecker) {
  std::vector<uint32_t> checker(256);
  // Column plus row decides the colour: pixel 0 is black, pixel 1 is white, and pixel 16, the
  // start of row 1, is white again.
  for (int i = 0; i < 256; ++i) checker[i] = ((i % 16 + i / 16) % 2) ? 0xffffffff : 0xff000000;
  BitmapImage image;
  image.SetBitmapData(Bytes(checker), IPoint(16, 16), os::CS_RGBA32);
  image.SetSize(Point(4, 4));
  ASSERT_EQ(image.GetSize(), Point(4, 4));
  for (uint32_t p : Pixels(image)) {
    const Color32_s c = Color32_s::Unpack(p);
    // Each target pixel covers a 4 x 4 block with 8 black and 8 white pixels, a mean of 127.5.
    // Picking single source pixels would give 0 or 255, both outside 96 to 160.
    EXPECT_NEAR(c.red, 128, 32);
    EXPECT_EQ(c.alpha, 255);
  }
}

TEST(BitmapImage, SetSizeEdgeCases) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<uint32_t> data = Halves();
  // Each case starts from a fresh 16 x 16 image. Both 23.6 and 24.4 round to 24, while 0.4 rounds
  // to 0 and empties the image although the height of 10 is usable. A size that cannot be used at
  // all changes nothing, which is different from emptying.
  struct Case {
    const char* name;
    Point size;
    Point want;
  } cases[] = {
      {"rounded to whole pixels", {23.6f, 24.4f}, {24, 24}},
      {"same size", {16, 16}, {16, 16}},
      {"NaN is ignored", {nan, 10}, {16, 16}},
      {"infinity is ignored", {10, inf}, {16, 16}},
      {"too large is ignored", {5000, 10}, {16, 16}},
      {"below one pixel empties", {0.4f, 10}, {0, 0}},
      {"negative empties", {-10, 10}, {0, 0}},
  };
  for (const auto& c : cases) {
    BitmapImage image;
    image.SetBitmapData(Bytes(data), IPoint(16, 16), os::CS_RGBA32);
    image.SetSize(c.size);
    EXPECT_EQ(image.GetSize(), c.want) << c.name;
    // The results in the table are either 0 x 0 or have a width above zero, so the width alone
    // tells whether a bitmap must exist.
    EXPECT_EQ(image.LockBitmap() != nullptr, c.want.x > 0) << c.name;
  }
  // An empty image grows into a transparent one, so that its bitmap can be read.
  BitmapImage empty;
  EXPECT_EQ(empty.LockBitmap(), nullptr);
  empty.SetSize(Point(24, 24));
  ASSERT_EQ(empty.GetSize(), Point(24, 24));
  EXPECT_EQ(Pixels(empty), std::vector<uint32_t>(24 * 24, 0));
}

TEST(BitmapImage, InactiveFilterGreysAndHalvesAlpha) {
  // Chosen for the edges: full, odd, tiny and zero alpha, pure colours, one mixed colour, and
  // black and white.
  const Color32_s in[] = {{255, 0, 0, 255},   {0, 255, 0, 200},  {0, 0, 255, 1},
                          {255, 255, 255, 0}, {10, 20, 30, 128}, {0, 0, 0, 255}};
  std::vector<uint32_t> data;
  for (const Color32_s& c : in) data.push_back(c.Pack());
  BitmapImage image;
  ASSERT_EQ(image.SetBitmapData(Bytes(data), IPoint(6, 1), os::CS_RGB32), os::OK);
  os::Message request(os::IMAGE_FILTER_INACTIVE);
  ASSERT_EQ(image.ApplyFilter(&request), os::OK);
  const std::vector<uint32_t> out = Pixels(image);
  for (size_t i = 0; i < out.size(); ++i) {
    // Weighted brightness rounded to the nearest whole number, while alpha is halved downwards.
    // Pixel 4, (10, 20, 30, 128), sums to 2.99 + 11.74 + 3.42 = 18.15, so it becomes grey 18 with
    // alpha 64. Pixel 2 has alpha 1 and ends at 0.
    const int grey = int(std::lround(0.299 * in[i].red + 0.587 * in[i].green + 0.114 * in[i].blue));
    EXPECT_EQ(Color32_s::Unpack(out[i]), Color32_s(grey, grey, grey, in[i].alpha / 2))
        << "pixel " << i;
  }
}

TEST(BitmapImage, UnknownFilterRequestsAreRefused) {
  const std::vector<uint32_t> data = Halves();
  BitmapImage image;
  image.SetBitmapData(Bytes(data), IPoint(16, 16), os::CS_RGBA32);
  for (int code : {0, 2, 99, -1}) {
    os::Message request(code);
    EXPECT_EQ(image.ApplyFilter(&request), os::ERR_INVALID) << code;
  }
  EXPECT_EQ(image.ApplyFilter(nullptr), os::ERR_INVALID);
  // Checked once after all five refusals, the null request included: none of them may have touched
  // a pixel.
  EXPECT_EQ(Pixels(image), data);
  BitmapImage empty;
  os::Message request(os::IMAGE_FILTER_INACTIVE);
  // A known filter on an empty image succeeds and has nothing to do; it must not create a picture
  // either.
  EXPECT_EQ(empty.ApplyFilter(&request), os::OK);
  EXPECT_FALSE(empty.IsValid());
}

}  // namespace
