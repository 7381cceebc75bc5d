// The check every fuzzer of client text makes: what a registry shows must be well-formed,
// single-line UTF-8 within the text cap.
#pragma once

#include <string_view>

namespace tarvo::fuzz {

// Whether `text` is well-formed UTF-8 (shortest forms, no surrogates, nothing past U+10FFFF)
// without control characters, as every title must be.
bool IsCleanUtf8(std::string_view text);
// Aborts (a finding) unless the text is clean and at most MAX_TEXT_BYTES long.
void CheckText(std::string_view text);

}  // namespace tarvo::fuzz
