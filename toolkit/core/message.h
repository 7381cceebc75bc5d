// os::Message: a code plus named, typed fields, each name holding one or more values.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/color.h"
#include "core/geometry.h"
#include "core/os_string.h"
#include "core/status.h"

namespace os {

enum type_code {
  T_BOOL = 1,
  T_INT32,
  T_INT64,
  T_FLOAT,
  T_DOUBLE,
  T_STRING,
  T_POINTER,
  T_RECT,
  T_POINT,
  T_IPOINT,
  T_COLOR32,
};

class Message {
 public:
  explicit Message(int code = 0) : m_code(code) {}

  int GetCode() const { return m_code; }
  void SetCode(int code) { m_code = code; }

  // Add* appends a value under the name; a name already used with another type gives
  // ERR_BAD_TYPE and leaves the message as it was.
  status_t AddBool(const char* name, bool value);
  status_t AddInt32(const char* name, int32_t value);
  status_t AddInt64(const char* name, int64_t value);
  status_t AddFloat(const char* name, float value);
  status_t AddDouble(const char* name, double value);
  status_t AddString(const char* name, const String& value);
  status_t AddPointer(const char* name, const void* value);
  status_t AddRect(const char* name, const Rect& value);
  status_t AddPoint(const char* name, const Point& value);
  status_t AddIPoint(const char* name, const IPoint& value);
  status_t AddColor32(const char* name, const Color32_s& value);

  // Find* give OK and write the value at `index`; ERR_NOT_FOUND when there is no such name,
  // ERR_BAD_TYPE when the name holds another type, ERR_BAD_INDEX when it has fewer values.
  // The output is untouched unless the result is OK.
  status_t FindBool(const char* name, bool* value, int index = 0) const;
  status_t FindInt32(const char* name, int32_t* value, int index = 0) const;
  status_t FindInt64(const char* name, int64_t* value, int index = 0) const;
  status_t FindFloat(const char* name, float* value, int index = 0) const;
  status_t FindDouble(const char* name, double* value, int index = 0) const;
  status_t FindString(const char* name, String* value, int index = 0) const;
  status_t FindPointer(const char* name, void** value, int index = 0) const;
  status_t FindRect(const char* name, Rect* value, int index = 0) const;
  status_t FindPoint(const char* name, Point* value, int index = 0) const;
  status_t FindIPoint(const char* name, IPoint* value, int index = 0) const;
  status_t FindColor32(const char* name, Color32_s* value, int index = 0) const;

  // The type and number of values under a name; ERR_NOT_FOUND when the name is absent.
  status_t GetNameInfo(const char* name, int* type, int* count = nullptr) const;
  int CountNames() const { return static_cast<int>(m_fields.size()); }
  std::string GetName(int index) const;
  status_t RemoveName(const char* name);
  void MakeEmpty() { m_fields.clear(); }

  // Routing, set by whoever posts the message: the token of the handler it is for (-1: the
  // receiving looper itself). Not a field; copies keep it.
  int GetTargetToken() const { return m_targetToken; }
  void SetTargetToken(int token) { m_targetToken = token; }

 private:
  using Value = std::variant<bool, int32_t, int64_t, float, double, String, const void*, Rect,
                             Point, IPoint, Color32_s>;
  // Most names hold one value: the first lies in the field itself, so that adding and copying
  // it allocates nothing of its own; further ones follow in `more`.
  struct Field {
    std::string name;
    int type;
    Value first;
    std::vector<Value> more;

    size_t Count() const { return 1 + more.size(); }
    const Value& At(size_t index) const { return index == 0 ? first : more[index - 1]; }
  };

  status_t Add(const char* name, int type, Value value);
  status_t Find(const char* name, int type, int index, const Value** out) const;
  const Field* FieldNamed(const char* name) const;

  int m_code;
  int m_targetToken = -1;
  std::vector<Field> m_fields;
};

}  // namespace os
