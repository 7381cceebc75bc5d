// Decoding ISO 2022 COMPOUND_TEXT segment by segment, with iconv for the national sets.
#include "backends/x11/registry/compound_text.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "backends/registry/window_text.h"

namespace os::x11 {
namespace {

constexpr char ESC = 0x1b;
constexpr char STX = 0x02;
constexpr uint8_t CSI = 0x9b;
constexpr uint8_t HIGH_BIT = 0x80;
using registry::REPLACEMENT_CHARACTER;

// The title in the making: once a character did not fit, nothing after it is taken either.
class TextLine {
 public:
  bool Add(char32_t c) {
    if (!m_full) m_full = !registry::append_code_point(m_text, c);
    return !m_full;
  }
  bool AddUtf8(std::string_view bytes) {
    if (!m_full) m_full = !registry::append_utf8(m_text, bytes);
    return !m_full;
  }
  std::string Take() { return std::move(m_text); }

 private:
  std::string m_text;
  bool m_full = false;
};

// A character set designated to one half. Codes are 7-bit: the high bit of GR bytes is taken
// off before a set sees them.
struct Charset {
  enum class Kind {
    Ascii,
    JisRoman,     // JIS X 0201 left half: ASCII with the yen sign and the overline
    JisKatakana,  // JIS X 0201 right half: the half-width katakana
    Latin1,       // ISO 8859-1 right half, which maps straight onto Unicode
    Iconv,        // through iconv from `encoding`, codes with the high bit set
    Unknown,      // designated by an escape sequence that names no set known here
  };
  Kind kind = Kind::Ascii;
  int width = 1;           // bytes a character
  bool has96 = false;      // a 96-character set: 0x20 and 0x7F are characters too
  const char* encoding{};  // for Kind::Iconv
  bool jisX0212 = false;   // EUC-JP marks JIS X 0212 by a leading 0x8F
};

// ISO 8859 right halves by the final byte of ESC - F.
const std::map<char, const char*>& latin_sets() {
  static const std::map<char, const char*> sets = {
      {'B', "ISO-8859-2"},  {'C', "ISO-8859-3"},  {'D', "ISO-8859-4"},  {'F', "ISO-8859-7"},
      {'G', "ISO-8859-6"},  {'H', "ISO-8859-8"},  {'L', "ISO-8859-5"},  {'M', "ISO-8859-9"},
      {'T', "ISO-8859-11"}, {'V', "ISO-8859-10"}, {'Y', "ISO-8859-13"}, {'_', "ISO-8859-14"},
      {'b', "ISO-8859-15"}, {'f', "ISO-8859-16"},
  };
  return sets;
}

Charset set94(char final) {
  switch (final) {
    case 'B':
      return {Charset::Kind::Ascii};
    case 'J':
      return {Charset::Kind::JisRoman};
    case 'I':
      return {Charset::Kind::JisKatakana};
    default:
      return {Charset::Kind::Unknown};
  }
}

Charset set96(char final) {
  if (final == 'A') return {Charset::Kind::Latin1, 1, true};
  const auto it = latin_sets().find(final);
  if (it == latin_sets().end()) return {Charset::Kind::Unknown, 1, true};
  return {Charset::Kind::Iconv, 1, true, it->second};
}

Charset set94x94(char final) {
  switch (final) {
    case '@':  // JIS C 6226, the first edition of JIS X 0208
    case 'B':
      return {Charset::Kind::Iconv, 2, false, "EUC-JP"};
    case 'A':
      return {Charset::Kind::Iconv, 2, false, "EUC-CN"};
    case 'C':
      return {Charset::Kind::Iconv, 2, false, "EUC-KR"};
    case 'D':
      return {Charset::Kind::Iconv, 2, false, "EUC-JP", true};
    default:
      return {Charset::Kind::Unknown, 2};
  }
}

// iconv converters by encoding name, opened on first use and closed with the decoder.
class Converters {
 public:
  Converters() = default;
  ~Converters() {
    for (auto& [name, cd] : m_open) {
      if (cd != Failed()) iconv_close(cd);
    }
  }
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;

