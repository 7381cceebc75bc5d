// Choosing a client's icon among the records of its _NET_WM_ICON: which record wins, and that
// the pixels taken are that record's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/x11/client_icon.h"

namespace os::x11 {
namespace {

// Records of the given sizes, each filled with its own index in the pixels' low byte.
std::vector<uint32_t> records(const std::vector<std::pair<uint32_t, uint32_t>>& sizes) {
  std::vector<uint32_t> items;
  for (size_t i = 0; i < sizes.size(); ++i) {
    items.insert(items.end(), {sizes[i].first, sizes[i].second});
    items.resize(items.size() + size_t(sizes[i].first) * sizes[i].second,
                 0xff000000u | uint32_t(i));
  }
  return items;
}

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
    const std::optional<Icon> icon = choose_icon(items);
    std::string got = "none";
    if (icon) {
      got = std::to_string(icon->width) + "x" + std::to_string(icon->height) + " #" +
            std::to_string(icon->pixels.empty() ? -1 : int(icon->pixels.front() & 0xff));
      EXPECT_EQ(icon->pixels.size(), size_t(icon->width) * size_t(icon->height)) << c.what;
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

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
         std::vector<uint32_t> items{32, 32, 1};
         items.insert(items.end(), good.begin(), good.end());
         return items;
       }(),
       false},
      {"sides whose product overflows 32 bits", with({0x10000, 0x10001}), true},
      {"the largest sides", with({0xffffffff, 0xffffffff}), true},
      {"empty sides are skipped",
       [&] {
         std::vector<uint32_t> items{0, 7, 7, 0};
         items.insert(items.end(), good.begin(), good.end());
         return items;
       }(),
       true},
      {"a side beyond the limit is skipped, its pixels passed over",
       [&] {
         std::vector<uint32_t> items{MAX_ICON_SIDE + 1, 1};
         items.resize(items.size() + MAX_ICON_SIDE + 1, 0xffffffff);
         items.insert(items.end(), good.begin(), good.end());
         return items;
       }(),
       true},
  };
  for (const Case& c : cases) {
    const std::optional<Icon> icon = choose_icon(c.items);
    EXPECT_EQ(icon.has_value(), c.found) << c.what;
    if (icon && c.found) {
      EXPECT_EQ(*icon, (Icon{16, 16, std::vector<uint32_t>(256, 0xff000000)})) << c.what;
    }
  }
}

}  // namespace
}  // namespace os::x11
