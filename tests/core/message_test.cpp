// Message fields: every type's add and find, the failure codes, name order and copies.
#include "core/message.h"

#include <gtest/gtest.h>

namespace os {
namespace {

// One entry per field type: how to add and find it, and two distinct sample values.
#define FIELD_TRAITS(Traits, OutType, Name, code, a, b)                                          \
  struct Traits {                                                                                \
    using Value = OutType;                                                                       \
    static constexpr int kType = code;                                                           \
    static status_t Add(Message& m, const char* n, const Value& v) { return m.Add##Name(n, v); } \
    static status_t Find(const Message& m, const char* n, Value* v, int i) {                     \
      return m.Find##Name(n, v, i);                                                              \
    }                                                                                            \
    static Value A() { return a; }                                                               \
    static Value B() { return b; }                                                               \
  };

int g_x, g_y;
FIELD_TRAITS(BoolField, bool, Bool, T_BOOL, true, false)
FIELD_TRAITS(Int32Field, int32_t, Int32, T_INT32, -7, 2147483647)
FIELD_TRAITS(Int64Field, int64_t, Int64, T_INT64, int64_t(1) << 40, -1)
FIELD_TRAITS(FloatField, float, Float, T_FLOAT, 1.5f, -0.25f)
FIELD_TRAITS(DoubleField, double, Double, T_DOUBLE, 1e300, -2.5)
FIELD_TRAITS(StringField, String, String, T_STRING, String("Tarvo"), String(""))
FIELD_TRAITS(PointerField, void*, Pointer, T_POINTER, &g_x, &g_y)
FIELD_TRAITS(RectField, Rect, Rect, T_RECT, Rect(0, 1, 2, 3), Rect())
FIELD_TRAITS(PointField, Point, Point, T_POINT, Point(1, 2), Point(-3, 4.5f))
FIELD_TRAITS(IPointField, IPoint, IPoint, T_IPOINT, IPoint(1024, 768), IPoint(-1, 0))
FIELD_TRAITS(ColorField, Color32_s, Color32, T_COLOR32, Color32_s(1, 2, 3, 4), Color32_s(255, 0, 0))
#undef FIELD_TRAITS

template <typename Traits>
class MessageFieldTest : public ::testing::Test {};
using FieldTypes =
    ::testing::Types<BoolField, Int32Field, Int64Field, FloatField, DoubleField, StringField,
                     PointerField, RectField, PointField, IPointField, ColorField>;
TYPED_TEST_SUITE(MessageFieldTest, FieldTypes);

TYPED_TEST(MessageFieldTest, AddsFindsAndReportsWhatIsMissing) {
  using T = TypeParam;
  Message m(42);
  ASSERT_EQ(T::Add(m, "field", T::A()), OK);
  ASSERT_EQ(T::Add(m, "field", T::B()), OK);

  int type = 0, count = 0;
  ASSERT_EQ(m.GetNameInfo("field", &type, &count), OK);
  EXPECT_EQ(type, T::kType);
  EXPECT_EQ(count, 2);

  typename T::Value value = T::B();
  ASSERT_EQ(T::Find(m, "field", &value, 0), OK);
  EXPECT_TRUE(value == T::A());
  ASSERT_EQ(T::Find(m, "field", &value, 1), OK);
  EXPECT_TRUE(value == T::B());

  // Failures leave the output as it was.
  value = T::A();
  EXPECT_EQ(T::Find(m, "field", &value, 2), ERR_BAD_INDEX);
  EXPECT_EQ(T::Find(m, "field", &value, -1), ERR_BAD_INDEX);
  EXPECT_EQ(T::Find(m, "absent", &value, 0), ERR_NOT_FOUND);
  EXPECT_EQ(T::Find(m, nullptr, &value, 0), ERR_NOT_FOUND);

  // A name used under another type refuses this type for both Add and Find.
  const bool isInt32 = T::kType == T_INT32;
  ASSERT_EQ(isInt32 ? m.AddInt64("other", 1) : m.AddInt32("other", 1), OK);
  EXPECT_EQ(T::Find(m, "other", &value, 0), ERR_BAD_TYPE);
  EXPECT_EQ(T::Add(m, "other", T::B()), ERR_BAD_TYPE);
  EXPECT_TRUE(value == T::A());
  ASSERT_EQ(m.GetNameInfo("other", &type, &count), OK);
  EXPECT_EQ(type, isInt32 ? T_INT64 : T_INT32);
  EXPECT_EQ(count, 1);

  EXPECT_EQ(T::Add(m, nullptr, T::A()), ERR_INVALID);
  EXPECT_EQ(m.CountNames(), 2);
  EXPECT_EQ(m.GetCode(), 42);
}

TEST(MessageTest, NamesKeepInsertionOrderAndCanBeRemoved) {
  Message m;
  ASSERT_EQ(m.AddString("c", "x"), OK);
  ASSERT_EQ(m.AddBool("a", true), OK);
  ASSERT_EQ(m.AddInt64("b", 5), OK);
  ASSERT_EQ(m.AddString("c", "y"), OK);
  ASSERT_EQ(m.CountNames(), 3);
  EXPECT_EQ(m.GetName(0), "c");
  EXPECT_EQ(m.GetName(1), "a");
  EXPECT_EQ(m.GetName(2), "b");
  EXPECT_EQ(m.GetName(3), "");
  EXPECT_EQ(m.GetName(-1), "");

  EXPECT_EQ(m.RemoveName("a"), OK);
  EXPECT_EQ(m.RemoveName("a"), ERR_NOT_FOUND);
  EXPECT_EQ(m.GetName(1), "b");
  int type = 0;
  EXPECT_EQ(m.GetNameInfo("a", &type), ERR_NOT_FOUND);

  // A removed name can come back under another type.
  EXPECT_EQ(m.AddInt32("a", 3), OK);
  EXPECT_EQ(m.GetName(2), "a");
  m.MakeEmpty();
  EXPECT_EQ(m.CountNames(), 0);
}

TEST(MessageTest, CopiesAreIndependentAndKeepCodeAndTarget) {
  Message original(7);
  original.SetTargetToken(99);
  ASSERT_EQ(original.AddString("title", "one"), OK);

  Message copy(original);
  Message assigned;
  assigned = original;
  ASSERT_EQ(original.AddString("title", "two"), OK);
  ASSERT_EQ(original.AddBool("extra", true), OK);
  original.SetCode(8);

  for (const Message* m : {&copy, &assigned}) {
    EXPECT_EQ(m->GetCode(), 7);
    EXPECT_EQ(m->GetTargetToken(), 99);
    EXPECT_EQ(m->CountNames(), 1);
    int count = 0, type = 0;
    ASSERT_EQ(m->GetNameInfo("title", &type, &count), OK);
    EXPECT_EQ(count, 1);
    String title;
    ASSERT_EQ(m->FindString("title", &title), OK);
    EXPECT_EQ(title, "one");
  }
}

}  // namespace
}  // namespace os
