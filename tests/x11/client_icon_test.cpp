// Choosing a client's icon among the records of its _NET_WM_ICON: which record wins, and that
// the pixels taken are that record's own; and which one comes along as the finer picture at each
// device scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "backends/x11/registry/client_icon.h"
#include "core/device_scale.h"
#include "platform/window_notification.h"

namespace os::x11 {
namespace {

// Records of the given sizes, each filled with its own index in the pixels' low byte.
std::vector<uint32_t> records(const std::vector<std::pair<uint32_t, uint32_t>>& sizes) {
  std::vector<uint32_t> items;
  for (size_t i = 0; i < sizes.size(); ++i) {
    // A record is its width, its height, then width * height pixels. Sizes {1, 1} and {2, 1} give
    // the items 1, 1, 0xff000000, 2, 1, 0xff000001, 0xff000001.
    items.insert(items.end(), {sizes[i].first, sizes[i].second});
    items.resize(items.size() + size_t(sizes[i].first) * sizes[i].second,
                 0xff000000u | uint32_t(i));
  }
  return items;
}

// Each row's sizes become a property, and the record chosen is named by its size and by the index
// in its first pixel, so the right size with another record's pixels still fails. A record fits
// when both sides are at least 24: of 24x100 and 30x30 the second wins with 900 pixels against
// 2400. In the row of 24x16 and 16x16 none fits, so the larger area wins, 384 against 256.
TEST(ClientIconTest, SmallestOfAtLeast24ElseLargestFirstAmongEquals) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    std::string expected;  // "WxH #record", or "none"
  } cases[] = {
      {"16 and 32", {{16, 16}, {32, 32}}, "32x32 #1"},
      {"48, 24 and 32", {{48, 48}, {24, 24}, {32, 32}}, "24x24 #1"},
      {"all too small: the largest", {{16, 16}, {22, 22}, {20, 20}}, "22x22 #1"},
      {"24 wide but 16 high does not fit", {{24, 16}, {16, 16}}, "24x16 #0"},
      {"fitting records by area", {{24, 100}, {30, 30}}, "30x30 #1"},
      {"the first of equal sizes", {{32, 32}, {32, 32}}, "32x32 #0"},
      {"one record", {{1, 1}}, "1x1 #0"},
      {"no records", {}, "none"},
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> items = records(c.sizes);
    const std::optional<IconPixels> icon = choose_icon(items);
    std::string got = "none";
    if (icon) {
      // A picture without pixels gives #-1, which no row expects, instead of calling front() on an
      // empty container.
      got = std::to_string(icon->width) + "x" + std::to_string(icon->height) + " #" +
            std::to_string(icon->pixels.empty() ? -1 : int(icon->pixels.front() & 0xff));
      EXPECT_EQ(icon->pixels.size(), size_t(icon->width) * size_t(icon->height)) << c.what;
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// Puts damaged or odd records before or after a good 16x16 one and checks whether the good one is
// still found. The scan can step to the next record only by the sides in the header, so the
// product must not wrap: 0x10000 * 0x10001 cut to 32 bits would be just 0x10000.
TEST(ClientIconTest, RecordsAreFramedByTheirOwnLengths) {
  const std::vector<uint32_t> good = records({{16, 16}});
  auto with = [&](std::vector<uint32_t> tail) {
    std::vector<uint32_t> items = good;
    items.insert(items.end(), tail.begin(), tail.end());
    return items;
  };
  struct Case {
    const char* what;
    std::vector<uint32_t> items;
    bool found;  // the 16 x 16 record is taken
  } cases[] = {
      {"a lone item after a record", with({24}), true},
      {"a record cut short after a good one", with({32, 32, 1, 2, 3}), true},
      {"a first record cut short hides the rest",
       [&] {
         // The header claims 32 * 32 = 1024 pixels, but only 1 + 258 items follow. The good record
         // lies inside that claimed range, so it must not be taken for a record of its own.
         std::vector<uint32_t> items{32, 32, 1};
         items.insert(items.end(), good.begin(), good.end());
         return items;
       }(),
       false},
      {"sides whose product overflows 32 bits", with({0x10000, 0x10001}), true},
      {"the largest sides", with({0xffffffff, 0xffffffff}), true},
      {"empty sides are skipped",
       [&] {
         // Both headers, 0x7 and 7x0, claim no pixels, so each is two items long and the good
         // record starts at item 4.
         std::vector<uint32_t> items{0, 7, 7, 0};
         items.insert(items.end(), good.begin(), good.end());
         return items;
       }(),
       true},
      {"a side beyond the limit is skipped, its pixels passed over",
       [&] {
         // One more than the limit on one side only; the height of 1 keeps the pixel count down to
         // MAX_ICON_SIDE + 1, which is what the resize below appends.
         std::vector<uint32_t> items{MAX_ICON_SIDE + 1, 1};
         items.resize(items.size() + MAX_ICON_SIDE + 1, 0xffffffff);
         items.insert(items.end(), good.begin(), good.end());
         return items;
       }(),
       true},
  };
  for (const Case& c : cases) {
    const std::optional<IconPixels> icon = choose_icon(c.items);
    EXPECT_EQ(icon.has_value(), c.found) << c.what;
    if (icon && c.found) {
      // The good record has index 0, so its 256 pixels are all 0xff000000. The last member is
      // empty because no finer picture is expected when choose_icon gets no side.
      EXPECT_EQ(*icon, (IconPixels{16, 16, std::vector<uint32_t>(256, 0xff000000), {}})) << c.what;
    }
  }
}

// A property read in pieces of `cap` items, each scanned where the one before says to resume,
// as the registry reads a long _NET_WM_ICON.
std::string scan_in_pieces(const std::vector<uint32_t>& property, size_t cap, int* reads) {
  // One IconScan serves all the reads: it carries the best record so far and the place to resume
  // from one piece to the next.
  IconScan scan;
  uint32_t offset = 0;
  *reads = 0;
  do {
    ++*reads;
    // The first read starts at 0. The clamp keeps the subtraction below from wrapping should
    // resumeAt lie beyond the end.
    const size_t from = std::min<size_t>(scan.resumeAt.value_or(0), property.size());
    offset = uint32_t(from);
    const size_t count = std::min(cap, property.size() - from);
    const std::span<const uint32_t> piece(property.data() + from, count);
    // The third argument counts the items of the property after this piece; it is what tells a
    // record cut off by the read from one cut off by the property's end. The limit of 10 reads
    // ends the loop if a scan never finishes.
    scan_icon_records(piece, offset, property.size() - from - count, scan);
  } while (scan.resumeAt && *reads < 10);
  if (!scan.best) return "none";
  return std::to_string(scan.best->width) + "x" + std::to_string(scan.best->height) + " #" +
         std::to_string(int(scan.best->pixels.front() & 0xff));
}

// Checks the number of reads as well as the choice. A 64x64 record takes 2 + 4096 = 4098 items, so
// a read of 2000 cannot hold it and the next read starts at 4098, right behind it. A 16x16 record
// takes 258 items: a cap of 516 ends after two of them, and 517 leaves one item of the third
// header, so that both resume at 516.
TEST(ClientIconTest, ChoosesAmongCompleteRecordsOnlyAcrossReads) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    size_t cap;
    std::string expected;
    int reads;
  } cases[] = {
      {"all in the first read", {{16, 16}, {32, 32}}, 10000, "32x32 #1", 1},
      {"a first record past the read, a complete one after it",
       {{64, 64}, {32, 32}},
       2000,
       "32x32 #1",
       2},
      {"a complete record, then one past the read, then a better one",
       {{16, 16}, {64, 64}, {24, 24}},
       2000,
       "24x24 #2",
       2},
      {"two records past their reads", {{64, 64}, {64, 64}, {16, 16}}, 2000, "16x16 #2", 3},
      {"a read that ends between records", {{16, 16}, {16, 16}, {20, 20}}, 516, "20x20 #2", 2},
      {"a read that ends inside a header", {{16, 16}, {16, 16}, {20, 20}}, 517, "20x20 #2", 2},
      {"the last record past the read, nothing after it",
       {{16, 16}, {64, 64}},
       2000,
       "16x16 #0",
       1},
      {"no complete record at all", {{64, 64}}, 2000, "none", 1},
  };
  for (const Case& c : cases) {
    int reads = 0;
    EXPECT_EQ(scan_in_pieces(records(c.sizes), c.cap, &reads), c.expected) << c.what;
    EXPECT_EQ(reads, c.reads) << c.what;
  }
}

TEST(ClientIconTest, ScanResumesOnlyWhenThePropertyGoesOn) {
  const std::vector<uint32_t> items = records({{16, 16}, {64, 64}});
  // The 16x16 record takes items 0 to 257 and the 64x64 header items 258 and 259, which leaves the
  // piece with 40 of the 4096 pixels.
  const std::span<const uint32_t> first(items.data(), 300);
  IconScan scan;
  // With nothing said to follow the piece, the cut record cannot be completed and there is nowhere
  // to resume.
  scan_icon_records(first, 0, 0, scan);
  EXPECT_FALSE(scan.resumeAt);
  scan_icon_records(first, 0, items.size() - 300, scan);  // the record ends the property
  EXPECT_FALSE(scan.resumeAt);
  // One item more than the second record needs, so there is something to read at item 258 + 4098 =
  // 4356.
  scan_icon_records(first, 0, items.size() - 300 + 1, scan);
  EXPECT_EQ(scan.resumeAt, uint32_t(258 + 2 + 64 * 64));
  // The next record would start at 0xfffff000 + 4356 = 0x100000104, which does not fit 32 bits.
  // The scan still holds resumeAt from the call before, so this also checks that it is cleared.
  scan_icon_records(first, 0xfffff000, 100000, scan);  // beyond what an offset can name
  EXPECT_FALSE(scan.resumeAt);
  ASSERT_TRUE(scan.best);
  EXPECT_EQ(scan.best->width, 16);
}

// "WxH #record" of a picture; "none" for null.
std::string shown(const IconPixels* icon) {
  if (!icon) return "none";
  return std::to_string(icon->width) + "x" + std::to_string(icon->height) + " #" +
         std::to_string(icon->pixels.empty() ? -1 : int(icon->pixels.front() & 0xff));
}

// At each scale the button's icon takes Length(24) device pixels a side: 24, 36, 48 and 72.
TEST(ClientIconTest, TheFinerPictureSuitsTheDevicePixelsOfEachScale) {
  using Sizes = std::vector<std::pair<uint32_t, uint32_t>>;
  const Sizes usual{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {256, 256}};
  struct Case {
    const char* what;
    Sizes sizes;
    double scale;
    std::string icon, finer;  // "none": no finer picture
  } cases[] = {
      {"the usual records at 1", usual, 1.0, "24x24 #1", "none"},
      {"the usual records at 1.5", usual, 1.5, "24x24 #1", "48x48 #3"},
      {"the usual records at 2", usual, 2.0, "24x24 #1", "48x48 #3"},
      {"the usual records at 3", usual, 3.0, "24x24 #1", "256x256 #5"},
      {"only small ones: none larger than the icon", {{16, 16}, {24, 24}}, 2.0, "24x24 #1", "none"},
      {"a lone 48 is icon and finer picture", {{48, 48}}, 2.0, "48x48 #0", "48x48 #0"},
      {"too small for 3, the largest", {{24, 24}, {32, 32}, {48, 48}}, 3.0, "24x24 #0", "48x48 #2"},
      {"a record past the bound is never finer", {{24, 24}, {300, 300}}, 2.0, "24x24 #0", "none"},
      {"nor when it is all there is", {{512, 512}}, 2.0, "512x512 #0", "none"},
      {"the bound itself counts",
       {{24, 24}, {256, 256}, {512, 512}},
       8.0,
       "24x24 #0",
       "256x256 #1"},
      {"out of order, the first of equals",
       {{64, 64}, {24, 24}, {40, 40}, {40, 40}},
       1.5,
       "24x24 #1",
       "40x40 #2"},
      {"one side fits, the other does not",
       {{24, 24}, {48, 30}, {40, 40}},
       1.5,
       "24x24 #0",
       "40x40 #2"},
  };
  for (const Case& c : cases) {
    // At 1.5 the side is 36, so 48x48 is the smallest usual record that fits; at 3 it is 72, which
    // 64x64 misses and 256x256 meets. Records with a side above 256 are passed over.
    const uint32_t side = uint32_t(DeviceScale(c.scale).Length(WINDOW_ICON_SIDE));
    const std::optional<IconPixels> icon = choose_icon(records(c.sizes), side);
    ASSERT_TRUE(icon) << c.what;
    EXPECT_EQ(shown(&*icon), c.icon) << c.what;
    // Fatal on purpose, as are the checks for an icon: the lines after them dereference what was
    // checked.
    ASSERT_LE(icon->finer.size(), 1u) << c.what;
    EXPECT_EQ(shown(icon->finer.empty() ? nullptr : icon->finer[0].get()), c.finer) << c.what;
    for (const auto& finer : icon->finer) {
      EXPECT_EQ(finer->pixels.size(), size_t(finer->width) * size_t(finer->height)) << c.what;
      // The nesting ends after one level: a finer picture carries none itself.
      EXPECT_TRUE(finer->finer.empty()) << c.what;
    }
  }
}

// Read in pieces, the finer choice spans the reads as the icon's does.
TEST(ClientIconTest, TheFinerPictureIsChosenAcrossReads) {
  const std::vector<uint32_t> property = records({{48, 48}, {24, 24}, {64, 64}, {36, 36}});
  IconScan scan;
  scan.finerSide = 36;
  // The piece ends exactly behind the second record, at 2306 + 578 = 2884 items, so the 64x64 and
  // 36x36 records are left for the second scan.
  scan_icon_records(std::span<const uint32_t>(property.data(), 48 * 48 + 2 + 24 * 24 + 2), 0,
                    property.size() - (48 * 48 + 2 + 24 * 24 + 2), scan);
  ASSERT_TRUE(scan.best);
  EXPECT_EQ(shown(scan.best.get()), "24x24 #1");
  ASSERT_EQ(scan.best->finer.size(), 1u);
  // 24x24 is too small for a side of 36, so 48x48 is the finer picture until a closer one turns
  // up.
  EXPECT_EQ(shown(scan.best->finer[0].get()), "48x48 #0");
  ASSERT_TRUE(scan.resumeAt);
  const std::span<const uint32_t> rest(property.data() + *scan.resumeAt,
                                       property.size() - *scan.resumeAt);
  // The offset is the place of the piece in the whole property, and 0 says that nothing follows
  // it.
  scan_icon_records(rest, *scan.resumeAt, 0, scan);
  EXPECT_EQ(shown(scan.best.get()), "24x24 #1");
  ASSERT_EQ(scan.best->finer.size(), 1u);
  // 36x36 meets the side exactly and replaces the 48x48 found in the earlier read, while the icon
  // itself stays 24x24.
  EXPECT_EQ(shown(scan.best->finer[0].get()), "36x36 #3");
}

// An icon pixmap is one picture: at a larger scale it is its own finer picture when it has more
// pixels than the button's icon, within the bound.
TEST(ClientIconTest, ALonePictureIsItsOwnFinerOneWhereThatHelps) {
  // 32 for 72 counts although it falls short of 72, because it still has more pixels than the
  // button's 24. At a finerSide of 24 the icon is enough as it is, and 256 is the last side within
  // the bound.
  struct Case {
    int side;
    uint32_t finerSide;
    bool finer;
  } cases[] = {{48, 24, false}, {48, 48, true},  {32, 72, true},  {24, 48, false},
               {16, 48, false}, {256, 48, true}, {257, 48, false}};
  for (const Case& c : cases) {
    const auto icon = std::make_shared<const IconPixels>(
        IconPixels{c.side, c.side, std::vector<uint32_t>(size_t(c.side) * size_t(c.side)), {}});
    const std::shared_ptr<const IconPixels> shownIcon = with_own_finer(icon, c.finerSide);
    ASSERT_TRUE(shownIcon);
    EXPECT_EQ(shownIcon->width, c.side);
    EXPECT_EQ(shownIcon->finer.size(), c.finer ? 1u : 0u) << c.side << " for " << c.finerSide;
    if (c.finer) {
      // Compares pointers: the finer picture is the very object passed in, not a copy of its
      // pixels.
      EXPECT_EQ(shownIcon->finer[0], icon);
    }
  }
  EXPECT_EQ(with_own_finer(nullptr, 48), nullptr);
}

}  // namespace
}  // namespace os::x11
