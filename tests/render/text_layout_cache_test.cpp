// The text layouts a view keeps: the same text in the same room is laid out once; a new text, font,
// scale or room, or another thread, lays it out anew; a few texts drawn in turn all stay.
#include "render/text_layout_cache.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using os::TextLayout;
using os::TextLayoutCache;

const os::DeviceScale kOne;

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
    EXPECT_NE(other, first);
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
