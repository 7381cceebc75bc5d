// Tests of os::Painter::DrawText and TextExtent: ink stays inside rect and clip, alignment moves
// the line exactly, ellipsis, UTF-8 in other scripts, hostile text and fonts.
#include <gtest/gtest.h>

#include <string>

#include "render/painter.h"
#include "render/surface.h"
#include "render/text_layout.h"

namespace {

using os::Color32_s;
using os::IPoint;
using os::Painter;
using os::Rect;
using os::String;
using os::Surface;

// Renders text onto small canvases and examines the pixels, since the exact glyph shapes depend on
// the font. Canvas holds a filled surface and draws on it through a short-lived Painter, and InkOf
// reduces the result to the bounds and number of changed pixels. Where a position must be exact, a
// test measures the text with TextExtent or compares two canvases drawn with the same font.
const Color32_s kWhite(255, 255, 255);
const Color32_s kBlack(0, 0, 0);
const char* kFont = "Sans 9";

// The starting bounds are inside out so that the first pixel found replaces all four. With a count
// of 0 they mean nothing, which is why tests check the count before relying on them.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

Ink InkOf(const Surface& s, Color32_s background) {
  Ink ink;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (!(s.GetPixel(x, y) == background)) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ++ink.count;
      }
  return ink;
}

struct Canvas {
  Surface surface;
  Canvas(int w, int h, Color32_s background = kWhite) : surface(w, h) {
    // Fills the rows directly, so that the background does not depend on the Painter under test.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) surface.Row(y)[x] = background.Pack();
  }
  // The default clip is far larger than any canvas here and leaves it to the Painter to stop at
  // the surface. The Painter ends with this call, so the pixels can be read as soon as it returns.
  void Text(const Rect& rect, const String& text, uint32_t flags = 0, Color32_s color = kBlack,
            const Rect& clip = Rect(0, 0, 1e6, 1e6), const char* font = kFont,
            int mode = os::DM_COPY) {
    Painter p(surface, clip);
    p.SetMode(mode);
    p.DrawText(rect, text, flags, color, font);
  }
};

TEST(PainterText, InkStaysInsideRectAndClip) {
  struct Case {
    const char* name;
    Rect rect, clip;
    const char* font;
    uint32_t flags;
    bool inks;  // whether some of the line shows at all
  } cases[] = {
      {"rect", {5, 5, 45, 25}, {0, 0, 59, 39}, kFont, 0, true},
      {"clip narrower than rect", {5, 5, 45, 25}, {10, 8, 30, 15}, kFont, 0, true},
      {"font taller than rect",
       {5, 5, 45, 14},
       {0, 0, 59, 39},
       "Sans 30",
       os::DTF_NO_ELLIPSIS,
       true},
      {"giant font size",
       {5, 5, 45, 25},
       {0, 0, 59, 39},
       "Sans 100000",
       os::DTF_NO_ELLIPSIS,
       false},
      {"rect past the surface", {40, 30, 400, 300}, {0, 0, 59, 39}, kFont, 0, true},
  };
  for (const auto& c : cases) {
    Canvas canvas(60, 40);
    canvas.Text(c.rect, "Hello Wgy", c.flags, kBlack, c.clip, c.font);
    // Ink has to stay inside the overlap of both. For the last case that is columns 40 to 59 and
    // rows 30 to 39, although the rect itself runs on to 400 and 300.
    const Rect limit = c.rect & c.clip;
    const Ink ink = InkOf(canvas.surface, kWhite);
    // The giant font may leave the canvas blank, but if it does draw something, the bounds below
    // still apply.
    if (!c.inks && ink.count == 0) continue;
    ASSERT_GT(ink.count, 0) << c.name;
    EXPECT_GE(ink.left, limit.left) << c.name;
    EXPECT_GE(ink.top, limit.top) << c.name;
    EXPECT_LE(ink.right, limit.right) << c.name;
    EXPECT_LE(ink.bottom, limit.bottom) << c.name;
  }
}

