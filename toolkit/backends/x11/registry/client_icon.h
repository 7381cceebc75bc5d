// The icon of a client window from its _NET_WM_ICON: records of (width, height, width * height
// ARGB pixels), one per size the client offers, checked and chosen for a 24 x 24 button, and for
// a button of a larger device scale the record that suits its device pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "images/icon_pixels.h"

namespace os::x11 {

// _NET_WM_ICON is read this many 32-bit items (1 MiB) at a time.
inline constexpr uint32_t MAX_ICON_ITEMS = 256 * 1024;
// Records with a side longer than this are passed over: no toolkit bitmap could hold them and
// no taskbar needs them.
inline constexpr uint32_t MAX_ICON_SIDE = 4096;

// The choice among the records of _NET_WM_ICON, which may take several reads of the property:
// a record that runs past what one read holds is skipped, and the next read begins after it.
struct IconScan {
  // The device pixels a side of the icon takes at the display's scale; at most WINDOW_ICON_SIDE:
  // no finer picture is wanted.
  uint32_t finerSide = 0;
  // The best complete record so far, with `finer` as its finer picture when that is larger;
  // null without one.
  std::shared_ptr<const IconPixels> best;
  // The best complete record so far for `finerSide`, of sides up to MAX_FINER_ICON_SIDE.
  std::shared_ptr<const IconPixels> finer;
  // The item at which the next record begins, when it lies beyond the items scanned and the
  // property goes on there.
  std::optional<uint32_t> resumeAt;
};

// Scans the records of `items`, the property's items from item `offset` on, which has `after`
// more items after them. Records of an empty or oversized side are passed over, and
// so is a record that runs past the items: the scan resumes after it when the property goes on
// there, else it ends (the rest cannot be framed). Of the complete records, the smallest at least
// WINDOW_ICON_SIDE in both sides wins, else the largest; among records of one size the first.
// The finer picture is chosen the same way for `finerSide` among the records no side of which is
// beyond MAX_FINER_ICON_SIDE, and kept only when it is larger than WINDOW_ICON_SIDE: a smaller
// one adds nothing to the button's own picture.
void scan_icon_records(std::span<const uint32_t> items, uint32_t offset, uint64_t after,
                       IconScan& scan);
// A lone picture (an icon pixmap) as its own finer picture too, when `finerSide` asks for more
// pixels than WINDOW_ICON_SIDE and the picture has more, up to MAX_FINER_ICON_SIDE a side: the
// import brings the picture itself down to the button's side. Null stays null.
std::shared_ptr<const IconPixels> with_own_finer(std::shared_ptr<const IconPixels> icon,
                                                 uint32_t finerSide);
// The choice among the records of `items`, the whole property, with the finer picture for
// `finerSide`; nothing when none qualifies.
std::optional<IconPixels> choose_icon(std::span<const uint32_t> items, uint32_t finerSide = 0);

}  // namespace os::x11
