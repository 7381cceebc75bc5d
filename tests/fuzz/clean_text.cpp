// Checking decoded client text for the fuzzers.
#include "clean_text.h"

#include <cstdint>
#include <cstdlib>

#include "backends/registry/window_text.h"

namespace tarvo::fuzz {

bool IsCleanUtf8(std::string_view cText) {
  for (size_t i = 0; i < cText.size();) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(cText[k]); };
    const uint8_t nLead = byte(i);
    size_t nLength;
    char32_t c;
    if (nLead < 0x80) {
      nLength = 1, c = nLead;
    } else if ((nLead & 0xE0) == 0xC0) {
      nLength = 2, c = nLead & 0x1F;
    } else if ((nLead & 0xF0) == 0xE0) {
      nLength = 3, c = nLead & 0x0F;
    } else if ((nLead & 0xF8) == 0xF0) {
      nLength = 4, c = nLead & 0x07;
    } else {
      // A continuation byte where a character should start, or a lead of 0xF8 and above.
      return false;
    }
    // `i` is below the size, so the subtraction cannot wrap, and the loop below stays inside the
    // text.
    if (cText.size() - i < nLength) return false;
    for (size_t k = 1; k < nLength; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, the smallest value that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    constexpr char32_t MINIMUM[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < MINIMUM[nLength] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    // Tested on the decoded value, so that C2 85, which gives 0x85, is caught as a control
    // character too.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    i += nLength;
  }
  return true;
}

void CheckText(std::string_view cText) {
  if (cText.size() > os::registry::MAX_TEXT_BYTES || !IsCleanUtf8(cText)) std::abort();
}

}  // namespace tarvo::fuzz