TEST(PainterText, AlignmentShiftsTheLineByTheRoomLeft) {
  const Rect rect(10, 10, 89, 39);  // 80 x 30 pixels
  const IPoint ext = Painter::TextExtent("Tarvo", kFont);
  // The text has to be narrower than the 80 pixel rect; otherwise there would be no room to shift
  // it and it might be shortened.
  ASSERT_GT(ext.x, 0);
  ASSERT_LT(ext.x, 80);
  struct Case {
    uint32_t flags;
    int dx, dy;
  } cases[] = {
      {0, 0, 0},
      {os::DTF_CENTER, (80 - ext.x) / 2, 0},
      {os::DTF_ALIGN_RIGHT, 80 - ext.x, 0},
      {os::DTF_ALIGN_MIDDLE, 0, (30 - ext.y) / 2},
      {os::DTF_ALIGN_BOTTOM, 0, 30 - ext.y},
      {os::DTF_CENTER | os::DTF_ALIGN_MIDDLE, (80 - ext.x) / 2, (30 - ext.y) / 2},
  };
  // The line centred with room all round, for glyphs that overhang their logical box.
  Canvas reference(200, 100);
  reference.Text(Rect(0, 0, 199, 99), "Tarvo", os::DTF_CENTER | os::DTF_ALIGN_MIDDLE);
  // Where the text's logical box starts on the reference canvas.
  const int lx = (200 - ext.x) / 2, ly = (100 - ext.y) / 2;
  for (const auto& c : cases) {
    Canvas aligned(100, 50);
    aligned.Text(rect, "Tarvo", c.flags);
    // Offset from the reference canvas to this one. If the text were 30 wide, centring would give
    // dx = 25 and lx = 85, so ox = -50 and column 35 here is compared with column 85 there.
    const int ox = 10 + c.dx - lx, oy = 10 + c.dy - ly;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool inside = x >= 10 && x <= 89 && y >= 10 && y <= 39;
        // Outside the rect the canvas must stay white, even where a glyph overhangs its logical
        // box. The reference is not cut there, so it cannot serve as the expectation.
        const Color32_s want = inside ? reference.surface.GetPixel(x - ox, y - oy) : kWhite;
        ASSERT_EQ(aligned.surface.GetPixel(x, y), want)
            << "flags " << c.flags << " at " << x << "," << y;
      }
  }
}

TEST(PainterText, LongTextEndsInAnEllipsisInsideItsRect) {
  const char* text = "The quick brown fox jumps over the lazy dog";
  const Rect rect(0, 0, 59, 19);
  Canvas dots(200, 20);
  // The ellipsis drawn alone, with the same font and the same top edge, to get its pixel pattern.
  dots.Text(Rect(0, 0, 199, 19), "\u2026");
  const Ink dotsInk = InkOf(dots.surface, kWhite);
  ASSERT_GT(dotsInk.count, 0);

  Canvas ellipsized(100, 20);
  ellipsized.Text(rect, text);
  const Ink ink = InkOf(ellipsized.surface, kWhite);
  ASSERT_GT(ink.count, 0);
  EXPECT_LE(ink.right, 59);
  // The line's last glyph is the ellipsis: the rightmost ink is the dots' pattern, pixel for pixel.
  const int width = dotsInk.right - dotsInk.left + 1;
  // The two patterns are lined up by their rightmost ink, because the column where the ellipsis
  // starts depends on how much text fits before it. Rows need no shift.
  for (int y = 0; y < 20; ++y)
    for (int i = 0; i < width; ++i)
      ASSERT_EQ(ellipsized.surface.GetPixel(ink.right - width + 1 + i, y),
                dots.surface.GetPixel(dotsInk.left + i, y))
          << "column " << i << " row " << y;

  // Without ellipsis the line is cut at the rect's edge instead, and looks different there.
  Canvas cut(100, 20);
  cut.Text(rect, text, os::DTF_NO_ELLIPSIS);
  const Ink cutInk = InkOf(cut.surface, kWhite);
  EXPECT_LE(cutInk.right, 59);
  // Column ink.right - width is the last one before the dots, so the cut text must reach into the
  // part that the ellipsis takes up in the other canvas.
  EXPECT_GT(cutInk.right, ink.right - width);
  bool differs = false;
  for (int x = 40; x < 60 && !differs; ++x)
    for (int y = 0; y < 20 && !differs; ++y)
      differs = !(cut.surface.GetPixel(x, y) == ellipsized.surface.GetPixel(x, y));
  EXPECT_TRUE(differs);

  // A text that fits is drawn as it is, however narrow the rect around it.
  const IPoint ext = Painter::TextExtent("fox", kFont);
  Canvas tight(100, 20), wide(100, 20);
  // The right edge is inclusive, so ext.x - 1 makes the rect exactly as wide as the text. An
  // ellipsis that set in one pixel too early would show here.
  tight.Text(Rect(0, 0, ext.x - 1, 19), "fox");
  wide.Text(Rect(0, 0, 99, 19), "fox");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(tight.surface.GetPixel(x, y), wide.surface.GetPixel(x, y));
}

