// TextLayoutCache: the last few text layouts one view drew.
#include "render/text_layout_cache.h"

#include <algorithm>

#include "render/pixel_rect.h"

namespace os {

const TextLayout& TextLayoutCache::Get(const String& text, const String& font,
                                       const DeviceScale& scale, int64_t width, bool ellipsize) {
  const std::thread::id thread = std::this_thread::get_id();
  auto hit = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
    return entry.width == width && entry.ellipsize == ellipsize && entry.thread == thread &&
           entry.scale == scale && entry.text == text && entry.font == font;
  });
  if (hit != m_entries.end()) {
    std::rotate(hit, hit + 1, m_entries.end());
    return *m_entries.back().layout;
  }
  std::unique_ptr<TextLayout> layout;
  if (m_entries.size() == kEntries) {
    // The least recently used layout makes room; in the same font it takes the new text.
    Entry& oldest = m_entries.front();
    if (oldest.thread == thread && oldest.scale == scale && oldest.font == font) {
      layout = std::move(oldest.layout);
      layout->SetText(text);
    }
    m_entries.erase(m_entries.begin());
  }
  if (!layout) layout = std::make_unique<TextLayout>(text, font, scale);
  // Limited to the room before it is laid out: a text that fits comes out as without the limit,
  // and one that does not is laid out once, with its ellipsis, not first at its whole width.
  if (ellipsize) layout->Ellipsize(static_cast<int>(std::min<int64_t>(width, kCoordinateLimit)));
  m_entries.push_back(Entry{text, font, scale, width, ellipsize, thread, std::move(layout)});
  return *m_entries.back().layout;
}

}  // namespace os
