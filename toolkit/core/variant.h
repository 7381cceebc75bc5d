// os::Variant: one value of a few plain types, as controls report their value.
#pragma once

#include <cstdint>
#include <variant>

#include "core/os_string.h"

namespace os {

class Variant {
 public:
  Variant() : m_value(int64_t(0)) {}
  Variant(bool v) : m_value(v) {}
  Variant(int v) : m_value(int64_t(v)) {}
  Variant(int64_t v) : m_value(v) {}
  Variant(double v) : m_value(v) {}
  Variant(const String& v) : m_value(v) {}
  Variant(const char* v) : m_value(String(v)) {}

  // Conversions: numbers convert to each other, a string is true when it is not empty and a
  // number when it parses as one (0 otherwise). Doubles convert to integers by truncation,
  // saturating at the int64 range (NaN gives 0); AsInt32 keeps the low 32 bits of AsInt64. As
  // text, a bool is "1" or "0" and a number its shortest exact decimal form. Surrounding white
  // space and a leading '+' are accepted when parsing.
  bool AsBool() const;
  int AsInt32() const { return static_cast<int>(AsInt64()); }
  int64_t AsInt64() const;
  double AsDouble() const;
  String AsString() const;

  bool operator==(const Variant& o) const { return m_value == o.m_value; }

 private:
  std::variant<bool, int64_t, double, String> m_value;
};

}  // namespace os
