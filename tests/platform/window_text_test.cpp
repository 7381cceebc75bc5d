// Which client text counts as well-formed UTF-8: what decides whether a window manager's copy of a
// title is taken.
#include <gtest/gtest.h>

#include <string>

#include "backends/registry/window_text.h"

namespace {

// Runs is_utf8 over a table of byte strings and compares each answer with the expected one,
// printing the row's label on a mismatch.
struct Case {
  const char* what;
  std::string bytes;
  bool utf8;
};

TEST(WindowTextTest, TellsWellFormedUtf8FromTheRest) {
  // Some literals are split after a hex escape because the escape takes in all hex digits that
  // follow, so an adjoining b or e would become part of it. The NUL case gives its length, 4, to
  // keep the bytes after the NUL.
  const Case cases[] = {
      {"empty", "", true},
      {"ASCII", "xterm <2>", true},
      {"two, three and four bytes", "Gr\xc3\xbc\xc3\x9f \xe2\x80\x94 \xf0\x9f\x98\x80", true},
      {"a replacement character written out",
       "a\xef\xbf\xbd"
       "b",
       true},
      {"Latin-1 bytes",
       "Gr\xfc\xdf"
       "e",
       false},
      {"a stray continuation byte",
       "a\x80"
       "b",
       false},
      {"a sequence cut short at the end", "ab\xe2\x80", false},
      {"an overlong form", "\xc0\xaf", false},
      {"a surrogate", "\xed\xa0\x80", false},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
      {"bytes after the first NUL do not count", std::string("ok\0\xff", 4), true},
  };
  for (const Case& c : cases) EXPECT_EQ(os::registry::is_utf8(c.bytes), c.utf8) << c.what;
}

}  // namespace
