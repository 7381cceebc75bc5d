// COMPOUND_TEXT titles decoded into UTF-8: the bytes as xterm stores them for titles in
// several scripts, the sets designated by hand, and what is malformed or unknown.
#include "backends/x11/registry/compound_text.h"

#include <gtest/gtest.h>

#include <string>

#include "backends/registry/window_text.h"

namespace os::x11 {
namespace {

// Feeds byte strings to compound_text and compares the UTF-8 that comes back. One test walks a
// table of designated sets, extended segments and malformed input, the other checks the cut of a
// text that is too long. FFFD is the UTF-8 form of U+FFFD, which the table expects where bytes
// cannot be decoded.
const std::string FFFD = "\xef\xbf\xbd";

// An extended segment gives its length in two bytes of seven bits each: \x80\x89 is 0 * 128 + 9,
// which covers "big5-0", the \x02 and two bytes of text. With \x80\x86 only six bytes belong to
// the segment, so the "b" behind them is plain text again. Strings holding a NUL need an explicit
// length, or the literal would end there.
TEST(CompoundTextTest, DecodesEverySetOfTheTable) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      // Bytes as `xterm -T <title>` (Debian 12, UTF-8 locale) writes WM_NAME.
      {"xterm: Cyrillic, ISO 8859-5 on the right", "\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2 \xdc\xd8\xe0",
       "Привет мир"},
      {"xterm: Greek, ISO 8859-7 on the right", "\x1b-F\xc3\xe5\xe9\xdc \xf3\xef\xf5", "Γειά σου"},
      {"xterm: Japanese, JIS X 0208 on the left", "\x1b$(BF|K\\8l$N%?%$%H%k", "日本語のタイトル"},
      {"xterm: Chinese, JIS X 0208 then GB 2312", "\x1b$(BCfJ8\x1b$(A1jLb", "中文标题"},
      {"xterm: Korean, KS C 5601 with ASCII between", "\x1b$(CGQ19>n\x1b(B \x1b$(CA&8q",
       "한국어 제목"},
      {"xterm: a mixed title, sets switched per character",
       "\x1b$(C(&\x1b-b\xa4\x1b(B mixed \x1b-A\xe4 \x1b%G\xe2\x9c\x93\x1b%@ "
       "\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2 \x1b$(BF|K\\",
       "Ĳ€ mixed ä ✓ Привет 日本"},
      {"ISO 8859-1 in the initial state", "caf\xe9", "café"},
      {"two-byte sets on the right", "\x1b$)A\xd6\xd0 \x1b$)B\xc6\xfc \x1b$)C\xc7\xd1", "中 日 한"},
      {"the short form of JIS X 0208", "\x1b$BF|", "日"},
      {"JIS X 0201: Roman on the left, katakana on the right", "\x1b(J\\~\x1b)I\xb1\xb2", "¥‾ｱｲ"},
      {"ASCII designated again after a two-byte set", "\x1b$(BF|\x1b(Bab", "日ab"},
      {"ISO 8859-15 and -2 on the right", "\x1b-b\xa4\x1b-B\xb1", "€ą"},
      {"UTF-8 segment never closed", "a\x1b%G\xc3\xa4", "aä"},
      {"an extended segment in an encoding iconv knows",
       std::string("\x1b%/2\x80\x89", 6) + "big5-0\x02\xa4\xa4", "中"},
      {"an extended segment in an encoding nobody knows",
       std::string("\x1b%/1\x80\x86", 6) + "xx-0\x02\x41" + "b", "" + FFFD + "b"},
      {"a set nobody knows, two bytes a character", "a\x1b$(Zxyzw\x1b(Bb", "a" + FFFD + FFFD + "b"},
      {"a right half nobody knows", "a\x1b-~\xe0\xe1", "a" + FFFD + FFFD},
      {"an escape sequence that designates nothing", "a\x1b#5b", "a" + FFFD + "b"},
      {"an escape sequence cut short", "cut\x1b%", "cut" + FFFD},
      {"a two-byte character cut short", "\x1b$(BF|K", "日" + FFFD},
      {"a byte JIS X 0208 does not have", "\x1b$(B\x7e\x7e", FFFD + FFFD},
      {"a direction change, kept out of the text",
       "a\x9b"
       "1]b\x9b]c",
       "abc"},
      {"controls become spaces", "a\tb\nc", "a b c"},
      {"the text ends at a NUL", std::string("one\0two", 7), "one"},
  };
  for (const Case& c : cases) EXPECT_EQ(compound_text(c.bytes), c.text) << c.what;
}

TEST(CompoundTextTest, LongTextIsCutOnACharactersBoundary) {
  // The set is designated once and holds for all the pairs that follow.
  std::string bytes = "\x1b$(B";
  // Each "F|" is one character, two bytes here and three in UTF-8, so the decoded text would be
  // three times the limit.
  for (size_t i = 0; i < registry::MAX_TEXT_BYTES; ++i) bytes += "F|";
  const std::string text = compound_text(bytes);
  // Rounds the limit down to whole characters: a limit of 256 would leave 85 of them, 255 bytes.
  EXPECT_EQ(text.size(), registry::MAX_TEXT_BYTES / 3 * 3);
  EXPECT_EQ(text.substr(0, 3), "日");
}

}  // namespace
}  // namespace os::x11