  // Converts `bytes` into `text`; a byte that starts no character of the encoding becomes
  // U+FFFD, as does all of it when iconv does not know the encoding. False once `text` is full.
  bool Feed(const std::string& encoding, std::string_view bytes, TextLine& text) {
    iconv_t cd = Get(encoding);
    if (cd == Failed()) return bytes.empty() || text.Add(REPLACEMENT_CHARACTER);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the initial shift state
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
      char out[64];
      char* outAt = out;
      size_t outLeft = sizeof(out);
      const size_t result = iconv(cd, &in, &inLeft, &outAt, &outLeft);
      const int error = result == size_t(-1) ? errno : 0;
      for (const char* at = out; at + 4 <= outAt; at += 4) {
        const auto byte = [&](int k) { return char32_t(static_cast<uint8_t>(at[k])); };
        if (!text.Add(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24)) return false;
      }
      if (error == EILSEQ || error == EINVAL) {
        if (!text.Add(REPLACEMENT_CHARACTER)) return false;
        ++in, --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
      } else if (error != 0 && error != E2BIG) {
        return text.Add(REPLACEMENT_CHARACTER);
      }
    }
    return true;
  }

 private:
  static iconv_t Failed() { return reinterpret_cast<iconv_t>(-1); }

  iconv_t Get(const std::string& encoding) {
    auto it = m_open.find(encoding);
    if (it == m_open.end()) {
      it = m_open.emplace(encoding, iconv_open("UTF-32LE", encoding.c_str())).first;
    }
    return it->second;
  }

  std::map<std::string, iconv_t> m_open;
};

class Decoder {
 public:
  explicit Decoder(std::string_view bytes) : m_bytes(bytes) {
    m_gr = {Charset::Kind::Latin1, 1, true};
  }

  std::string Run() {
    while (m_at < m_bytes.size() && Step()) {
    }
    return m_text.Take();
  }

 private:
  uint8_t Byte(size_t k) const { return static_cast<uint8_t>(m_bytes[k]); }

  // Decodes what starts at m_at and moves past it; false once the text is full.
  bool Step() {
    const uint8_t b = Byte(m_at);
    if (b == uint8_t(ESC)) return Escape();
    if (b == CSI) return SkipControlSequence();
    if (b < 0x20 || (b >= 0x80 && b < 0xa0)) {
      ++m_at;
      return m_text.Add(b);  // a control: a space
    }
    return Character(b < HIGH_BIT ? m_gl : m_gr);
  }

  bool Character(const Charset& set) {
    const uint8_t first = Byte(m_at) & ~HIGH_BIT;
    // A 94-character set has neither 0x20 nor 0x7F: on the left they are space and delete, on
    // the right nothing.
    if (!set.has96 && (first == 0x20 || first == 0x7f)) {
      const bool left = Byte(m_at) < HIGH_BIT;
      ++m_at;
      return m_text.Add(left ? char32_t(first) : REPLACEMENT_CHARACTER);
    }
    const size_t width = size_t(set.width);
    if (m_bytes.size() - m_at < width) {
      m_at = m_bytes.size();
      return m_text.Add(REPLACEMENT_CHARACTER);
    }
    std::string codes;
    for (size_t k = 0; k < width; ++k) {
      const uint8_t c = Byte(m_at + k) & ~HIGH_BIT;
      // A character does not straddle the halves, nor contain a space or control.
      if ((Byte(m_at + k) & HIGH_BIT) != (Byte(m_at) & HIGH_BIT) || c < 0x20 || c == 0x7f) {
        ++m_at;
        return m_text.Add(REPLACEMENT_CHARACTER);
      }
      codes += static_cast<char>(c);
    }
    m_at += width;
    const char32_t code = uint8_t(codes[0]);
    switch (set.kind) {
      case Charset::Kind::Ascii:
        return m_text.Add(code);
      case Charset::Kind::JisRoman:
        return m_text.Add(code == 0x5c ? U'\u00a5' : code == 0x7e ? U'\u203e' : code);
      case Charset::Kind::JisKatakana:
        return m_text.Add(code <= 0x5f ? U'\uff61' + (code - 0x21) : REPLACEMENT_CHARACTER);
      case Charset::Kind::Latin1:
        return m_text.Add(code | HIGH_BIT);
      case Charset::Kind::Iconv: {
        std::string encoded = set.jisX0212 ? "\x8f" : "";
        for (char c : codes) encoded += static_cast<char>(c | HIGH_BIT);
        return m_converters.Feed(set.encoding, encoded, m_text);
      }
      case Charset::Kind::Unknown:
        break;
    }
    return m_text.Add(REPLACEMENT_CHARACTER);
  }

