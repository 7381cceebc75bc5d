// Message fields: adding and finding typed values by name.
#include "core/message.h"

namespace os {
namespace {

// Names a message makes room for with its first: a window's notification has up to a dozen.
constexpr size_t kFieldsAtFirst = 12;

}  // namespace

// Walks the fields in order. The result points into m_fields, so it holds only until a field is
// added or removed. A null name counts as absent, which gives ERR_NOT_FOUND in the lookups and in
// RemoveName, while Add answers ERR_INVALID.
const Message::Field* Message::FieldNamed(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const Field& field : m_fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// The first value under a name makes a new field and later ones go to its `more`: adding 5, 7 and
// 9 leaves first = 5 and more = {7, 9}, so At(2) reads more[1]. The type is compared before
// anything changes.
status_t Message::Add(const char* name, int type, Value value) {
  if (name == nullptr) return ERR_INVALID;
  for (Field& field : m_fields) {
    if (field.name != name) continue;
    if (field.type != type) return ERR_BAD_TYPE;
    field.more.push_back(std::move(value));
    return OK;
  }
  // A message mostly gets several names: room for a few at once rather than growing by one.
  if (m_fields.empty()) m_fields.reserve(kFieldsAtFirst);
  m_fields.push_back(Field{name, type, std::move(value), {}});
  return OK;
}

status_t Message::Find(const char* name, int type, int index, const Value** out) const {
  const Field* field = FieldNamed(name);
  if (field == nullptr) return ERR_NOT_FOUND;
  if (field->type != type) return ERR_BAD_TYPE;
  // With three values, indexes 0 to 2 pass and 3 is refused.
  if (index < 0 || static_cast<size_t>(index) >= field->Count()) return ERR_BAD_INDEX;
  *out = &field->At(static_cast<size_t>(index));
  return OK;
}

// One Add and one Find per type; the Find writes its output only on success.
#define OS_MESSAGE_TYPE(Name, Type, ArgType, OutType, code)                         \
  status_t Message::Add##Name(const char* name, ArgType value) {                    \
    return Add(name, code, Value(std::in_place_type<Type>, value));                 \
  }                                                                                 \
  status_t Message::Find##Name(const char* name, OutType* value, int index) const { \
    const Value* found = nullptr;                                                   \
    status_t status = Find(name, code, index, &found);                              \
    if (status != OK) return status;                                                \
    if (value == nullptr) return ERR_INVALID;                                       \
    *value = (OutType)(std::get<Type>(*found));                                     \
    return OK;                                                                      \
  }

// Each row must pair a code with one stored type of its own: Find compares only codes, and
// std::get throws if the variant holds something else. The pointer row stores const void* and its
// cast drops the const on the way out.
OS_MESSAGE_TYPE(Bool, bool, bool, bool, T_BOOL)
OS_MESSAGE_TYPE(Int32, int32_t, int32_t, int32_t, T_INT32)
OS_MESSAGE_TYPE(Int64, int64_t, int64_t, int64_t, T_INT64)
OS_MESSAGE_TYPE(Float, float, float, float, T_FLOAT)
OS_MESSAGE_TYPE(Double, double, double, double, T_DOUBLE)
OS_MESSAGE_TYPE(String, String, const String&, String, T_STRING)
OS_MESSAGE_TYPE(Pointer, const void*, const void*, void*, T_POINTER)
OS_MESSAGE_TYPE(Rect, Rect, const Rect&, Rect, T_RECT)
OS_MESSAGE_TYPE(Point, Point, const Point&, Point, T_POINT)
OS_MESSAGE_TYPE(IPoint, IPoint, const IPoint&, IPoint, T_IPOINT)
OS_MESSAGE_TYPE(Color32, Color32_s, const Color32_s&, Color32_s, T_COLOR32)

#undef OS_MESSAGE_TYPE

status_t Message::GetNameInfo(const char* name, int* type, int* count) const {
  const Field* field = FieldNamed(name);
  if (field == nullptr) return ERR_NOT_FOUND;
  if (type != nullptr) *type = field->type;
  if (count != nullptr) *count = static_cast<int>(field->Count());
  return OK;
}

// Names keep the order in which they were first added. An index out of range gives an empty
// string.
std::string Message::GetName(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_fields.size()) return std::string();
  return m_fields[static_cast<size_t>(index)].name;
}

status_t Message::RemoveName(const char* name) {
  const Field* field = FieldNamed(name);
  if (field == nullptr) return ERR_NOT_FOUND;
  // The pointer's distance from data() is the field's index, which erase needs as an iterator.
  // Later fields move down: removing b from a, b, c puts c at index 1, so a loop that removes
  // while counting up would skip it.
  m_fields.erase(m_fields.begin() + (field - m_fields.data()));
  return OK;
}

}  // namespace os
