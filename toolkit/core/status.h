// Status codes and the exception type with which the toolkit reports failures.
#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>

namespace os {

// Operations that report by return code give 0 for success and a negative errno value otherwise.
using status_t = int;
inline constexpr status_t OK = 0;
inline constexpr status_t ERR_NOT_FOUND =
    -ENOENT;  // no field, port, resource or handle of that name
inline constexpr status_t ERR_BAD_TYPE = -EBADMSG;  // a field exists under another type
inline constexpr status_t ERR_BAD_INDEX = -ERANGE;  // a field exists but has fewer values
inline constexpr status_t ERR_INVALID = -EINVAL;    // an argument the operation cannot take
inline constexpr status_t ERR_GONE = -EPIPE;        // the receiver no longer exists

// Thrown by constructors and operations that the API lets fail with an exception.
class errno_exception : public std::runtime_error {
 public:
  errno_exception(const std::string& what, int error = EINVAL)
      : std::runtime_error(what), m_error(error) {}
  int error() const { return m_error; }

 private:
  int m_error;
};

}  // namespace os
