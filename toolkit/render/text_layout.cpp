// TextLayout: Pango context and layout set-up, font clamping and text clean-up.
#include "render/text_layout.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "render/cairo_library.h"

namespace os {

namespace {

// Sizes beyond this are taken as this: a taskbar font is a few points, and a font of thousands
// of points would only make cairo rasterise giant glyphs.
constexpr int kMaxFontSize = 512 * PANGO_SCALE;

// Drops NUL bytes, turns line breaks and tabs into spaces (the text is one line), replaces invalid
// UTF-8 with U+FFFD and cuts overlong text at a character boundary: Pango takes only valid UTF-8
// and warns on anything else.
std::string CleanText(const std::string& text) {
  std::string bytes;
  bytes.reserve(std::min(text.size(), TextLayout::kMaxBytes + 4));
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') {
      bytes.push_back(' ');
    } else if (c != '\0') {
      bytes.push_back(c);
    }
    if (bytes.size() > TextLayout::kMaxBytes + 4) break;
  }
  const PangoLibrary& pango = pango_library();
  gchar* valid = pango.utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string clean(valid);
  pango.free(valid);
  if (clean.size() > TextLayout::kMaxBytes) {
    size_t cut = TextLayout::kMaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xc0) == 0x80) --cut;
    clean.resize(cut);
  }
  return clean;
}

PangoFontDescription* FontFor(const String& font) {
  const PangoLibrary& pango = pango_library();
  PangoFontDescription* desc = pango.font_description_from_string(font.c_str());
  const int size = pango.font_description_get_size(desc);
  if (size > kMaxFontSize) {
    if (pango.font_description_get_size_is_absolute(desc)) {
      pango.font_description_set_absolute_size(desc, kMaxFontSize);
    } else {
      pango.font_description_set_size(desc, kMaxFontSize);
    }
  }
  return desc;
}

// The resolution of one logical pixel: a point is 96 / 72 logical pixels, whatever the screen.
constexpr double kLogicalDpi = 96.0;

// Fixed font options: the look must not depend on the target surface, and measuring (without a
// surface) must give what drawing gives.
void SetFontOptions(PangoContext* context, const DeviceScale& scale) {
  const CairoLibrary& cairo = cairo_library();
  cairo_font_options_t* options = cairo.font_options_create();
  cairo.font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo.font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo.font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_library().cairo_context_set_font_options(context, options);
  cairo.font_options_destroy(options);
  pango_library().cairo_context_set_resolution(context, kLogicalDpi * scale.Factor());
}

// Scales one thread lays text out at, each with a context of its own, kept for the thread's
// life; a thread that uses more (a window moved across many outputs) makes the oldest anew.
constexpr size_t kContextsPerThread = 4;

struct ContextUnref {
  void operator()(PangoContext* context) const { pango_library().object_unref(context); }
};

// The calling thread's context for `scale`. A context is the fonts' set-up, not per text, and
// making one for each layout cost more than laying short texts out: layouts share it. The default
// font map is per thread in Pango, so window threads may lay out text at once; a layout keeps its
// context alive should it outlive the thread.
PangoContext* ContextFor(const DeviceScale& scale) {
  struct Kept {
    DeviceScale scale;
    std::unique_ptr<PangoContext, ContextUnref> context;
  };
  thread_local std::vector<Kept> kept;
  for (const Kept& k : kept) {
    if (k.scale == scale) return k.context.get();
  }
  if (kept.size() == kContextsPerThread) kept.erase(kept.begin());
  const PangoLibrary& pango = pango_library();
  PangoContext* context = pango.font_map_create_context(pango.cairo_font_map_get_default());
  SetFontOptions(context, scale);
  kept.push_back(Kept{scale, std::unique_ptr<PangoContext, ContextUnref>(context)});
  return context;
}

}  // namespace

TextLayout::TextLayout(const String& text, const String& font, const DeviceScale& scale) {
  const PangoLibrary& pango = pango_library();
  m_layout.reset(pango.layout_new(ContextFor(scale)));
  PangoFontDescription* desc = FontFor(font);
  pango.layout_set_font_description(m_layout.get(), desc);
  pango.font_description_free(desc);
  pango.layout_set_single_paragraph_mode(m_layout.get(), TRUE);
  SetText(text);
}

void TextLayout::SetText(const String& text) {
  const PangoLibrary& pango = pango_library();
  pango.layout_set_ellipsize(m_layout.get(), PANGO_ELLIPSIZE_NONE);
  pango.layout_set_width(m_layout.get(), -1);
  const std::string clean = CleanText(text.str());
  pango.layout_set_text(m_layout.get(), clean.data(), static_cast<int>(clean.size()));
}

void TextLayout::Ellipsize(int width) {
  width = std::clamp(width, 0, INT_MAX / PANGO_SCALE);
  pango_library().layout_set_width(m_layout.get(), width * PANGO_SCALE);
  pango_library().layout_set_ellipsize(m_layout.get(), PANGO_ELLIPSIZE_END);
}

IPoint TextLayout::Size() const {
  PangoRectangle logical;
  pango_library().layout_get_pixel_extents(m_layout.get(), nullptr, &logical);
  return {logical.width, logical.height};
}

PixelRect TextLayout::InkAt(int x, int y) const {
  PangoRectangle ink, logical;
  pango_library().layout_get_pixel_extents(m_layout.get(), &ink, &logical);
  if (ink.width <= 0 || ink.height <= 0) return {};
  // Positions are relative to the layout's origin; the caller places the logical box.
  const int64_t left = int64_t{x} + ink.x - logical.x, top = int64_t{y} + ink.y - logical.y;
  const auto clamp = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
  };
  return {clamp(left), clamp(top), clamp(left + ink.width - 1), clamp(top + ink.height - 1)};
}

void TextLayout::Show(cairo_t* cr, int x, int y) const {
  const CairoLibrary& cairo = cairo_library();
  PangoRectangle logical;
  const PangoLibrary& pango = pango_library();
  pango.layout_get_pixel_extents(m_layout.get(), nullptr, &logical);
  cairo.move_to(cr, double(x) - logical.x, double(y) - logical.y);
  pango.cairo_show_layout(cr, m_layout.get());
}

int TextLayout::UnknownGlyphs() const {
  return pango_library().layout_get_unknown_glyphs_count(m_layout.get());
}

}  // namespace os

// Fontconfig keeps its patterns behind offset-encoded pointers that LeakSanitizer cannot follow,
// so every process that lays out text would report fontconfig's caches as leaked. The
// suppression lives here, in the object every text user links, and only in sanitizer builds.
#if defined(__SANITIZE_ADDRESS__)
#define OS_LSAN_SUPPRESSIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OS_LSAN_SUPPRESSIONS 1
#endif
#endif
#ifdef OS_LSAN_SUPPRESSIONS
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
// Without this, a process that used the suppression lists it on standard error as it ends, where
// its own messages go and are read.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
