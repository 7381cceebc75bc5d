// Decoding of fuzzer bytes into registry notifications.
#include "tests/fuzz/notification_decoder.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* FIELD_NAMES[] = {
    "id",           "title",       "target",           "icon_handle",
    "desktop_mask", "minimized",   "event_registered", "event_unregistered",
    "icon_changed", "application", "msg_port",         "active",
    "urgent",
};
constexpr size_t NAME_COUNT = sizeof(FIELD_NAMES) / sizeof(FIELD_NAMES[0]);

constexpr size_t MAX_FIELDS = 8;
constexpr size_t MAX_VALUES = 3;
constexpr size_t MAX_STRING = 24;

// Hands out the input byte by byte; past the end it gives zeros.
class ByteSource {
 public:
  explicit ByteSource(std::span<const uint8_t> cBytes) : m_cBytes(cBytes) {}

  bool AtEnd() const { return m_nAt >= m_cBytes.size(); }
  uint8_t Byte() { return AtEnd() ? 0 : m_cBytes[m_nAt++]; }
  template <typename T>
  T Raw() {
    uint8_t anBytes[sizeof(T)];
    for (uint8_t& nByte : anBytes) nByte = Byte();
    T cValue;
    std::memcpy(&cValue, anBytes, sizeof(T));
    return cValue;
  }

 private:
  std::span<const uint8_t> m_cBytes;
  size_t m_nAt = 0;
};

// Mostly small numbers, which hit the shared bitmap handles, desktop bits and ports that a fuzz
// run sets up; a set top bit reads a full 64-bit value instead.
int64_t Int64Value(ByteSource& cSource) {
  const uint8_t nTag = cSource.Byte();
  if (nTag & 0x80) return cSource.Raw<int64_t>();
  return int64_t(nTag) - 16;
}

std::string StringValue(ByteSource& cSource) {
  const size_t nLength = cSource.Byte() % (MAX_STRING + 1);
  std::string cValue;
  for (size_t i = 0; i < nLength; ++i) cValue.push_back(static_cast<char>(cSource.Byte()));
  return cValue;
}

// One value of the chosen type; Add* refuses a name already used with another type, which the
// window list must then see as it is.
void AddValue(os::Message& cMessage, const char* pzName, uint8_t nType, ByteSource& cSource) {
  switch (nType % 5) {
    case 0:
      cMessage.AddBool(pzName, cSource.Byte() & 1);
      break;
    case 1:
      cMessage.AddInt32(pzName, cSource.Raw<int32_t>());
      break;
    case 2:
      cMessage.AddInt64(pzName, Int64Value(cSource));
      break;
    case 3:
      cMessage.AddString(pzName, StringValue(cSource));
      break;
    default:
      cMessage.AddDouble(pzName, cSource.Raw<double>());
      break;
  }
}

}  // namespace

std::vector<os::Message> decode_notifications(std::span<const uint8_t> cBytes) {
  ByteSource cSource(cBytes);
  std::vector<os::Message> cMessages;
  while (!cSource.AtEnd() && cMessages.size() < MAX_NOTIFICATIONS) {
    os::Message cMessage(1);
    const size_t nFields = cSource.Byte() % (MAX_FIELDS + 1);
    for (size_t f = 0; f < nFields; ++f) {
      const char* pzName = FIELD_NAMES[cSource.Byte() % NAME_COUNT];
      const uint8_t nType = cSource.Byte();
      const size_t nValues = 1 + cSource.Byte() % MAX_VALUES;
      for (size_t v = 0; v < nValues; ++v) AddValue(cMessage, pzName, nType, cSource);
    }
    cMessages.push_back(std::move(cMessage));
  }
  return cMessages;
}