  // ESC, intermediate bytes 0x20 to 0x2F, a final byte 0x30 to 0x7E.
  bool Escape() {
    size_t end = m_at + 1;
    while (end < m_bytes.size() && Byte(end) >= 0x20 && Byte(end) <= 0x2f) ++end;
    if (end >= m_bytes.size() || Byte(end) < 0x30 || Byte(end) > 0x7e) {
      m_at = end;  // malformed: the escape and its intermediates go
      return m_text.Add(REPLACEMENT_CHARACTER);
    }
    const std::string_view intermediates = m_bytes.substr(m_at + 1, end - m_at - 1);
    const char final = m_bytes[end];
    m_at = end + 1;
    if (intermediates == "(") {
      m_gl = set94(final);
    } else if (intermediates == ")") {
      m_gr = set94(final);
    } else if (intermediates == "-") {
      m_gr = set96(final);
    } else if (intermediates == "$" && final >= '@' && final <= 'B') {
      m_gl = set94x94(final);
    } else if (intermediates == "$(") {
      m_gl = set94x94(final);
    } else if (intermediates == "$)") {
      m_gr = set94x94(final);
    } else if (intermediates == "%" && final == 'G') {
      return Utf8Segment();
    } else if (intermediates == "%" && final == '@') {
      // The end of a UTF-8 segment that never began: nothing to undo.
    } else if (intermediates == "%/" && final >= '0' && final <= '4') {
      return ExtendedSegment();
    } else {
      return m_text.Add(REPLACEMENT_CHARACTER);
    }
    return true;
  }

  // UTF-8 up to ESC % @, or to the end when the segment is never closed.
  bool Utf8Segment() {
    constexpr std::string_view END = "\x1b%@";
    const size_t end = m_bytes.find(END, m_at);
    const std::string_view segment = m_bytes.substr(m_at, end - m_at);
    m_at = end == std::string_view::npos ? m_bytes.size() : end + END.size();
    return m_text.AddUtf8(segment);
  }

  // Two length bytes (7 bits each, high bit set), then the encoding's name up to STX and the
  // text in that encoding.
  bool ExtendedSegment() {
    if (m_bytes.size() - m_at < 2) {
      m_at = m_bytes.size();
      return m_text.Add(REPLACEMENT_CHARACTER);
    }
    const size_t length = size_t(Byte(m_at) & ~HIGH_BIT) << 7 | (Byte(m_at + 1) & ~HIGH_BIT);
    m_at += 2;
    const std::string_view segment = m_bytes.substr(m_at, length);
    m_at += segment.size();
    const size_t stx = segment.find(STX);
    if (stx == std::string_view::npos) return m_text.Add(REPLACEMENT_CHARACTER);
    // X names encodings as registry-encoding ("BIG5-0", "ISO8859-14"); iconv knows most of them
    // without the trailing "-0".
    std::string name(segment.substr(0, stx));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<uint8_t>(c)));
    if (name.size() > 2 && name.ends_with("-0")) name.resize(name.size() - 2);
    return m_converters.Feed(name, segment.substr(stx + 1), m_text);
  }

  // CSI, parameters 0x30 to 0x3F, intermediates 0x20 to 0x2F, a final byte: the direction
  // changes of right-to-left text, which a title on one line does without.
  bool SkipControlSequence() {
    size_t end = m_at + 1;
    while (end < m_bytes.size() && Byte(end) >= 0x20 && Byte(end) <= 0x3f) ++end;
    m_at = end < m_bytes.size() ? end + 1 : end;
    return true;
  }

  const std::string_view m_bytes;
  size_t m_at = 0;
  Charset m_gl, m_gr;
  Converters m_converters;
  TextLine m_text;
};

}  // namespace

std::string compound_text(std::string_view bytes) {
  return Decoder(bytes.substr(0, bytes.find('\0'))).Run();
}

}  // namespace os::x11
