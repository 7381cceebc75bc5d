// os::String: the toolkit's UTF-8 text value, a thin layer over std::string.
#pragma once

#include <string>
#include <string_view>

namespace os {

// Holds its text as the bytes of one std::string, with implicit constructors so that literals and
// standard strings can be passed where a String is expected.
class String {
 public:
  String() = default;
  // Null becomes empty text, because std::string must not be built from a null pointer.
  String(const char* s) : m_str(s ? s : "") {}
  String(const char* s, size_t n) : m_str(s ? std::string(s, n) : std::string()) {}
  String(std::string s) : m_str(std::move(s)) {}
  String(std::string_view s) : m_str(s) {}

  const char* c_str() const { return m_str.c_str(); }
  const std::string& str() const { return m_str; }
  size_t size() const { return m_str.size(); }
  // Counts bytes, not characters: a two-byte UTF-8 letter adds 2.
  size_t Length() const { return m_str.size(); }
  bool empty() const { return m_str.empty(); }
  operator std::string_view() const { return m_str; }

  String& operator+=(const String& o) {
    m_str += o.m_str;
    return *this;
  }
  friend String operator+(const String& a, const String& b) { return String(a.m_str + b.m_str); }
  bool operator==(const String& o) const { return m_str == o.m_str; }
  bool operator==(const char* o) const { return m_str == (o ? o : ""); }
  bool operator<(const String& o) const { return m_str < o.m_str; }

 private:
  std::string m_str;
};

}  // namespace os
