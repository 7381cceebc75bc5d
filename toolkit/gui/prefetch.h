// os::Prefetch: starts loading an object that a loop over many heap objects reaches shortly.
#pragma once

#include <cstddef>

namespace os {

// How many items ahead a loop over the children of a node or view asks for. Each step of such a
// loop does enough work that the object is in the cache by the time the loop reaches it.
inline constexpr size_t PREFETCH_AHEAD = 8;
inline constexpr size_t CACHE_LINE_BYTES = 64;

// Layout nodes and views are heap objects of their own. A row of a thousand buttons spreads them
// over more memory than the caches keep from one frame to the next, so a loop that lays them out
// or paints them in turn would otherwise wait on memory at each one.
// Always inlined, as are the helpers that call it: a prefetch has no effect the compiler can see,
// and a call with none that is still a call when the compiler looks for such calls is dropped.
template <typename T>
[[gnu::always_inline]] inline void Prefetch(const T* object) {
  if (object == nullptr) return;
  const char* bytes = reinterpret_cast<const char*>(object);
  for (size_t offset = 0; offset < sizeof(T); offset += CACHE_LINE_BYTES) {
    __builtin_prefetch(bytes + offset);
  }
}

// Asks for what `get` finds in item `i + ahead` of `items`, if there is such an item.
template <typename Items, typename Get>
[[gnu::always_inline]] inline void PrefetchAhead(const Items& items, size_t i, Get get,
                                                 size_t ahead = PREFETCH_AHEAD) {
  if (i + ahead < items.size()) Prefetch(get(items[i + ahead]));
}

}  // namespace os
