// The text layouts a view keeps: the same text in the same room is laid out once; a new text, font,
// scale or room, or another thread, lays it out anew, exactly as a layout made for it; a few texts
// drawn in turn all stay.
#include "render/text_layout_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "render/cairo_handles.h"

namespace {

using os::TextLayout;
using os::TextLayoutCache;

const os::DeviceScale kOne;

// The pixels of a layout drawn in black on a transparent surface wide enough for it.
std::vector<unsigned char> Drawn(const TextLayout& layout) {
  const os::IPoint size = layout.Size();
  os::CairoSurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(size.x, 1), std::max(size.y, 1)));
  {
    os::CairoContextPtr cr(cairo_create(surface.get()));
    layout.Show(cr.get(), 0, 0);
  }
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  return {data, data + static_cast<size_t>(cairo_image_surface_get_stride(surface.get())) *
                           static_cast<size_t>(std::max(size.y, 1))};
}

// Whether the cache's layout is the one made afresh for the same text, font, scale and room.
void ExpectLaidOutAsNew(const TextLayout& got, const char* text, const char* font,
                        const os::DeviceScale& scale, int width, bool ellipsize) {
  TextLayout want(text, font, scale);
  if (ellipsize && want.Size().x > width) want.Ellipsize(width);
  EXPECT_EQ(got.Size(), want.Size()) << text;
  const os::PixelRect gotInk = got.InkAt(0, 0), wantInk = want.InkAt(0, 0);
  EXPECT_EQ(std::vector<int>({gotInk.left, gotInk.top, gotInk.right, gotInk.bottom}),
            std::vector<int>({wantInk.left, wantInk.top, wantInk.right, wantInk.bottom}))
      << text;
  EXPECT_EQ(Drawn(got), Drawn(want)) << text;
}

TEST(TextLayoutCacheTest, KeepsALayoutUntilTextFontOrRoomChange) {
  TextLayoutCache cache;
  const TextLayout* first = &cache.Get("Terminal", "Sans 9", kOne, 100, true);
  EXPECT_EQ(&cache.Get("Terminal", "Sans 9", kOne, 100, true), first);
  struct Case {
    const char* text;
    const char* font;
    int64_t width;
    bool ellipsize;
  };
  for (const Case& c :
       {Case{"Terminal 2", "Sans 9", 100, true}, Case{"Terminal", "Sans Bold 9", 100, true},
        Case{"Terminal", "Sans 9", 99, true}, Case{"Terminal", "Sans 9", 100, false}}) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.font + " / " + std::to_string(c.width));
    const TextLayout* other = &cache.Get(c.text, c.font, kOne, c.width, c.ellipsize);
    ExpectLaidOutAsNew(*other, c.text, c.font, kOne, static_cast<int>(c.width), c.ellipsize);
    EXPECT_EQ(&cache.Get(c.text, c.font, kOne, c.width, c.ellipsize), other);
  }
  EXPECT_NE(&cache.Get("Terminal", "Sans 9", os::DeviceScale(2.0), 100, true),
            &cache.Get("Terminal", "Sans 9", kOne, 100, true))
      << "another device scale";
}

TEST(TextLayoutCacheTest, EllipsizesToTheRoomOnlyWhenAsked) {
  TextLayoutCache cache;
  const char* text = "a title far too long for a room of forty pixels";
  const int whole = cache.Get(text, "Sans 9", kOne, 40, false).Size().x;
  EXPECT_GT(whole, 40);
  EXPECT_LE(cache.Get(text, "Sans 9", kOne, 40, true).Size().x, 40);
}

// A text that comes when the cache is full takes the place of the oldest one, in its layout when
// the font and scale are the same: what that layout showed before (an ellipsis, another width)
// must leave no trace.
TEST(TextLayoutCacheTest, ALayoutThatTakesANewTextLaysItOutAsANewOne) {
  const char* longText = "a title far too long for a room of forty pixels, cut with an ellipsis";
  struct Case {
    const char* text;
    int width;
    bool ellipsize;
  };
  for (const Case& c :
       {Case{"Terminal", 40, true}, Case{"Terminal", 200, false}, Case{longText, 400, false},
        Case{longText, 60, true}, Case{"", 40, true}, Case{"w12-3456", 40, true}}) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
    TextLayoutCache cache;
    for (size_t i = 0; i < TextLayoutCache::kEntries; ++i) {
      cache.Get(longText + std::string(i, '!'), "Sans 9", kOne, 40, true);
    }
    ExpectLaidOutAsNew(cache.Get(c.text, "Sans 9", kOne, c.width, c.ellipsize), c.text, "Sans 9",
                       kOne, c.width, c.ellipsize);
  }
}

// A text in a room just as wide as it, or one pixel narrower, right-to-left text and a text of
// both directions: the cache limits the layout to the room before laying it out, which must give
// what a layout made at the text's whole width and ellipsized only when that is wider gives.
TEST(TextLayoutCacheTest, EllipsizesExactlyWhenTheWholeTextIsWiderThanTheRoom) {
  for (const char* text :
       {"Terminal", "w12-3456", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd",
        "\u0645\u0631\u062d\u0628\u0627 Terminal 2"}) {
    const int whole = TextLayout(text, "Sans 9", kOne).Size().x;
    for (int width : {whole + 1, whole, whole - 1, whole / 2, 0}) {
      SCOPED_TRACE(std::string(text) + " / " + std::to_string(width));
      TextLayoutCache cache;
      ExpectLaidOutAsNew(cache.Get(text, "Sans 9", kOne, width, true), text, "Sans 9", kOne, width,
                         true);
    }
  }
}

TEST(TextLayoutCacheTest, KeepsAFewTextsDrawnInTurn) {
  TextLayoutCache cache;
  const char* texts[] = {"Minimize", "Top", "Close", "Other"};
  std::vector<const TextLayout*> layouts;
  for (const char* text : texts) layouts.push_back(&cache.Get(text, "Sans 9", kOne, 80, true));
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < std::size(texts); ++i) {
      EXPECT_EQ(&cache.Get(texts[i], "Sans 9", kOne, 80, true), layouts[i]) << texts[i];
    }
  }
}

TEST(TextLayoutCacheTest, AnotherThreadLaysTheTextOutAnew) {
  TextLayoutCache cache;
  const TextLayout* here = &cache.Get("Terminal", "Sans 9", kOne, 100, true);
  const TextLayout* there = nullptr;
  std::thread([&] { there = &cache.Get("Terminal", "Sans 9", kOne, 100, true); }).join();
  EXPECT_NE(there, here);
}

}  // namespace
