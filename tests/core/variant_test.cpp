// Variant conversions between bools, numbers and text.
#include "core/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace os {
namespace {

// One input and the result expected from each of its four conversions; AsInt32 has no field
// because its result is derived from asInt64.
struct VariantCase {
  Variant value;
  bool asBool;
  int64_t asInt64;
  double asDouble;
  const char* asString;
};

TEST(VariantTest, ConvertsEveryKind) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int64_t max = std::numeric_limits<int64_t>::max();
  // Fractions are cut toward zero (-2.75 gives -2) and values too large for int64_t clamp to its
  // maximum. Text must be a number as a whole, so "12abc" gives 0, not 12, yet any non-empty text
  // is true, even "0".
  const VariantCase cases[] = {
      {Variant(), false, 0, 0.0, "0"},
      {Variant(true), true, 1, 1.0, "1"},
      {Variant(false), false, 0, 0.0, "0"},
      {Variant(-42), true, -42, -42.0, "-42"},
      {Variant(int64_t(1) << 40), true, int64_t(1) << 40, 1099511627776.0, "1099511627776"},
      {Variant(2.75), true, 2, 2.75, "2.75"},
      {Variant(-2.75), true, -2, -2.75, "-2.75"},
      {Variant(1e300), true, max, 1e300, "1e+300"},
      {Variant(nan), true, 0, nan, "nan"},
      {Variant("17"), true, 17, 17.0, "17"},
      {Variant(" +3.5 "), true, 3, 3.5, " +3.5 "},
      {Variant("-9"), true, -9, -9.0, "-9"},
      {Variant("12abc"), true, 0, 0.0, "12abc"},
      {Variant("abc"), true, 0, 0.0, "abc"},
      {Variant("0"), true, 0, 0.0, "0"},
      {Variant(""), false, 0, 0.0, ""},
      {Variant(String("99999999999999999999")), true, max, 1e20, "99999999999999999999"},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(c.asString);
    EXPECT_EQ(c.value.AsBool(), c.asBool);
    EXPECT_EQ(c.value.AsInt64(), c.asInt64);
    // The 32-bit result keeps the low bits instead of clamping: 1 << 40 gives 0, and the int64_t
    // maximum gives -1.
    EXPECT_EQ(c.value.AsInt32(), static_cast<int>(c.asInt64));
    // NaN compares unequal even to itself, so EXPECT_EQ could never pass for that row.
    if (std::isnan(c.asDouble)) {
      EXPECT_TRUE(std::isnan(c.value.AsDouble()));
    } else {
      EXPECT_EQ(c.value.AsDouble(), c.asDouble);
    }
    EXPECT_EQ(c.value.AsString(), c.asString);
  }
}

TEST(VariantTest, EqualityComparesKindAndValue) {
  // int and int64_t count as one kind.
  EXPECT_TRUE(Variant(3) == Variant(int64_t(3)));
  EXPECT_FALSE(Variant(3) == Variant(3.0));
  EXPECT_FALSE(Variant(true) == Variant(1));
  EXPECT_TRUE(Variant("a") == Variant(String("a")));
}

}  // namespace
}  // namespace os
