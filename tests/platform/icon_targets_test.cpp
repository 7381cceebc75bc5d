// IconTargets: the rectangle a listed window is told is that of the sender that told it last among
// those that still show it, whatever order two senders' requests arrive in.
#include "backends/registry/icon_targets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/message.h"
#include "platform/window_requests.h"

namespace {

using os::registry::IconTargets;

// One request: sender `shownBy` shows the window at `rect`, or no longer shows it (none).
struct Step {
  int shownBy;
  std::optional<os::Rect> rect;
};

os::Message Request(const Step& step) {
  os::Message request(os::WINDOW_REQUEST_ICON_GEOMETRY);
  if (step.rect) request.AddRect(os::WINDOW_FIELD_ICON_RECT, *step.rect);
  request.AddInt64(os::WINDOW_FIELD_SHOWN_BY, step.shownBy);
  return request;
}

const os::Rect kLeft(10, 770, 200, 799), kRight(1290, 570, 1500, 599), kWider(10, 770, 400, 799);

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<bool> changed;                  // what each Take returns
  std::optional<IconTargets::Target> result;  // Current() at the end
};

class IconTargetsTest : public testing::TestWithParam<Case> {};

TEST_P(IconTargetsTest, TheLatestSenderThatStillShowsTheWindowCounts) {
  IconTargets targets;
  std::vector<bool> changed;
  for (const Step& step : GetParam().steps) changed.push_back(targets.Take(Request(step)));
  EXPECT_EQ(changed, GetParam().changed);
  EXPECT_EQ(targets.Current(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Senders, IconTargetsTest,
    testing::Values(
        Case{"one_sender", {{1, kLeft}}, {true}, IconTargets::Target{1, kLeft}},
        Case{"told_the_same_again",
             {{1, kLeft}, {1, kLeft}},
             {true, false},
             IconTargets::Target{1, kLeft}},
        Case{"moved", {{1, kLeft}, {1, kWider}}, {true, true}, IconTargets::Target{1, kWider}},
        Case{"withdrawn", {{1, kLeft}, {1, std::nullopt}}, {true, true}, std::nullopt},
        Case{"withdrawn_by_nobody_that_told", {{1, std::nullopt}}, {false}, std::nullopt},
        // A window handed over from one strip to another: the newcomer's rectangle stays,
        // whether the old strip's withdrawal comes before or after it.
        Case{"handed_over_withdrawal_last",
             {{1, kLeft}, {2, kRight}, {1, std::nullopt}},
             {true, true, false},
             IconTargets::Target{2, kRight}},
        Case{"handed_over_withdrawal_first",
             {{1, kLeft}, {1, std::nullopt}, {2, kRight}},
             {true, true, true},
             IconTargets::Target{2, kRight}},
        Case{"the_latest_goes_the_earlier_counts_again",
             {{1, kLeft}, {2, kRight}, {2, std::nullopt}},
             {true, true, true},
             IconTargets::Target{1, kLeft}},
        Case{"an_invalid_rectangle_withdraws",
             {{1, kLeft}, {1, os::Rect()}},
             {true, true},
             std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconTargetsLimit, MoreSendersThanALimitLetTheOldestGo) {
  IconTargets targets;
  for (int sender = 1; sender <= int(IconTargets::MAX_SENDERS) + 1; ++sender) {
    targets.Take(Request({sender, kLeft}));
  }
  // The first sender was let go: its withdrawal changes nothing, the latest's does.
  EXPECT_FALSE(targets.Take(Request({1, std::nullopt})));
  EXPECT_EQ(targets.Current()->shownBy, int(IconTargets::MAX_SENDERS) + 1);
}

}  // namespace
