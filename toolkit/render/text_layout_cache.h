// TextLayoutCache: the last few text layouts one view drew, so that painting the same text again
// in the same room lays nothing out.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "core/device_scale.h"
#include "core/os_string.h"
#include "render/text_layout.h"

namespace os {

// Laying a line out (a Pango context with its fonts, shaping, ellipsizing) costs far more than
// drawing it, and a view mostly draws the same few texts in the same room again. A layout is kept
// under its text, font, device scale, room and whether it may end in an ellipsis, and made again
// when any of those changes; a text that changes (a window's title) takes the place of the least
// recently used one in its layout, which costs less than a new layout. Entries are per thread, as
// Pango's font maps are: a view that draws on another thread than before lays its text out anew.
// Used by one thread at a time, like the view.
class TextLayoutCache {
 public:
  // At most this many layouts are kept: a view that draws more texts than that per paint (a long
  // menu) lays the rest out each time, as without the cache.
  static constexpr size_t kEntries = 4;

  // The layout of `text` in `font` at `scale` for a box `width` device pixels wide: ellipsized to
  // the width when it does not fit and `ellipsize` is set. Valid until the next call.
  const TextLayout& Get(const String& text, const String& font, const DeviceScale& scale,
                        int64_t width, bool ellipsize);

 private:
  struct Entry {
    String text;
    String font;
    DeviceScale scale;
    int64_t width;
    bool ellipsize;
    std::thread::id thread;
    std::unique_ptr<TextLayout> layout;
  };
  std::vector<Entry> m_entries;  // the most recently used last
};

}  // namespace os
