// Tint and BlendColours over a table of cases: exact halves, truncation, clamping and alpha.
#include "background/colour_helpers.h"

#include <gtest/gtest.h>

namespace {

// One row serves both tables. Initialisation is by position, so Tint's rows still need a {} to
// hold the place of second.
struct ColourCase {
  const char* name;
  os::Color32_s input;
  os::Color32_s second;  // BlendColours only
  float factor;
  os::Color32_s expected;
};

// Compares by channel without stopping at a mismatch, so a failure shows each channel that
// differs; the name tells which row it was, as all rows fail on the same lines.
void ExpectColour(const os::Color32_s& actual, const os::Color32_s& expected, const char* name) {
  EXPECT_EQ(actual.red, expected.red) << name;
  EXPECT_EQ(actual.green, expected.green) << name;
  EXPECT_EQ(actual.blue, expected.blue) << name;
  EXPECT_EQ(actual.alpha, expected.alpha) << name;
}

TEST(Tint, TableOfFactors) {
  // At 1e30 a channel of 127 is expected to end at 0: in float 1 - 1e30 is -1e30, so the two
  // products cancel. Rewriting the formula as 127 + (c - 127) * factor would give 127 there.
  const ColourCase cases[] = {
      {"half of 100 truncates 113.5", {100, 100, 100, 255}, {}, 0.5f, {113, 113, 113, 255}},
      {"half of black", {0, 0, 0, 255}, {}, 0.5f, {63, 63, 63, 255}},
      {"half of white", {255, 255, 255, 255}, {}, 0.5f, {191, 191, 191, 255}},
      {"factor 1 keeps the colour", {12, 200, 77, 255}, {}, 1.0f, {12, 200, 77, 255}},
      {"factor 0 gives grey 127", {12, 200, 77, 255}, {}, 0.0f, {127, 127, 127, 255}},
      {"factor 2 clamps black at 0", {0, 0, 0, 255}, {}, 2.0f, {0, 0, 0, 255}},
      {"factor 2 clamps white at 255", {255, 255, 255, 255}, {}, 2.0f, {255, 255, 255, 255}},
      {"channels move independently", {255, 0, 127, 255}, {}, 0.5f, {191, 63, 127, 255}},
      {"alpha is kept", {100, 100, 100, 17}, {}, 0.5f, {113, 113, 113, 17}},
      {"absurd factors clamp instead of overflowing",
       {200, 10, 127, 255},
       {},
       1e30f,
       {255, 0, 0, 255}},
  };
  for (const ColourCase& c : cases) ExpectColour(Tint(c.input, c.factor), c.expected, c.name);
}

// The factor weighs the first colour: at 0.25, 0 and 100 give 75. At 3, 255 and 0 would give 765,
// clamped to 255.
TEST(BlendColours, TableOfFactors) {
  const ColourCase cases[] = {
      {"black and white halve to 127",
       {0, 0, 0, 255},
       {255, 255, 255, 255},
       0.5f,
       {127, 127, 127, 255}},
      {"the dock's end colour",
       {100, 100, 100, 255},
       {200, 200, 200, 255},
       0.5f,
       {150, 150, 150, 255}},
      {"factor 1 is the first colour", {1, 2, 3, 255}, {200, 200, 200, 255}, 1.0f, {1, 2, 3, 255}},
      {"factor 0 is the second colour",
       {1, 2, 3, 255},
       {200, 201, 202, 255},
       0.0f,
       {200, 201, 202, 255}},
      {"quarter", {0, 0, 0, 255}, {100, 200, 40, 255}, 0.25f, {75, 150, 30, 255}},
      {"above 1 clamps", {255, 0, 10, 255}, {0, 255, 10, 255}, 3.0f, {255, 0, 10, 255}},
      {"alpha is the first colour's",
       {0, 0, 0, 10},
       {255, 255, 255, 200},
       0.5f,
       {127, 127, 127, 10}},
  };
  for (const ColourCase& c : cases) {
    ExpectColour(BlendColours(c.input, c.second, c.factor), c.expected, c.name);
  }
}

// Out-of-range arguments wrap modulo 256 and are not clamped: -5 becomes 251, 256 becomes 0.
TEST(Color32, KeepsTheLowEightBitsOfEachArgument) {
  ExpectColour(os::Color32_s(-5, 256, 511, -1), os::Color32_s(251, 0, 255, 255), "wrap");
}

}  // namespace
