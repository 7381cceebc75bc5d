// Conversions between the value types a Variant can hold.
#include "core/variant.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace os {
namespace {

std::string_view Trimmed(std::string_view s) {
  const char* spaces = " \t\n\r\f\v";
  size_t first = s.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(spaces) - first + 1);
}

// A double converted to int64 saturates instead of being undefined beyond the range (and NaN
// gives 0), since values come from user input.
int64_t Saturated(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// Parses the whole (trimmed) text as a number of type T; false when anything is left over.
template <typename T>
bool Parse(std::string_view text, T* out) {
  std::string_view s = Trimmed(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

bool Variant::AsBool() const {
  if (auto* s = std::get_if<String>(&m_value)) return !s->empty();
  return AsDouble() != 0.0;
}

int64_t Variant::AsInt64() const {
  if (auto* b = std::get_if<bool>(&m_value)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int64_t>(&m_value)) return *i;
  if (auto* d = std::get_if<double>(&m_value)) return Saturated(*d);
  const String& s = std::get<String>(m_value);
  int64_t i = 0;
  if (Parse(s.str(), &i)) return i;
  double d = 0.0;
  return Parse(s.str(), &d) ? Saturated(d) : 0;
}

double Variant::AsDouble() const {
  if (auto* b = std::get_if<bool>(&m_value)) return *b ? 1.0 : 0.0;
  if (auto* i = std::get_if<int64_t>(&m_value)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&m_value)) return *d;
  double d = 0.0;
  return Parse(std::get<String>(m_value).str(), &d) ? d : 0.0;
}

String Variant::AsString() const {
  if (auto* b = std::get_if<bool>(&m_value)) return String(*b ? "1" : "0");
  if (auto* s = std::get_if<String>(&m_value)) return *s;
  char buffer[64];
  std::to_chars_result r;
  if (auto* i = std::get_if<int64_t>(&m_value)) {
    r = std::to_chars(buffer, buffer + sizeof buffer, *i);
  } else {
    r = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(m_value));
  }
  return String(buffer, static_cast<size_t>(r.ptr - buffer));
}

}  // namespace os