TEST(PainterText, OtherScriptsDrawRealGlyphs) {
  const char* texts[] = {"Привет мир", "Γειά σου", "שלום", "مرحبا"};
  for (const char* text : texts) {
    // Ink alone proves little, as a placeholder box for a missing glyph leaves ink too. This
    // passes only where glyphs for these scripts are available to the font.
    EXPECT_EQ(os::TextLayout(text, kFont).UnknownGlyphs(), 0) << text;
    Canvas canvas(120, 20);
    canvas.Text(Rect(0, 0, 119, 19), text);
    EXPECT_GT(InkOf(canvas.surface, kWhite).count, 10) << text;
    EXPECT_GT(Painter::TextExtent(text, kFont).x, 0) << text;
  }
}

TEST(PainterText, GlyphsBlendWhateverTheMode) {
  // Pure blue and pure red make every mixture easy to check: green stays 0 and red and blue add up
  // to 255, give or take a rounding step.
  const Color32_s background(0, 0, 255), red(255, 0, 0);
  // Large enough for stems that cover whole pixels.
  const char* font = "Sans 24";
  Canvas copy(90, 40, background), invert(90, 40, background);
  copy.Text(Rect(0, 0, 89, 39), "Hello", 0, red, Rect(0, 0, 89, 39), font);
  invert.Text(Rect(0, 0, 89, 39), "Hello", 0, red, Rect(0, 0, 89, 39), font, os::DM_INVERT);
  bool solid = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 90; ++x) {
      const Color32_s c = copy.surface.GetPixel(x, y);
      // Inverting is not applied to text, so both canvases must agree in each pixel.
      ASSERT_EQ(invert.surface.GetPixel(x, y), c);
      // Every pixel lies between the background and the text colour.
      ASSERT_EQ(c.alpha, 255);
      ASSERT_EQ(c.green, 0);
      ASSERT_NEAR(c.red + c.blue, 255, 1) << x << "," << y;
      // At least one pixel must reach the full text colour; a drawing that is too faint throughout
      // would pass the range checks above.
      solid = solid || c == red;
    }
  EXPECT_TRUE(solid);
  // A translucent colour never reaches full strength.
  Canvas faint(60, 20, background);
  faint.Text(Rect(0, 0, 59, 19), "Hello", 0, Color32_s(255, 0, 0, 128));
  // Full coverage at alpha 128 gives red 128 over blue, and one more is allowed for rounding. The
  // canvas uses DM_COPY, so alpha counts for glyphs even in that mode.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_LE(faint.surface.GetPixel(x, y).red, 129);
}

TEST(PainterText, HostileTextNeverCrashes) {
  // The length is given so that the string keeps its NUL. Measuring must neither stop there nor
  // give it any width.
  const std::string nul("ab\0cd", 5);
  EXPECT_EQ(Painter::TextExtent(String(nul), kFont), Painter::TextExtent("abcd", kFont));
  const char* broken = "ab\xff\xfe\xc3(cd\xe2\x82";
  // Stopping at the first bad byte would leave just "ab", which is narrower than "abcd".
  EXPECT_GT(Painter::TextExtent(broken, kFont).x, Painter::TextExtent("abcd", kFont).x);
  const IPoint empty = Painter::TextExtent("", kFont);
  EXPECT_EQ(empty.x, 0);
  // An empty text still has the height of a line.
  EXPECT_GT(empty.y, 0);
  EXPECT_GT(Painter::TextExtent("WWW", kFont).x, Painter::TextExtent("iii", kFont).x);
  // One line even with line breaks; odd fonts still give some font.
  EXPECT_EQ(Painter::TextExtent("a\nb", kFont).y, Painter::TextExtent("ab", kFont).y);
  EXPECT_GT(Painter::TextExtent("abc", "").x, 0);
  EXPECT_GT(Painter::TextExtent("abc", "No Such Font -12").x, 0);

  Canvas canvas(60, 20);
  canvas.Text(Rect(0, 0, 59, 19), broken);
  // A very long line that also ends in the middle of a UTF-8 sequence.
  canvas.Text(Rect(0, 0, 59, 19), String(std::string(300000, 'x') + "\xe2\x80"));
  canvas.Text(Rect(-1e30f, -1e30f, 1e30f, 1e30f), "huge rect",
              os::DTF_CENTER | os::DTF_ALIGN_MIDDLE);
  canvas.Text(Rect(0, 0, 59, 19), "");
  // All the calls above draw on the same canvas, so this shows that at least one of them left ink;
  // the main point is that each returns.
  EXPECT_GT(InkOf(canvas.surface, kWhite).count, 0);
}

}  // namespace
